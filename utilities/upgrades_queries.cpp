// Queries of Upgrades and the description texts built from them.
#include "utilities/upgrades.h"

#include "engine/text/translation.h"
#include "utilities/string_utils.h"

#include <algorithm>

namespace {
// get_data returns a reference, so the answer for an unknown upgrade has to be an object that
// outlives the call.
const std::vector<UpgradeDataEntry> NO_DATA;

bool is_percentage(ValueFormat f) { return f == ValueFormat::PERCENTAGE || f == ValueFormat::PERCENTAGE_DECIMALS; }

std::string wrap_after(const std::string& text) { return "[value_after]" + text + "[/value_after]"; }

// StringUtils marks whole numbers where UpgradeNumber marks real ones, so the flag is turned round
// on the way.
StringUtils::Number string_number(UpgradeNumber n) {
    StringUtils::Number out(n.value);
    out.whole = !n.real;
    return out;
}

std::string plain_number(UpgradeNumber n) {
    return StringUtils::formatted_value(StringUtils::ValueFormat::NUMBER, string_number(n));
}

const std::string WORD_JOINER(StringUtils::WORD_JOINER);
} // namespace

int Upgrades::get_current_level(Upgrade upgrade) const {
    const UpgradeDefinition* r = definition(upgrade);
    return r ? capped_level(*r) : 0;
}

int Upgrades::get_max_level(Upgrade upgrade) const {
    const UpgradeDefinition* r = definition(upgrade);
    return r ? r->max_level : 0;
}

// The one place that decides at which level the main value is read. An upgrade unlocked by default
// on mobile counts as fully levelled there, so level_offset has no effect on it. Otherwise the
// offset is added after the level is capped and the sum is not capped again: at level 3 of 3 an
// offset of 1 asks for level 4.
UpgradeNumber Upgrades::effect_number(const UpgradeDefinition& r, int level_offset) const {
    if (!r.value) return {};
    if (edition_.mobile && r.default_unlocked_on_mobile) return r.value->at(r.max_level);
    return r.value->at(capped_level(r) + level_offset);
}

double Upgrades::get_value(Upgrade upgrade, int level_offset) const {
    const UpgradeDefinition* r = definition(upgrade);
    return r ? effect_number(*r, level_offset).value : 0.0;
}

const std::vector<UpgradeDataEntry>& Upgrades::get_data(Upgrade upgrade) const {
    const UpgradeDefinition* r = definition(upgrade);
    return r ? r->data : NO_DATA;
}

// The default covers an unknown upgrade, a missing key and a text entry. NUMBER and ENUM entries
// hold one number for all levels, so level_offset changes only a VALUE_ENTRY.
double Upgrades::get_data_value(Upgrade upgrade, std::string_view key, int level_offset, double default_value) const {
    const UpgradeDefinition* r = definition(upgrade);
    const UpgradeDataEntry* e = r ? r->find_data(key) : nullptr;
    if (!e) return default_value;
    switch (e->kind) {
    case UpgradeDataEntry::Kind::VALUE_ENTRY:
        // Always the real level: the mobile rule of get_value does not reach data.
        return e->value.at(capped_level(*r) + level_offset).value;
    case UpgradeDataEntry::Kind::NUMBER:
    case UpgradeDataEntry::Kind::ENUM:
        return e->number.value;
    case UpgradeDataEntry::Kind::TEXT:
    default:
        return default_value;
    }
}

std::string Upgrades::get_data_text(Upgrade upgrade, std::string_view key) const {
    const UpgradeDefinition* r = definition(upgrade);
    const UpgradeDataEntry* e = r ? r->find_data(key) : nullptr;
    return e ? e->text : std::string();
}

bool Upgrades::get_default_unlocked_on_mobile(Upgrade upgrade) const {
    const UpgradeDefinition* r = definition(upgrade);
    return r && r->default_unlocked_on_mobile;
}

bool Upgrades::is_milestone(Upgrade upgrade) const {
    const UpgradeDefinition* r = definition(upgrade);
    return r && r->is_milestone;
}

bool Upgrades::is_artifact(Upgrade upgrade) const {
    const UpgradeDefinition* r = definition(upgrade);
    return r && r->is_artifact;
}

bool Upgrades::is_dynamic_cost(Upgrade upgrade) const {
    const UpgradeDefinition* r = definition(upgrade);
    return r && r->dynamic_cost;
}

// An unknown upgrade counts as available, while the other yes/no queries here answer false for
// one.
bool Upgrades::get_available_in_demo(Upgrade upgrade) const {
    const UpgradeDefinition* r = definition(upgrade);
    return !r || r->available_in_demo;
}

