// Description texts: values before and after, formats, glossary paragraphs,
// the required-level note, token icons, and the mobile rules.
#include "progression_fixture.h"

#include "engine/core/log.h"
#include "engine/text/translation.h"

#include <gtest/gtest.h>

#include <cmath>

using progression_test::game_catalogue;
using progression_test::translator;
using U = UpgradeId;
using T = Tokens::Types;

namespace {
// U+2060, the word joiner: it has no width and forbids a line break, which keeps the two values
// and their arrow on one line.
const std::string WJ = "\u2060";

/// Leaves the game's tags as written so tests can read the structure; only
/// the per-call overrides are applied.
std::string raw_markup(std::string_view text, const StringUtils::BbcodeOverrides& overrides) {
    std::string out(text);
    for (const auto& [tag, pair] : overrides) {
        std::string open = "[" + tag + "]";
        // The search resumes behind the inserted text, because a replacement may contain its own
        // tag. The basic icon becomes a pair that starts with the basic icon again, and searching
        // from the same place would never end.
        for (size_t at = out.find(open); at != std::string::npos; at = out.find(open, at + pair.start.size()))
            out.replace(at, open.size(), pair.start);
    }
    return out;
}

// Builds hooks that read texts from the given table and keep markup visible. Both are set before
// the hooks reach an Upgrades object, and other hooks keep their defaults unless a test sets them.
UpgradeHooks text_hooks(std::map<std::string, std::string, std::less<>> table) {
    UpgradeHooks hooks;
    hooks.translate = translator(std::move(table));
    hooks.format_bbcode = raw_markup;
    return hooks;
}

// The exact markup expected when a value changes with the next level. A value that does not change
// is wrapped in value_after alone, so those cases spell it out themselves.
std::string before_after(const std::string& before, const std::string& after) {
    return "[value_before]" + before + "[/value_before]" + WJ + "[arrow_icon]" + WJ + "[value_after]" + after +
           "[/value_after]";
}
} // namespace

TEST(UpgradeTexts, DescriptionShowsNextCurrentOrBothValues) {
    Tokens tokens(false);
    Upgrades upgrades(tokens, game_catalogue(), {},
                      text_hooks({{"UPGRADE_DESCRIPTION_STARTING_GEMS", "Start with {value} more gems."}}));
    UpgradeDefinition* row = upgrades.definition(U::STARTING_GEMS);
    // At level 0 there is no earlier value worth showing, so only the next one appears, 5 gems for
    // level 1.
    EXPECT_EQ(upgrades.get_tooltip_description(U::STARTING_GEMS), "Start with [value_after]5[/value_after] more gems.");
    row->current_level = 2;
    EXPECT_EQ(upgrades.get_tooltip_description(U::STARTING_GEMS), "Start with " + before_after("10", "15") + " more gems.");
    // Level 5 is the maximum, so there is no next value and the current one, 5 × 5 = 25, stands
    // alone.
    row->current_level = 5;
    EXPECT_EQ(upgrades.get_tooltip_description(U::STARTING_GEMS), "Start with [value_after]25[/value_after] more gems.");
    row->current_level = 7; // recorded above max: reads as max
    EXPECT_EQ(upgrades.get_current_level(U::STARTING_GEMS), 5);
    EXPECT_EQ(upgrades.get_tooltip_description(U::STARTING_GEMS), "Start with [value_after]25[/value_after] more gems.");
    // The stored level is clamped before the offset is added, and the sum is not clamped again: 5
    // + 1 = 6 levels give 30. Callers that pass an offset must check the maximum themselves.
    EXPECT_DOUBLE_EQ(upgrades.get_value(U::STARTING_GEMS, 1), 30);
    row->current_level = 3;
    EXPECT_DOUBLE_EQ(upgrades.get_value(U::STARTING_GEMS), 15);
    EXPECT_DOUBLE_EQ(upgrades.get_value(U::STARTING_GEMS, 1), 20);
    // The title is returned as a translation key, not as translated text, and needs no Upgrades
    // object.
    EXPECT_EQ(Upgrades::get_tooltip_title(U::STARTING_GEMS), "UPGRADE_TITLE_STARTING_GEMS");
}

