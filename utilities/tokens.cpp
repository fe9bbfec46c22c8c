/*
 * Keeps one wallet entry per kind, filled from a constant table and reached by the kind's number.
 * In an entry, value is what can still be spent and total is what was earned, so their difference
 * is what was spent. Changes show in two ways: the class-wide nonce for readers that compare, and
 * the signal for listeners. ARTIFACT is the exception, as its spent count comes from an outside
 * counter.
 */
#include "utilities/tokens.h"

#include "engine/core/enum_names.h"
#include "utilities/build_flags.h"

#include <algorithm>

namespace {
// The order must match Types, since a name's position stands for its kind. A missing name would
// still compile and leave an empty one at the end.
constexpr std::array<std::string_view, Tokens::TYPE_COUNT> TYPE_NAMES = {
    "BASIC", "ADVANCED", "STAR", "TIME", "CHALLENGE", "ARTIFACT",
};

struct WalletRow {
    const char* icon;
    const char* thumbnail;
    const char* bbcode_icon_tag;
    int start;
    int max_full;
    int max_demo;
    int max_carried_over_from_demo;
    bool show_thumbnail_in_upgrade;
};

// Start amounts and caps per kind, in the order of Types.
constexpr std::array<WalletRow, Tokens::TYPE_COUNT> WALLETS = {{
    {"tokens/basic_token.png", "tokens/basic_token_thumbnail.png", "[basic_token_icon]", 1, 100000, 100000, 10000, false},
    {"tokens/advanced_token.png", "tokens/advanced_token_thumbnail.png", "[advanced_token_icon]", 0, 100000, 0, 0, false},
    {"tokens/star_token.png", "tokens/star_token_thumbnail.png", "[star_token_icon]", 0, 50, 3, 3, true},
    {"tokens/time_token.png", "tokens/time_token_thumbnail.png", "[time_token_icon]", 0, 50, 3, 3, true},
    {"tokens/challenge_token.png", "tokens/challenge_token_thumbnail.png", "[challenge_token_icon]", 0, 50, 3, 3, true},
    // The artifact kind has no thumbnail of its own.
    {"tokens/artifact_unlock.png", "tokens/artifact_unlock.png", "[artifact_unlock_icon]", 0, 5, 0, 0, false},
}};
} // namespace

Tokens::Tokens(bool demo_edition) {
    for (size_t i = 0; i < WALLETS.size(); ++i) {
        const WalletRow& row = WALLETS[i];
        TokenEntry& e = tokens_[i];
        e.icon = row.icon;
        e.thumbnail = row.thumbnail;
        e.bbcode_icon_tag = row.bbcode_icon_tag;
        e.value = row.start;
        // Starting with total equal to value makes the spent amount 0.
        e.total = row.start;
        e.max_value = demo_edition ? row.max_demo : row.max_full;
        e.max_carried_over_from_demo = row.max_carried_over_from_demo;
        e.show_thumbnail_in_upgrade = row.show_thumbnail_in_upgrade;
    }
}

Tokens::Tokens() : Tokens(build_flags::demo_build()) {}

std::string_view Tokens::type_name(Types type) { return engine::enum_name(TYPE_NAMES, type); }

std::optional<Tokens::Types> Tokens::type_from_name(std::string_view name) {
    return engine::enum_from_name<Types>(TYPE_NAMES, name);
}

size_t Tokens::index_of(Types type) {
    // Kinds are always members of Types; clamp anyway so a cast value cannot read past the end.
    return std::min(static_cast<size_t>(type), static_cast<size_t>(TYPE_COUNT - 1));
}

TokenEntry& Tokens::entry(Types type) { return tokens_[index_of(type)]; }
const TokenEntry& Tokens::entry(Types type) const { return tokens_[index_of(type)]; }

bool Tokens::spend_tokens(Types type, int amount) {
    TokenEntry& e = entry(type);
    if (e.value < amount) return false;
    e.value -= amount;
    emit_tokens_changed();
    ++token_nonce;
    return true;
}

void Tokens::gain_tokens(Types type, int amount, bool add_to_total, bool silent) {
    TokenEntry& e = entry(type);
    // With a total of 48, a cap of 50 and a gain of 5, only 2 are added, to both value and total,
    // so the spent amount stays the same. A refund skips this and raises value alone, which lowers
    // the spent amount.
    if (add_to_total && e.total + amount > e.max_value) {
        // A total already above its cap (an older or edited save) gains nothing
        // rather than being pulled down to the cap.
        amount = std::max(0, e.max_value - e.total);
    }
    e.value += amount;
    if (add_to_total) e.total += amount;
    ++token_nonce;
    if (!silent) emit_tokens_changed();
}

int Tokens::get_spent_tokens(Types type) const {
    // The wallet is not consulted for artifacts. The test is needed because calling an empty
    // std::function throws.
    if (type == Types::ARTIFACT) return unlocked_artifacts_counter_ ? unlocked_artifacts_counter_() : 0;
    const TokenEntry& e = entry(type);
    return e.total - e.value;
}

void Tokens::clear_progress() {
    for (TokenEntry& e : tokens_) {
        e.value = 0;
        e.total = 0;
    }
    // Repeats the BASIC start amount of WALLETS, so the two must change together.
    entry(Types::BASIC).value = 1;
    entry(Types::BASIC).total = 1;
    ++token_nonce;
}

// The counter is called anew on each ARTIFACT query, so whatever it captures must live that long.
void Tokens::set_unlocked_artifacts_counter(std::function<int()> counter) {
    unlocked_artifacts_counter_ = std::move(counter);
}
