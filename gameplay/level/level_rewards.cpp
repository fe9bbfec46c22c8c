/*
 * Keeps a run's totals as a short list of kind and amount pairs that is searched from the front,
 * and renders rows and totals as variant maps or one line of text. Adding and setting both look
 * for the kind before they append, so a list changed only through them holds a kind at most once
 * and keeps its first-seen order.
 */
#include "gameplay/level/level_rewards.h"

#include <limits>

namespace {
// The bound is tested before the addition because signed overflow is undefined. For a = MAX - 1
// and b = 5, a is greater than MAX - 5, so the result is MAX.
std::int64_t saturating_add(std::int64_t a, std::int64_t b) {
    constexpr std::int64_t MAX = std::numeric_limits<std::int64_t>::max();
    constexpr std::int64_t MIN = std::numeric_limits<std::int64_t>::min();
    if (b > 0 && a > MAX - b) return MAX;
    if (b < 0 && a < MIN - b) return MIN;
    return a + b;
}
} // namespace

std::int64_t LevelRewards::total_of(TokenKind kind) const {
    for (const auto& [k, amount] : total_tokens)
        if (k == kind) return amount;
    return 0;
}

void LevelRewards::add_total(TokenKind kind, std::int64_t amount) {
    for (auto& [k, total] : total_tokens)
        if (k == kind) {
            total = saturating_add(total, amount);
            return;
        }
    total_tokens.emplace_back(kind, amount);
}

void LevelRewards::set_total(TokenKind kind, std::int64_t amount) {
    for (auto& [k, total] : total_tokens)
        if (k == kind) {
            total = amount;
            return;
        }
    total_tokens.emplace_back(kind, amount);
}

// Empty or unset fields get no key at all, so a reader must test for a key before using it; title
// and token_count are present in every row.
engine::VariantMap LevelRewards::to_variant() const {
    engine::VariantArray rows;
    for (const RewardItem& item : reward_items) {
        engine::VariantMap row;
        row.set("title", item.title);
        if (!item.title_data.empty()) {
            engine::VariantMap data;
            for (const auto& [k, v] : item.title_data) data.set(k, v);
            row.set("title_data", data);
        }
        if (!item.input_text.empty()) row.set("input_text", item.input_text);
        if (!item.input_icon.empty()) row.set("input_icon", item.input_icon);
        if (item.input_modulate) row.set("input_modulate", *item.input_modulate);
        row.set("token_count", item.token_count);
        if (item.token_type) row.set("token_type", std::string(token_kind_name(*item.token_type)));
        if (item.input_only) row.set("input_only", *item.input_only);
        rows.push_back(row);
    }
    engine::VariantMap totals;
    for (const auto& [kind, amount] : total_tokens) totals.set(std::string(token_kind_name(kind)), amount);
    engine::VariantMap out;
    out.set("reward_items", rows);
    out.set("total_tokens", totals);
    return out;
}

std::string LevelRewards::totals_text() const {
    std::string out;
    for (const auto& [kind, amount] : total_tokens) {
        // The space goes before every entry but the first, so the line has no trailing blank.
        if (!out.empty()) out += ' ';
        out += std::string(token_kind_name(kind)) + " " + std::to_string(amount);
    }
    return out.empty() ? "none" : out;
}