std::optional<LevelType> Upgrades::get_required_completed_level(Upgrade upgrade) const {
    const UpgradeDefinition* r = definition(upgrade);
    return r ? r->required_completed_level : std::nullopt;
}

std::optional<Upgrades::Upgrade> Upgrades::get_dependency(Upgrade upgrade) const {
    const UpgradeDefinition* r = definition(upgrade);
    return r ? r->dependency : std::nullopt;
}

std::optional<Upgrades::Upgrade> Upgrades::get_dependent(Upgrade) const { return std::nullopt; }

// Lists the ancestors nearest first, without the upgrade itself: if C depends on B and B on A, the
// chain of C is B, A. In a catalogue with a cycle the loop ends once the chain is longer than the
// number of rows.
std::vector<Upgrades::Upgrade> Upgrades::get_dependency_chain(Upgrade upgrade) const {
    std::vector<Upgrade> chain;
    std::optional<Upgrade> at = get_dependency(upgrade);
    // The loader guarantees a tree; the bound only guards a hand-built catalogue.
    while (at && chain.size() <= rows_.size()) {
        chain.push_back(*at);
        at = get_dependency(*at);
    }
    return chain;
}

// --- Texts ---------------------------------------------------------------------------

std::string Upgrades::get_formatted_value(ValueFormat format, UpgradeNumber value) {
    // Both enums list the same formats in the same order.
    return StringUtils::formatted_value(static_cast<StringUtils::ValueFormat>(format), string_number(value));
}

// Gives an empty string when there is no value to show, unlike get_formatted_data_value, which
// formats a default number for a missing entry.
std::string Upgrades::get_formatted_value_by_upgrade(Upgrade upgrade, int level_offset) const {
    const UpgradeDefinition* r = definition(upgrade);
    if (!r || !r->value) return {};
    return get_formatted_value(r->value_format, effect_number(*r, level_offset));
}

std::string Upgrades::get_formatted_data_value(Upgrade upgrade, std::string_view key, int level_offset) const {
    const UpgradeDefinition* r = definition(upgrade);
    const UpgradeDataEntry* e = r ? r->find_data(key) : nullptr;
    if (!e) return plain_number({});
    switch (e->kind) {
    case UpgradeDataEntry::Kind::VALUE_ENTRY:
        return get_formatted_value(e->format, e->value.at(capped_level(*r) + level_offset));
    case UpgradeDataEntry::Kind::TEXT:
        return e->text;
    case UpgradeDataEntry::Kind::NUMBER:
    case UpgradeDataEntry::Kind::ENUM:
    default:
        return plain_number(e->number);
    }
}

std::string Upgrades::get_tooltip_title(Upgrade upgrade) { return "UPGRADE_TITLE_" + std::string(upgrade_name(upgrade)); }

std::vector<UpgradeKeyword> Upgrades::get_keywords(Upgrade upgrade) const {
    const UpgradeDefinition* r = definition(upgrade);
    if (!r) return {};
    // Taken as a copy, because the keyword added below depends on the player's progress and must
    // not end up in the shared definition.
    std::vector<UpgradeKeyword> keywords = r->keywords;
    if (r->required_completed_level) {
        // Without the hook the level counts as not completed, so the requirement is still shown.
        bool done = hooks_.has_completed_level && hooks_.has_completed_level(*r->required_completed_level);
        if (!done) keywords.push_back(UpgradeKeyword::REQUIRED_COMPLETED_LEVEL);
    }
    return keywords;
}

// Adds one placeholder for the description: the main value when data_key is empty, otherwise the
// data entry of that key. An unknown upgrade, an absent value or a missing key adds nothing.
void Upgrades::add_formatted_value(PlaceholderMap& map, Upgrade upgrade, std::string_view data_key) const {
    const UpgradeDefinition* r = definition(upgrade);
    if (!r) return;
    std::string base;
    ValueFormat format = ValueFormat::NUMBER;
    if (data_key.empty()) {
        if (!r->value) return;
        base = "value";
        format = r->value_format;
    } else {
        const UpgradeDataEntry* e = r->find_data(data_key);
        if (!e) return;
        base = std::string(data_key);
        if (e->kind == UpgradeDataEntry::Kind::VALUE_ENTRY) format = e->format;
    }
    // The name a translation must use depends on the format: the key "damage" fills "damage" as a
    // plain number but "damage_percent" as a percentage.
    std::string name = is_percentage(format) ? base + "_percent" : base;
    auto text_at = [&](int offset) {
        return data_key.empty() ? get_formatted_value_by_upgrade(upgrade, offset)
                                : get_formatted_data_value(upgrade, data_key, offset);
    };

    int level = capped_level(*r);
    std::string entry;
    // Tested before level 0, so an upgrade whose max_level is 0 shows its current value and not
    // one from a level it can't reach. With a maximum of 3, level 3 shows one value, level 0 shows
    // the value of level 1, and level 1 shows level 1, an arrow and level 2.
    if (level >= r->max_level) {
        entry = wrap_after(text_at(0));
    } else if (level == 0) {
        entry = wrap_after(text_at(1));
    } else {
        std::string before = text_at(0), after = text_at(1);
        // The formatted texts are compared, not the numbers, so a change lost in rounding shows no
        // arrow. The main value of an upgrade unlocked by default on mobile also ends here, since
        // it ignores the offset.
        if (before == after) entry = wrap_after(after);
        else
            entry = "[value_before]" + before + "[/value_before]" + WORD_JOINER + "[arrow_icon]" +
                    WORD_JOINER + wrap_after(after);
    }
    // Names stay unique and the last one added wins: a data entry that yields the same name as the
    // main value replaces its text in place.
    for (auto& [existing, text] : map) {
        if (existing == name) {
            text = std::move(entry);
            return;
        }
    }
    map.emplace_back(std::move(name), std::move(entry));
}