// Placeholders other than the main value come from the row's named data, each in its own format:
// the same text can mix a plain number, a percentage and a range.
TEST(UpgradeTexts, DataPlaceholdersUseTheirOwnFormats) {
    Tokens tokens(false);
    Upgrades upgrades(tokens, game_catalogue(), {},
                      text_hooks({{"UPGRADE_DESCRIPTION_SLOW_ZONE", "{value_percent} for {duration} s"},
                                  {"UPGRADE_DESCRIPTION_EXPLOSIVE_GRUNTS", "{base_chance}|{chance_percent}|{damage_percent}"},
                                  {"UPGRADE_DESCRIPTION_GEM_CANNON", "{damage_range}"},
                                  {"KEYWORD_POOL", "Pools slow by {value_percent}."}}));
    // Level 1 makes the main value differ from the next one, so the before and after form shows up
    // next to the unchanging duration.
    upgrades.definition(U::SLOW_ZONE)->current_level = 1;
    // A plain value is the same before and after, so it shows once.
    EXPECT_EQ(upgrades.get_tooltip_description(U::SLOW_ZONE),
              before_after("5%", "10%") + " for [value_after]5.0[/value_after] s\n\nPools slow by [value_after]35%[/value_after].");
    EXPECT_EQ(upgrades.get_tooltip_description(U::EXPLOSIVE_GRUNTS),
              "[value_after]0.2[/value_after]|[value_after]25%[/value_after]|[value_after]15%[/value_after]");
    EXPECT_EQ(upgrades.get_tooltip_description(U::GEM_CANNON), "[value_after]20-30[/value_after]");

    Upgrades::PlaceholderMap map;
    upgrades.add_formatted_value(map, U::ARROW_TOWER_UNLOCK); // no value: nothing
    // An unknown data name adds nothing to the map and does not fail.
    upgrades.add_formatted_value(map, U::SLOW_ZONE, "missing");
    EXPECT_TRUE(map.empty());
}

TEST(UpgradeTexts, NumbersPrintInTheirFormats) {
    // 12.5 rounds up to 13, while 0.4 in the next line rounds down to 0.
    EXPECT_EQ(Upgrades::get_formatted_value(ValueFormat::PERCENTAGE, {0.125, true}), "13%");
    EXPECT_EQ(Upgrades::get_formatted_value(ValueFormat::PERCENTAGE, {0.004, true}), "0%");
    EXPECT_EQ(Upgrades::get_formatted_value(ValueFormat::PERCENTAGE_DECIMALS, {0.0025, true}), "0.25%");
    // The flag marks a real number, which keeps at least one decimal; without it the value prints
    // as a whole number.
    EXPECT_EQ(Upgrades::get_formatted_value(ValueFormat::NUMBER, {2.0, true}), "2.0");
    EXPECT_EQ(Upgrades::get_formatted_value(ValueFormat::NUMBER, {3.0, false}), "3");
    EXPECT_EQ(Upgrades::get_formatted_value(ValueFormat::NUMBER, {0.35, true}), "0.35");
}