std::string Upgrades::translate(std::string_view key) const {
    return hooks_.translate ? hooks_.translate(key) : engine::tr(key);
}

std::string Upgrades::expand_markup(std::string_view text, const StringUtils::BbcodeOverrides& overrides) const {
    return hooks_.format_bbcode ? hooks_.format_bbcode(text, overrides) : StringUtils::format_bbcode(text, overrides);
}

// has_value tells a real amount from the 0.0 returned for keywords that have none. The caller must
// test it before using the result. Two of the amounts come from hooks when these are set, with
// fixed numbers standing in otherwise.
double Upgrades::keyword_value(UpgradeKeyword keyword, bool& has_value) const {
    has_value = true;
    switch (keyword) {
    case UpgradeKeyword::COMBUSTION: return 0.5;
    case UpgradeKeyword::CRITICAL_HIT: return 0.5;
    case UpgradeKeyword::VULNERABLE: return hooks_.vulnerable_bonus ? hooks_.vulnerable_bonus() : 0.25;
    case UpgradeKeyword::POOL: return hooks_.pool_slow_amount ? hooks_.pool_slow_amount() : 0.35;
    default: has_value = false; return 0.0;
    }
}

// Builds the text in a fixed order: pick the key, translate, fill the placeholders, append a
// paragraph for each keyword, then expand the markup. Expansion comes last because the placeholder
// texts and the keyword paragraphs bring tags of their own, such as [value_after].
std::string Upgrades::get_tooltip_description(Upgrade upgrade) const {
    const UpgradeDefinition* r = definition(upgrade);
    if (!r) return {};
    std::string key = "UPGRADE_DESCRIPTION_" + std::string(upgrade_name(upgrade));
    if (edition_.mobile) {
        std::string mobile_key = "MOBILE_" + key;
        // A translation equal to its key means there is none, so mobile falls back to the common
        // description.
        if (translate(mobile_key) != mobile_key) key = mobile_key;
    }

    PlaceholderMap placeholders;
    // The main value goes in first, which lets a data entry of the same name override it.
    add_formatted_value(placeholders, upgrade);
    for (const UpgradeDataEntry& e : r->data) add_formatted_value(placeholders, upgrade, e.key);

    std::string text = translate(key);
    text = engine::format_placeholders(text, placeholders);

    for (UpgradeKeyword keyword : get_keywords(upgrade)) {
        std::string paragraph = translate("KEYWORD_" + std::string(upgrade_keyword_name(keyword)));
        bool glossary = false;
        double value = keyword_value(keyword, glossary);
        if (glossary) {
            // Every glossary value is a percentage.
            paragraph = engine::format_placeholders(
                paragraph, {{"value_percent", wrap_after(get_formatted_value(ValueFormat::PERCENTAGE, {value, true}))}});
        } else {
            // Keywords without an amount of their own may refer to the values of this upgrade.
            paragraph = engine::format_placeholders(paragraph, placeholders);
        }
        text += "\n\n" + paragraph;
    }

    // The override affects only this last expansion. The two icons of the pair are expanded
    // beforehand with no overrides, so the basic icon inside the pair stays a single icon.
    StringUtils::BbcodeOverrides overrides;
    if (tokens_.get_token_total(Tokens::Types::ADVANCED) > 0) {
        // Once advanced tokens exist, a basic price may be paid in either kind.
        std::string pair = expand_markup("[basic_token_icon]", {}) + WORD_JOINER + "/" + WORD_JOINER +
                           std::string(StringUtils::NBSP) + expand_markup("[advanced_token_icon]", {});
        overrides["basic_token_icon"] = StringUtils::BbcodePair{pair, ""};
    }
    return expand_markup(text, overrides);
}