TEST(UpgradeTexts, EveryValueTextIsItsExactDecimal) {
    // Level × factor is computed from the written decimal, so 3 × 0.1 prints 0.3.
    Tokens tokens(false);
    // The expected text is rebuilt with integers only, so no floating-point error can slip into
    // both sides of the comparison.
    Upgrades upgrades(tokens, game_catalogue(), {});
    for (const UpgradeDefinition& r : upgrades.upgrades()) {
        if (!r.value) continue;
        for (int level = 0; level <= r.max_level; ++level) {
            // The level is set directly to reach every value without tokens, parents or prices
            // getting in the way.
            upgrades.definition(r.id)->current_level = level;
            // A linear value grows with the level, any other kind is constant. For 0.1 per level
            // the mantissa is 1 and the scale 1, so level 3 gives digits 3 over a unit of 10.
            std::int64_t digits = r.value->kind == UpgradeLevelValue::Kind::LINEAR ? r.value->mantissa * level : r.value->mantissa;
            std::int64_t unit = 1;
            for (int i = 0; i < r.value->scale; ++i) unit *= 10;
            std::string expected;
            if (r.value_format == ValueFormat::NUMBER) {
                if (!r.value->real) {
                    expected = std::to_string(digits);
                } else {
                    std::string frac = std::to_string(digits % unit);
                    // Restores the leading zeros that the remainder loses: 105 over 100 leaves 5,
                    // which must become 05 to print 1.05. With a scale of 0 the min keeps the
                    // unsigned subtraction from wrapping around.
                    frac = std::string(static_cast<size_t>(r.value->scale) - std::min(frac.size(), size_t(r.value->scale)), '0') + frac;
                    while (frac.size() > 1 && frac.back() == '0') frac.pop_back();
                    // Trailing zeros are gone by now except for a single one, so 50 over 100
                    // prints 0.5 and a whole number still ends in .0.
                    expected = std::to_string(digits / unit) + "." + (frac.empty() ? "0" : frac);
                }
            } else {
                // percent × 10^scale = digits × 100
                std::int64_t scaled = digits * 100;
                if (r.value_format == ValueFormat::PERCENTAGE) {
                    // Adding half a unit rounds halves up: 0.125 is 125 over 1000, scaled to
                    // 12500, and (12500 + 500) / 1000 is 13.
                    std::int64_t whole = (scaled + unit / 2) / unit;
                    expected = std::to_string(whole) + "%";
                } else {
                    // The same rounding, one step finer. For 0.0025, 25 over 10000, scaled is 2500
                    // and (250000 + 5000) / 10000 gives 25 hundredths, printed as 0.25%.
                    std::int64_t hundredths = (scaled * 100 + unit / 2) / unit;
                    std::string cents = std::to_string(hundredths % 100);
                    if (cents.size() < 2) cents = "0" + cents;
                    expected = std::to_string(hundredths / 100) + "." + cents + "%";
                }
            }
            EXPECT_EQ(upgrades.get_formatted_value_by_upgrade(r.id), expected) << upgrade_name(r.id) << " at " << level;
        }
    }
}

// A keyword with a value of its own fills its placeholders from that, here the hook's 0.3 for
// VULNERABLE. CHARGE has none, so its {value} takes the upgrade's.
TEST(UpgradeTexts, GlossaryKeywordsFillTheirOwnValueOthersTheUpgrades) {
    Tokens tokens(false);
    UpgradeHooks hooks = text_hooks({{"UPGRADE_DESCRIPTION_TARGETTING", "Mark a target ({vulnerable_damage}%)."},
                                     {"KEYWORD_VULNERABLE", "Vulnerable: +{value_percent} damage."},
                                     {"UPGRADE_DESCRIPTION_CORE_CHARGE", "Core charge."},
                                     {"KEYWORD_CHARGE", "Charged for {value} s."}});
    hooks.vulnerable_bonus = [] { return 0.3; };
    Upgrades upgrades(tokens, game_catalogue(), {}, hooks);
    // The 25 comes from the upgrade's data and the 30% from the hook; different numbers show that
    // the two sources are not mixed up.
    EXPECT_EQ(upgrades.get_tooltip_description(U::TARGETTING),
              "Mark a target ([value_after]25[/value_after]%).\n\nVulnerable: +[value_after]30%[/value_after] damage.");
    EXPECT_EQ(upgrades.get_tooltip_description(U::CORE_CHARGE), "Core charge.\n\nCharged for [value_after]0.1[/value_after] s.");
}

TEST(UpgradeTexts, ARequiredLevelAddsOneNoteUntilItIsCompleted) {
    Tokens tokens(false);
    bool completed = false;
    UpgradeHooks hooks = text_hooks({{"UPGRADE_DESCRIPTION_FIRE_ARTIFACT_2_UNLOCK", "Second fire artifact."},
                                     {"KEYWORD_REQUIRED_COMPLETED_LEVEL", "Needs its level."}});
    // Captures completed by reference, so flipping it later changes the answer without building a
    // new Upgrades object.
    hooks.has_completed_level = [&](LevelType level) { return completed && level == LevelType::LEVEL_ARTIFACT_FIRE; };
    Upgrades upgrades(tokens, game_catalogue(), {}, hooks);
    EXPECT_EQ(upgrades.get_required_completed_level(U::FIRE_ARTIFACT_2_UNLOCK), LevelType::LEVEL_ARTIFACT_FIRE);
    EXPECT_EQ(upgrades.get_keywords(U::FIRE_ARTIFACT_2_UNLOCK),
              std::vector<UpgradeKeyword>{UpgradeKeyword::REQUIRED_COMPLETED_LEVEL});
    // Called once before the checked call: if the note were stored in the row, the second text
    // would carry it twice.
    upgrades.get_tooltip_description(U::FIRE_ARTIFACT_2_UNLOCK);
    EXPECT_EQ(upgrades.get_tooltip_description(U::FIRE_ARTIFACT_2_UNLOCK), "Second fire artifact.\n\nNeeds its level.");
    // The note is worked out on each request and leaves the row's own keyword list alone, which is
    // why it can vanish once the level is completed.
    EXPECT_TRUE(upgrades.definition(U::FIRE_ARTIFACT_2_UNLOCK)->keywords.empty());
    completed = true;
    EXPECT_TRUE(upgrades.get_keywords(U::FIRE_ARTIFACT_2_UNLOCK).empty());
    EXPECT_EQ(upgrades.get_keywords(U::FIRE_ARTIFACT_UNLOCK),
              std::vector<UpgradeKeyword>{UpgradeKeyword::ARTIFACT_UNLOCK});
}

// While no ADVANCED token has been gained, the basic icon stands alone. From the first one on it
// expands to both icons, held together by word joiners and a no-break space.
TEST(UpgradeTexts, BasicTokenIconStandsForBothKindsOnceAdvancedIsEarned) {
    Tokens tokens(false);
    Upgrades upgrades(tokens, game_catalogue(), {},
                      text_hooks({{"UPGRADE_DESCRIPTION_BASIC_TOKEN_DROPS", "More [basic_token_icon] tokens."}}));
    EXPECT_EQ(upgrades.get_tooltip_description(U::BASIC_TOKEN_DROPS), "More [basic_token_icon] tokens.");
    tokens.gain_tokens(T::ADVANCED, 1);
    EXPECT_EQ(upgrades.get_tooltip_description(U::BASIC_TOKEN_DROPS),
              "More [basic_token_icon]" + WJ + "/" + WJ + "\u00a0[advanced_token_icon] tokens.");
}

TEST(UpgradeTexts, TheGameMarkupExpandsThePairToo) {
    Tokens tokens(false);
    UpgradeHooks hooks;
    // Only the translation is replaced, so the text passes through the game's own markup
    // formatter.
    hooks.translate = translator({{"UPGRADE_DESCRIPTION_BASIC_TOKEN_DROPS", "[basic_token_icon]"}});
    Upgrades upgrades(tokens, game_catalogue(), {}, hooks);
    tokens.gain_tokens(T::ADVANCED, 1);
    std::string text = upgrades.get_tooltip_description(U::BASIC_TOKEN_DROPS);
    // The icons are formatted one by one to build the expected text, so the check holds whatever
    // markup they turn into.
    std::string basic = StringUtils::format_bbcode("[basic_token_icon]");
    std::string advanced = StringUtils::format_bbcode("[advanced_token_icon]");
    EXPECT_EQ(text, basic + WJ + "/" + WJ + "\u00a0" + advanced);
}

// An upgrade unlocked by default on mobile acts as if it were at its maximum in get_value, while
// its recorded level stays 0. Code that asks for the level instead would still see it as not
// bought.
TEST(UpgradeTexts, MobileRowsAnswerTheirMaxValueAndUseMobileTexts) {
    Tokens tokens(false);
    Upgrades mobile(tokens, game_catalogue(), {false, true},
                    text_hooks({{"UPGRADE_DESCRIPTION_AUTO_COLLECT_GEMS", "desktop"},
                                {"MOBILE_UPGRADE_DESCRIPTION_AUTO_COLLECT_GEMS", "mobile"},
                                {"UPGRADE_DESCRIPTION_STARTING_GEMS", "plain"}}));
    EXPECT_DOUBLE_EQ(mobile.get_value(U::AUTO_COLLECT_GEMS), 1);
    EXPECT_DOUBLE_EQ(mobile.get_value(U::GEM_CANNON_AUTO_SHOOT), 1);
    EXPECT_EQ(mobile.get_current_level(U::AUTO_COLLECT_GEMS), 0);
    EXPECT_TRUE(mobile.get_default_unlocked_on_mobile(U::AUTO_COLLECT_GEMS));
    EXPECT_EQ(mobile.get_tooltip_description(U::AUTO_COLLECT_GEMS), "mobile");
    // The table has no MOBILE_ text for this upgrade, so the ordinary one is used.
    EXPECT_EQ(mobile.get_tooltip_description(U::STARTING_GEMS), "plain");

    Tokens desktop_tokens(false);
    Upgrades desktop(desktop_tokens, game_catalogue(), {}, text_hooks({}));
    // The same row at level 0 gives 0 without the mobile rules.
    EXPECT_DOUBLE_EQ(desktop.get_value(U::AUTO_COLLECT_GEMS), 0);
    EXPECT_FALSE(desktop.get_default_unlocked_on_mobile(U::STARTING_GEMS));
}

TEST(UpgradeTexts, EveryUpgradeHasEnglishTextsWithNoPlaceholderLeft) {
    Tokens tokens(false);
    // One ADVANCED token switches the basic icon to its expanded form, so that path runs against
    // the real texts too.
    tokens.gain_tokens(T::ADVANCED, 1);
    Upgrades upgrades(tokens, game_catalogue(), {});
    const engine::Translation& en = engine::Translation::global();
    // Relies on the keywords being numbered from 0 without gaps; a new keyword needs its English
    // text before this passes.
    for (int k = 0; k < UPGRADE_KEYWORD_COUNT; ++k) {
        std::string key = "KEYWORD_" + std::string(upgrade_keyword_name(static_cast<UpgradeKeyword>(k)));
        EXPECT_TRUE(en.has_text(key)) << key;
    }
    for (const UpgradeDefinition& r : upgrades.upgrades()) {
        std::string name(upgrade_name(r.id));
        EXPECT_TRUE(en.has_text("UPGRADE_TITLE_" + name)) << name;
        ASSERT_TRUE(en.has_text("UPGRADE_DESCRIPTION_" + name)) << name;
        // The two ends take different paths: level 0 shows the next value and the maximum shows
        // the current one.
        for (int level : {0, r.max_level}) {
            upgrades.definition(r.id)->current_level = level;
            std::string text = upgrades.get_tooltip_description(r.id);
            EXPECT_EQ(text.find('{'), std::string::npos) << name << ": " << text;
            // A tag that survives means the real formatter did not recognise it, and the player
            // would see the brackets.
            EXPECT_EQ(text.find("[value_after]"), std::string::npos) << name << ": " << text;
        }
    }
}
