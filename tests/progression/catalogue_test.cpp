// The game's upgrade catalogue: shape of the tree, the counts and price
// rules that hold across rows, and value/cost queries row by row.
#include "progression_fixture.h"

#include "engine/core/log.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>
#include <set>

using progression_test::game_catalogue;
using U = UpgradeId;
using T = Tokens::Types;

namespace {

// Maps each id to its index in the catalogue, for order checks and for asking whether an id has a
// row at all. If an id were repeated, the last index would win.
std::map<U, size_t> positions() {
    std::map<U, size_t> pos;
    for (size_t i = 0; i < game_catalogue().size(); ++i) pos[game_catalogue()[i].id] = i;
    return pos;
}

// Finds a row by a plain search from the front. An id without a row fails the running test but
// still gives back a usable blank row, so the caller can go on to its other checks.
const UpgradeDefinition& row(U id) {
    for (const UpgradeDefinition& r : game_catalogue())
        if (r.id == id) return r;
    // Static because the function returns a reference, which must outlive the call.
    static UpgradeDefinition none;
    ADD_FAILURE() << "no row " << upgrade_name(id);
    return none;
}

} // namespace

TEST(UpgradeCatalogue, LoadsEveryUpgradeOnceWithoutProblems) {
    // Must be alive before the load, or warnings logged while loading would not be counted below.
    engine::LogCapture log;
    auto result = UpgradeCatalogueLoader::load_default();
    EXPECT_EQ(result.problems, 0);
    EXPECT_EQ(log.count(engine::LogLevel::WARNING), 0);
    // ASSERT, since front() and back() below must not be called on an empty list.
    ASSERT_EQ(result.rows.size(), 194u);
    std::set<U> seen;
    // insert() reports false for an id that is already in the set, so a repeated row is named
    // here. With no repeats, the size check that follows ties the number of rows to UPGRADE_COUNT,
    // and a new enum entry without a row fails.
    for (const UpgradeDefinition& r : result.rows) EXPECT_TRUE(seen.insert(r.id).second) << upgrade_name(r.id);
    EXPECT_EQ(static_cast<int>(seen.size()), UPGRADE_COUNT);
    EXPECT_EQ(result.rows.front().id, U::ARROW_TOWER_UNLOCK);
    EXPECT_EQ(result.rows.back().id, U::BUILD_PRESETS_UNLOCK);
}

TEST(UpgradeCatalogue, EnumNamesRoundTripAndDifferFromCatalogueOrder) {
    EXPECT_EQ(upgrade_name(static_cast<U>(0)), "ARROW_TOWER_UNLOCK");
    EXPECT_EQ(upgrade_name(static_cast<U>(UPGRADE_COUNT - 1)), "BUILD_PRESETS_UNLOCK");
    // The cast relies on enum values running from 0 without gaps. The round trip also shows that
    // names are distinct: if two ids shared a name, at least one of them would come back as the
    // other.
    for (int i = 0; i < UPGRADE_COUNT; ++i) {
        U id = static_cast<U>(i);
        EXPECT_EQ(upgrade_from_name(upgrade_name(id)), id);
    }
    // Lookup is exact: lower case is not accepted and a leading space is not trimmed.
    EXPECT_FALSE(upgrade_from_name("arrow_tower_unlock"));
    EXPECT_FALSE(upgrade_from_name(" ARROW_TOWER_UNLOCK"));
    // The two orders must differ somewhere, otherwise code that mixes up a catalogue index and an
    // enum value would still pass these tests. The first and last entries are the same in both
    // orders, so they cannot show such a mix-up.
    bool differs = false;
    for (size_t i = 0; i < game_catalogue().size(); ++i)
        differs = differs || static_cast<size_t>(game_catalogue()[i].id) != i;
    EXPECT_TRUE(differs);
}

// Walks from each row up through its parents to the root and counts the steps. A row directly
// below the root has depth 1, so the expected maximum of 10 means the deepest row has ten
// ancestors, the root included.
TEST(UpgradeCatalogue, FormsOneTreeUnderTheRoot) {
    auto pos = positions();
    int roots = 0, max_depth = 0;
    for (const UpgradeDefinition& r : game_catalogue()) {
        if (!r.dependency) {
            ++roots;
            EXPECT_EQ(r.id, U::ARROW_TOWER_UNLOCK);
            continue;
        }
        int depth = 0;
        std::optional<U> at = r.id;
        std::set<U> visited;
        // The walk ends at the root or at a row without a parent. The second case leaves at empty,
        // and the comparison after the loop then fails for this row.
        while (at && at != U::ARROW_TOWER_UNLOCK) {
            // This has to be an ASSERT: in a cycle the walk would never reach the root, and the
            // loop would not end.
            ASSERT_TRUE(visited.insert(*at).second) << "cycle through " << upgrade_name(r.id);
            // Stops at a parent that has no row before row() is asked for it.
            ASSERT_TRUE(pos.count(*at));
            at = row(*at).dependency;
            ++depth;
        }
        EXPECT_EQ(at, U::ARROW_TOWER_UNLOCK) << upgrade_name(r.id);
        max_depth = std::max(max_depth, depth);
    }
    EXPECT_EQ(roots, 1);
    EXPECT_EQ(max_depth, 10);
}

TEST(UpgradeCatalogue, ChildrenFollowCatalogueOrderAndBranchesHaveTheirSizes) {
    Tokens tokens(false);
    Upgrades upgrades(tokens, game_catalogue(), {});
    // The dependents are read from Upgrades, while the catalogue rows name only their parent. The
    // order within this list matters, as the vectors are compared element by element.
    EXPECT_EQ(upgrades.definition(U::ARROW_TOWER_UNLOCK)->dependents,
              (std::vector<U>{U::STARTING_GEMS, U::ARROW_TOWER_DAMAGE, U::ARROW_TOWER_FIRE_RATE, U::SLOW_TOWER_UNLOCK,
                              U::TOWER_UPGRADE_UNLOCK}));
    auto pos = positions();
    for (const UpgradeDefinition& r : upgrades.upgrades())
        for (size_t i = 1; i < r.dependents.size(); ++i)
            EXPECT_LT(pos[r.dependents[i - 1]], pos[r.dependents[i]]) << upgrade_name(r.id);

    // Counts a row together with everything below it. It is a std::function captured by reference
    // because the lambda has to call itself by name. The recursion has no guard against cycles and
    // relies on the rows forming a tree.
    std::function<int(U)> size = [&](U id) {
        int n = 1;
        for (U child : upgrades.definition(id)->dependents) n += size(child);
        return n;
    };
    // The five branches below the root add up to 193, which with the root makes the 194 rows of
    // the catalogue. A row moved from one branch to another changes two of these numbers, or more
    // if it takes children with it.
    EXPECT_EQ(size(U::STARTING_GEMS), 75);
    EXPECT_EQ(size(U::ARROW_TOWER_DAMAGE), 42);
    EXPECT_EQ(size(U::ARROW_TOWER_FIRE_RATE), 40);
    EXPECT_EQ(size(U::SLOW_TOWER_UNLOCK), 16);
    EXPECT_EQ(size(U::TOWER_UPGRADE_UNLOCK), 20);
}

// Tallies each property over the whole catalogue in one pass. Several tallies split all rows and
// so must each add up to 194: tokens 59 + 67 + 25 + 18 + 25, and value kinds 14 + 177 + 3. Adding
// a row therefore means changing several numbers here together.
TEST(UpgradeCatalogue, CountsOfTokensLevelsValuesAndFlags) {
    std::map<T, int> by_token;
    std::map<int, int> by_levels;
    std::map<ValueFormat, int> formats;
    int no_value = 0, linear = 0, constant = 0, data = 0, keywords = 0, milestones = 0, artifacts = 0, dynamic = 0,
        required = 0, mobile = 0, not_in_demo = 0, start_state = 0;
    for (const UpgradeDefinition& r : game_catalogue()) {
        ++by_token[r.cost_token];
        ++by_levels[r.max_level];
        // Rows without a value are sorted out first, so the branches after it can read
        // r.value->kind.
        if (!r.value) ++no_value;
        else if (r.value->kind == UpgradeLevelValue::Kind::LINEAR) ++linear;
        else ++constant;
        if (r.value) ++formats[r.value_format];
        // The conditions are added as 0 or 1, so each sum is a number of rows and not a number of
        // entries.
        data += !r.data.empty();
        keywords += !r.keywords.empty();
        // With at most one keyword per row, the row count of 25 is also the number of keyword
        // entries, which matches the ids listed in KeywordsSitOnTheirRows.
        EXPECT_LE(r.keywords.size(), 1u);
        milestones += r.is_milestone;
        artifacts += r.is_artifact;
        dynamic += r.dynamic_cost;
        required += r.required_completed_level.has_value();
        mobile += r.default_unlocked_on_mobile;
        not_in_demo += !r.available_in_demo;
        start_state += r.start_activation_level.has_value();
        EXPECT_TRUE(r.exclusive_with.empty());
        EXPECT_FALSE(r.icon.empty());
        // The rule goes one way: an artifact row must be a milestone, but a milestone need not be
        // an artifact, as the counts of 10 and 20 show.
        if (r.is_artifact) {
            EXPECT_TRUE(r.is_milestone);
        }
    }
    // Comparing whole maps also fails on a token or a level count that is not listed, such as a
    // row priced in T::ARTIFACT or one with 9 levels.
    EXPECT_EQ(by_token, (std::map<T, int>{{T::BASIC, 59}, {T::ADVANCED, 67}, {T::STAR, 25}, {T::TIME, 18}, {T::CHALLENGE, 25}}));
    EXPECT_EQ(by_levels, (std::map<int, int>{{1, 81}, {2, 27}, {3, 39}, {4, 4}, {5, 35}, {6, 3}, {7, 1}, {8, 2}, {10, 2}}));
    EXPECT_EQ(no_value, 14);
    EXPECT_EQ(linear, 177);
    EXPECT_EQ(constant, 3);
    // Rows without a value count as NUMBER too.
    EXPECT_EQ(formats[ValueFormat::NUMBER] + no_value, 98);
    EXPECT_EQ(formats[ValueFormat::PERCENTAGE], 88);
    EXPECT_EQ(formats[ValueFormat::PERCENTAGE_DECIMALS], 8);
    EXPECT_EQ(data, 54);
    EXPECT_EQ(keywords, 25);
    EXPECT_EQ(milestones, 20);
    EXPECT_EQ(artifacts, 10);
    EXPECT_EQ(dynamic, 5);
    EXPECT_EQ(required, 5);
    EXPECT_EQ(mobile, 2);
    // One row carries the flag itself, yet the demo test below finds a whole branch unavailable.
    // The rows under it get their answer through Upgrades and not from a flag of their own.
    EXPECT_EQ(not_in_demo, 1);
    EXPECT_EQ(start_state, 1);
    EXPECT_EQ(row(U::ARROW_TOWER_UNLOCK).start_activation_level, ActivationLevel::AVAILABLE);
}

TEST(UpgradeCatalogue, PriceRulesHoldAcrossRows) {
    // Whole price lists for the rows that break the rule of one token per level. The map is
    // consulted only for STAR, TIME and CHALLENGE rows, so an entry for a row with another token
    // would have no effect.
    const std::map<U, std::vector<int>> exceptions = {
        {U::ARTIFACTS_UNLOCK, {4}},
        {U::FIRE_ARTIFACT_2_UNLOCK, {10}},
        {U::LIGHT_ARTIFACT_2_UNLOCK, {10}},
        {U::ICE_ARTIFACT_2_UNLOCK, {10}},
        {U::EARTH_ARTIFACT_2_UNLOCK, {10}},
        {U::WIND_ARTIFACT_2_UNLOCK, {10}},
        {U::ARROW_TOWER_FIRE_RATE_3, {1, 2}},
        {U::GEM_CANNON_FIRE_RATE, {1, 2}},
        {U::BANK_TOWER_NUMBER_COINS, {1, 2}},
        {U::LIGHTNING_TOWER_EXTRA_SPEED, {1, 2, 3}},
        {U::ARROW_TOWER_MULTISHOT_TRIPLE_WHEN_LEVELED, {2}},
        {U::BANK_TOWER_ACCELERATED_ENEMIES, {2}},
    };
    for (const UpgradeDefinition& r : game_catalogue()) {
        SCOPED_TRACE(std::string(upgrade_name(r.id)));
        EXPECT_NE(r.cost_token, T::ARTIFACT);
        // These rows have no fixed price list, so they are checked and left before the size
        // comparison, where an empty list would fail against a max_level of 1.
        if (r.cost.kind == UpgradeCost::Kind::ARTIFACT_PRICE) {
            EXPECT_TRUE(r.dynamic_cost && r.is_artifact && r.max_level == 1);
            EXPECT_TRUE(r.cost.prices.empty());
            continue;
        }
        // One price per level: prices[0] buys level 1. It is an ASSERT, so a list of the wrong
        // length ends the test.
        ASSERT_EQ(static_cast<int>(r.cost.prices.size()), r.max_level);
        if (r.cost_token == T::STAR || r.cost_token == T::TIME || r.cost_token == T::CHALLENGE) {
            auto e = exceptions.find(r.id);
            // The parentheses matter: this makes max_level elements of value 1, so three levels
            // give {1, 1, 1}. Braces would make a list of two numbers instead.
            std::vector<int> expected = e != exceptions.end() ? e->second : std::vector<int>(r.max_level, 1);
            EXPECT_EQ(r.cost.prices, expected);
        } else {
            // Prices must not fall from one level to the next. Starting at 1 leaves rows with a
            // single price without a comparison.
            for (size_t i = 1; i < r.cost.prices.size(); ++i) {
                EXPECT_LE(r.cost.prices[i - 1], r.cost.prices[i]);
                // This row alone may repeat a price on neighbouring levels; the others must rise
                // strictly.
                if (r.id != U::LIGHTNING_TOWER_DAMAGE) {
                    EXPECT_LT(r.cost.prices[i - 1], r.cost.prices[i]);
                }
            }
        }
    }
}

TEST(UpgradeCatalogue, TheArtifactBranchIsTheOnlyOneOutOfTheDemo) {
    // Tokens and Upgrades are both built with true as their first setting here, unlike the other
    // tests, which use false and {}.
    Tokens tokens(true);
    Upgrades upgrades(tokens, game_catalogue(), {true, false});
    std::set<U> out;
    for (const UpgradeDefinition& r : upgrades.upgrades())
        if (!upgrades.get_available_in_demo(r.id)) out.insert(r.id);
    // The expected set is put together from the artifact lists in Upgrades, so an upgrade added to
    // either list must also hang below the excluded branch for this to pass.
    std::set<U> expected = {U::ARTIFACTS_UNLOCK};
    for (U u : Upgrades::BASE_ARTIFACT_UPGRADES) expected.insert(u);
    for (U u : Upgrades::SECOND_ARTIFACT_UPGRADES) expected.insert(u);
    EXPECT_EQ(out, expected);
    EXPECT_TRUE(upgrades.get_available_in_demo(U::BUILD_PRESETS_UNLOCK));

    const std::vector<std::pair<U, LevelType>> required = {
        {U::FIRE_ARTIFACT_2_UNLOCK, LevelType::LEVEL_ARTIFACT_FIRE},
        {U::LIGHT_ARTIFACT_2_UNLOCK, LevelType::LEVEL_ARTIFACT_LIGHT},
        {U::ICE_ARTIFACT_2_UNLOCK, LevelType::LEVEL_ARTIFACT_ICE},
        {U::EARTH_ARTIFACT_2_UNLOCK, LevelType::LEVEL_ARTIFACT_EARTH},
        {U::WIND_ARTIFACT_2_UNLOCK, LevelType::LEVEL_ARTIFACT_WIND},
    };
    for (const auto& [u, level] : required) {
        EXPECT_EQ(upgrades.get_required_completed_level(u), level) << upgrade_name(u);
        // Asked at level 0, so this is the single price of 10 that the exceptions in
        // PriceRulesHoldAcrossRows list for the same rows.
        EXPECT_EQ(upgrades.get_cost(u), 10);
        EXPECT_EQ(upgrades.get_cost_token(u), T::STAR);
    }
}

// What one upgrade answers at a given level. next_price is the cost of the level after it, and 0
// once the row is at its maximum.
struct QueryCase {
    U upgrade;
    int level;
    double value;
    int next_price;
};

TEST(UpgradeCatalogue, ValueAndPriceAtNoneMiddleAndMaxLevel) {
    // STARTING_GEMS gives 5 per level: at level 3 the value is 15 and the fourth level costs 40,
    // and at level 5 the value is 25 with nothing left to buy. A value need not start at 0:
    // ARROW_TOWER_POISON already answers 2 at level 0.
    const std::vector<QueryCase> cases = {
        {U::STARTING_GEMS, 0, 0, 3},           {U::STARTING_GEMS, 3, 15, 40},         {U::STARTING_GEMS, 5, 25, 0},
        {U::CORE_HEALTH_3, 0, 0, 50},          {U::CORE_HEALTH_3, 4, 12, 0},          {U::BURN_DAMAGE, 6, 1.5, 0},
        {U::CORE_LOST_HEALTH_INCREASE_DAMAGE, 3, 0.0075, 0},
        {U::BASIC_TOKEN_DROPS, 2, 0.2, 50},    {U::BASIC_TOKEN_DROPS, 5, 0.5, 0},     {U::GEM_CANNON_DAMAGE, 10, 50, 0},
        {U::ECONOMY_GEM_INTEREST, 3, 0.15, 0}, {U::DEMOLISH_REFUND_AMOUNT, 5, 0.25, 0},
        {U::ARROW_TOWER_DAMAGE, 0, 0, 3},      {U::ARROW_TOWER_DAMAGE, 6, 30, 800},   {U::ARROW_TOWER_DAMAGE, 10, 50, 0},
        {U::VULNERABLE_DAMAGE_MULTIPLIER, 6, 0.3, 0}, {U::EXPLOSIVE_DAMAGE, 7, 1.4, 0},
        {U::EXPLOSION_RANGE_INCREASE, 5, 0.5, 0},
        {U::LIGHTNING_TOWER_DAMAGE, 0, 0, 50}, {U::LIGHTNING_TOWER_DAMAGE, 2, 10, 150}, {U::LIGHTNING_TOWER_DAMAGE, 8, 40, 0},
        {U::LIGHTNING_TOWER_CRIT_CHANCE, 6, 0.3, 0}, {U::ARROW_TOWER_MORE_POISON, 3, 3, 0},
        {U::LIGHTNING_TOWER_EXTRA_SPEED, 0, 0, 1}, {U::LIGHTNING_TOWER_EXTRA_SPEED, 2, 0.2, 3},
        {U::LIGHTNING_TOWER_EXTRA_SPEED, 3, 0.3, 0},
        {U::SLOW_AMOUNT, 5, 0.1, 0},           {U::SLOW_DURATION, 4, 0.2, 0},         {U::CHARGE_DAMAGE_BONUS, 5, 0.25, 0},
        {U::SLOW_TOWER_DAMAGE_LINK_INCREASE, 5, 0.25, 0}, {U::SLOW_TOWER_DAMAGE_LINK, 1, 0.3, 0},
        {U::CHARGE_DAMAGE_STACKING, 0, 0, 1},  {U::CHARGE_DAMAGE_STACKING, 1, 15, 0},
        {U::ARROW_TOWER_POISON, 0, 2, 1},      {U::LIGHTNING_TOWER_UNLOCK, 0, 1, 1},  {U::LIGHTNING_TOWER_APPLY_SHOCK, 0, 0.75, 200},
        {U::GEM_CANNON, 0, 0, 1},              {U::GEM_CANNON, 1, 1, 0},              {U::TARGETTING, 1, 1, 0},
        {U::GEM_DROPS, 1, 1, 0},               {U::ARROW_TOWER_FIRE_RATE_3, 1, 0.1, 2},
    };
    Tokens tokens(false);
    Upgrades upgrades(tokens, game_catalogue(), {});
    for (const QueryCase& c : cases) {
        SCOPED_TRACE(std::string(upgrade_name(c.upgrade)) + " at " + std::to_string(c.level));
        // Writes the level straight into the definition instead of going through increase_level,
        // so no tokens are needed. Each case sets its own level before reading, so cases that
        // share an upgrade do not depend on their order.
        upgrades.definition(c.upgrade)->current_level = c.level;
        EXPECT_EQ(upgrades.get_current_level(c.upgrade), c.level);
        // Compared with a small tolerance, because amounts such as three levels of 0.1 have no
        // exact binary form. Prices are whole numbers and are compared exactly.
        EXPECT_DOUBLE_EQ(upgrades.get_value(c.upgrade), c.value);
        EXPECT_EQ(upgrades.get_cost(c.upgrade), c.next_price);
    }
}

TEST(UpgradeCatalogue, PriceTotalsOfWholeRows) {
    const std::vector<std::pair<U, int>> totals = {
        {U::STARTING_GEMS, 173},        {U::CORE_HEALTH_3, 500},          {U::BURN_DAMAGE, 1900},
        {U::CORE_LOST_HEALTH_INCREASE_DAMAGE, 950}, {U::BASIC_TOKEN_DROPS, 285}, {U::GEM_CANNON_DAMAGE, 5500},
        {U::ECONOMY_GEM_INTEREST, 900}, {U::DEMOLISH_REFUND_AMOUNT, 1500}, {U::ARROW_TOWER_DAMAGE, 7023},
        {U::VULNERABLE_DAMAGE_MULTIPLIER, 1575}, {U::EXPLOSIVE_DAMAGE, 5290}, {U::EXPLOSION_RANGE_INCREASE, 2950},
        {U::LIGHTNING_TOWER_DAMAGE, 3050}, {U::LIGHTNING_TOWER_CRIT_CHANCE, 4300}, {U::ARROW_TOWER_MORE_POISON, 850},
        {U::LIGHTNING_TOWER_EXTRA_SPEED, 6}, {U::SLOW_AMOUNT, 1550}, {U::SLOW_DURATION, 1000},
        {U::CHARGE_DAMAGE_BONUS, 950},  {U::SLOW_TOWER_DAMAGE_LINK_INCREASE, 2475},
    };
    Tokens tokens(false);
    Upgrades upgrades(tokens, game_catalogue(), {});
    // No level has been raised here, so the total covers all prices of a row:
    // LIGHTNING_TOWER_EXTRA_SPEED costs 1, 2 and 3, which makes 6. This also catches wrong prices
    // at levels the table above does not visit.
    for (const auto& [u, total] : totals) EXPECT_EQ(upgrades.calculate_cost_total(u), total) << upgrade_name(u);
    // The second argument asks about a given level instead of the current one. At the maximum of 5
    // and far beyond it the answer is 0, not a read past the end of the price list. Level 1
    // answers 10, the price of the second level.
    EXPECT_EQ(upgrades.get_cost(U::STARTING_GEMS, 5), 0);
    EXPECT_EQ(upgrades.get_cost(U::STARTING_GEMS, 99), 0);
    EXPECT_EQ(upgrades.get_cost(U::STARTING_GEMS, 1), 10);
}

TEST(UpgradeCatalogue, DataEntriesAnswerTheirValues) {
    Tokens tokens(false);
    Upgrades upgrades(tokens, game_catalogue(), {});
    // Fixed entries must answer the same whatever level offset is asked for, in contrast to the
    // level-following entries at the end of this test.
    for (int offset : {0, 1, 3}) {
        EXPECT_DOUBLE_EQ(upgrades.get_data_value(U::EARLY_SPAWN, "gem", offset), 0.25);
        EXPECT_DOUBLE_EQ(upgrades.get_data_value(U::SLOW_TOWER_DAMAGE_LINK, "damage", offset), 0.15);
    }
    EXPECT_DOUBLE_EQ(upgrades.get_data_value(U::SLOW_TOWER_DAMAGE_LINK, "reduced_effectiveness_after"), 10);
    EXPECT_DOUBLE_EQ(upgrades.get_data_value(U::SLOW_TOWER_DAMAGE_LINK, "damage_reduction_multiplier"), 0.65);
    EXPECT_DOUBLE_EQ(upgrades.get_data_value(U::SLOW_ZONE, "duration"), 5.0);
    EXPECT_DOUBLE_EQ(upgrades.get_data_value(U::FIRE_TOWER_UNLOCK, "stack_damage"), 0.1);
    EXPECT_DOUBLE_EQ(upgrades.get_data_value(U::FIRE_TOWER_UNLOCK, "second_reduced_effectiveness_after"), 2500);
    EXPECT_DOUBLE_EQ(upgrades.get_data_value(U::FIRE_TOWER_UNLOCK, "tick_count"), 3);
    EXPECT_DOUBLE_EQ(upgrades.get_data_value(U::BOSS_DEFEAT_PARTIAL_TOKEN, "drop_coin_per_health"), 0.1);
    EXPECT_DOUBLE_EQ(upgrades.get_data_value(U::CORE_APPLY_WAVE_BURN, "boss_damage"), 0.0025);
    EXPECT_DOUBLE_EQ(upgrades.get_data_value(U::CORE_APPLY_WAVE_BURN, "regular_damage"), 0.25);
    EXPECT_DOUBLE_EQ(upgrades.get_data_value(U::CORE_BURN_PULSE, "pulse_cooldown"), 3);
    EXPECT_DOUBLE_EQ(upgrades.get_data_value(U::TARGETTING, "vulnerable_damage"), 25);
    EXPECT_DOUBLE_EQ(upgrades.get_data_value(U::BANK_TOWER_ADD_VULNERABLE, "vulnerable_duration"), 1.0);
    // A range such as 20-30 is not one number, so it is read as text.
    EXPECT_EQ(upgrades.get_data_text(U::GEM_CANNON, "damage_range"), "20-30");
    EXPECT_EQ(upgrades.get_data_text(U::ICE_ARTIFACT_2_UNLOCK, "enchant"), "ICE");
    // An enchant entry can be read either way: as a name through get_data_text, as in the line
    // above, or as a number here.
    EXPECT_DOUBLE_EQ(upgrades.get_data_value(U::FIRE_ARTIFACT_UNLOCK, "enchant"), 1);
    // The last argument is the fallback for a key the row does not have; the 0 before it is the
    // level offset.
    EXPECT_DOUBLE_EQ(upgrades.get_data_value(U::STARTING_GEMS, "missing", 0, -4), -4);
    EXPECT_TRUE(upgrades.get_data(U::STARTING_GEMS).empty());
    // Only three entries of this row are read above, so the count guards the others against being
    // dropped.
    EXPECT_EQ(upgrades.get_data(U::FIRE_TOWER_UNLOCK).size(), 6u);

    // Level-following entries.
    EXPECT_DOUBLE_EQ(upgrades.get_data_value(U::ARROW_TOWER_BUILD_COST_DAMAGE_MULTIPLIER, "build_cost_multiplier"), 0);
    EXPECT_DOUBLE_EQ(upgrades.get_value(U::ARROW_TOWER_BUILD_COST_DAMAGE_MULTIPLIER), 0);
    // The entry and the main value follow the same level: raising it from 0 to 1 moves the entry
    // from 0 to 0.5 and the value from 0 to 0.15.
    upgrades.definition(U::ARROW_TOWER_BUILD_COST_DAMAGE_MULTIPLIER)->current_level = 1;
    EXPECT_DOUBLE_EQ(upgrades.get_data_value(U::ARROW_TOWER_BUILD_COST_DAMAGE_MULTIPLIER, "build_cost_multiplier"), 0.5);
    EXPECT_DOUBLE_EQ(upgrades.get_value(U::ARROW_TOWER_BUILD_COST_DAMAGE_MULTIPLIER), 0.15);
    upgrades.definition(U::CORE_BURN_COMBUST)->current_level = 1;
    EXPECT_DOUBLE_EQ(upgrades.get_value(U::CORE_BURN_COMBUST), 10);
    EXPECT_DOUBLE_EQ(upgrades.get_data_value(U::CORE_BURN_COMBUST, "combust_ticks"), 15);
    // BURN_CRIT is still at level 0. The offset of 1 asks for the amount one level ahead without
    // changing the current level.
    EXPECT_DOUBLE_EQ(upgrades.get_data_value(U::BURN_CRIT, "burn_crit_chance", 1), 0.05);
}

TEST(UpgradeCatalogue, KeywordsSitOnTheirRows) {
    const std::map<UpgradeKeyword, std::set<U>> expected = {
        {UpgradeKeyword::COMBUSTION, {U::CORE_BURN_COMBUST, U::ARROW_TOWER_MULTICRIT_COMBUSTION, U::LIGHTNING_TOWER_DISCHARGE_COMBUST}},
        {UpgradeKeyword::CRITICAL_HIT, {U::ARROW_TOWER_CRIT_CHANCE, U::GEM_CANNON_CRIT_CHANCE, U::BURN_CRIT}},
        {UpgradeKeyword::VULNERABLE, {U::TARGETTING, U::SLOW_VULNERABLE, U::BANK_TOWER_ADD_VULNERABLE}},
        {UpgradeKeyword::POOL, {U::SLOW_ZONE, U::EXPLOSION_CHANCE_TO_CREATE_POOL, U::BANK_TOWER_POOL}},
        {UpgradeKeyword::CHARGE, {U::CORE_CHARGE, U::EARLY_SPAWN_CHARGE, U::EARLY_SPAWN_CHARGE_EXTRA, U::SLOW_TOWER_CHARGE_BUFF,
                                  U::EXPLOSION_TOWER_CHARGE, U::LIGHTNING_TOWER_CRIT_CHARGE}},
        {UpgradeKeyword::POISON, {U::ARROW_TOWER_POISON}},
        {UpgradeKeyword::ARTIFACT_UNLOCK, {U::ARTIFACTS_UNLOCK, U::FIRE_ARTIFACT_UNLOCK, U::LIGHT_ARTIFACT_UNLOCK,
                                           U::ICE_ARTIFACT_UNLOCK, U::EARTH_ARTIFACT_UNLOCK, U::WIND_ARTIFACT_UNLOCK}},
    };
    // Turns the rows' keyword lists round into one set of ids per keyword. Because whole maps are
    // compared, a keyword on a row that should not have it fails just as a lost one does.
    std::map<UpgradeKeyword, std::set<U>> found;
    for (const UpgradeDefinition& r : game_catalogue())
        for (UpgradeKeyword k : r.keywords) found[k].insert(r.id);
    EXPECT_EQ(found, expected);
}

// The expected fields of one row. The last three members have defaults, so a case that checks no
// data entry can leave them out.
struct RowFieldsCase {
    U upgrade;
    U parent;
    T token;
    int levels;
    ValueFormat format;
    // Compared as a vector, so the order of the tags counts too.
    std::vector<UpgradeTag> tags;
    // One data entry of the row, if any: its key, its format (none for a plain
    // value) and whether only the description reads it.
    const char* data_key = nullptr;
    std::optional<ValueFormat> data_format = std::nullopt;
    bool description_only = false;
};

// Fields the counts above cannot catch when they are swapped between rows.
TEST(UpgradeCatalogue, RowsCarryTheirParentTokenFormatTagsAndDataKinds) {
    using F = ValueFormat;
    using G = UpgradeTag;
    const std::vector<RowFieldsCase> cases = {
        {U::STARTING_GEMS_2, U::GEM_CONVERT, T::ADVANCED, 5, F::NUMBER, {G::ECONOMY}},
        {U::CORE_LOST_HEALTH_INCREASE_DAMAGE, U::CORE_HEALTH, T::BASIC, 3, F::PERCENTAGE_DECIMALS, {G::CORE}},
        {U::CORE_HEAL, U::CORE_LOST_HEALTH_INCREASE_DAMAGE, T::CHALLENGE, 1, F::NUMBER, {}, "increase", F::PERCENTAGE, true},
        {U::CORE_BURN_COMBUST, U::CORE_BURN_PULSE_DAMAGE, T::CHALLENGE, 1, F::NUMBER, {G::CORE, G::BURN, G::COMBUST},
         "combust_ticks"},
        {U::FIRE_TOWER_UNLOCK, U::CORE_HEALTH, T::STAR, 1, F::NUMBER, {G::BURN}, "tick_count", std::nullopt, true},
        {U::BURN_STACKING_DAMAGE, U::BURN_DAMAGE, T::ADVANCED, 3, F::PERCENTAGE, {}},
        {U::BANK_TOWER_DAMAGE, U::BANK_TOWER_TOKENS, T::STAR, 1, F::PERCENTAGE_DECIMALS, {G::ECONOMY}, "min_damage"},
        {U::GEM_DROPS, U::BOSS_DAMAGE_TAKEN_BASIC_TOKEN_INCREASE, T::STAR, 1, F::PERCENTAGE, {G::ECONOMY}},
        {U::GEM_CANNON, U::STARTING_GEMS, T::STAR, 1, F::NUMBER, {G::COIN_CANNON}, "damage_range", std::nullopt, true},
        {U::GEM_CANNON_DAMAGE_EXPENSIVE, U::GEM_CANNON_DAMAGE, T::BASIC, 2, F::PERCENTAGE, {G::COIN_CANNON},
         "cost_increase", F::NUMBER},
        {U::ARROW_TOWER_FIRE_RATE_3, U::ARROW_TOWER_RANGE, T::TIME, 2, F::PERCENTAGE, {G::ARROW}},
        {U::ARROW_TOWER_MULTISHOT_TRIPLE_WHEN_LEVELED, U::ARROW_TOWER_POISON_VULNERABLE, T::CHALLENGE, 1, F::NUMBER,
         {G::ARROW, G::POISON}, "level_required", F::NUMBER},
        {U::INCREASED_VULNERABLE_DAMAGE_UNDAMAGED_ENEMIES, U::VULNERABLE_DAMAGE_MULTIPLIER, T::CHALLENGE, 2, F::PERCENTAGE,
         {G::CORE, G::VULNERABLE}},
        {U::EXPLOSIVE_GRUNTS, U::ARROW_TOWER_DAMAGE, T::STAR, 1, F::NUMBER, {G::EXPLOSIVE}, "chance", F::PERCENTAGE, true},
        {U::LIGHTNING_TOWER_DISCHARGE_COMBUST, U::LIGHTNING_TOWER_APPLY_SHOCK, T::CHALLENGE, 1, F::NUMBER,
         {G::LIGHTNING, G::EXPLOSIVE}, "combust_ticks"},
        {U::LIGHTNING_TOWER_CRIT_CHARGE, U::LIGHTNING_TOWER_CRIT_CHANCE, T::ADVANCED, 3, F::NUMBER, {G::CHARGE, G::LIGHTNING}},
        {U::STATUS_EFFECT_COUNT_INCREASE_DAMAGE, U::LIGHTNING_TOWER_SPREAD_STATUS, T::ADVANCED, 3, F::PERCENTAGE, {}},
        {U::SLOW_TOWER_DAMAGE_LINK, U::SLOW_TOWER_FIRE_RATE, T::STAR, 1, F::PERCENTAGE, {G::SLOW}, "damage", F::PERCENTAGE},
        {U::TOWER_DEMOLISH_UNLOCK, U::TOWER_UPGRADE_UNLOCK, T::BASIC, 1, F::NUMBER, {G::MISC}, "partial_refund",
         F::PERCENTAGE, true},
        {U::ICE_ARTIFACT_UNLOCK, U::ARTIFACTS_UNLOCK, T::ADVANCED, 1, F::NUMBER, {}, "enchant"},
    };
    for (const RowFieldsCase& c : cases) {
        SCOPED_TRACE(std::string(upgrade_name(c.upgrade)));
        const UpgradeDefinition& r = row(c.upgrade);
        // The parent is optional, and an empty one never equals c.parent, so a row that lost its
        // parent fails here.
        EXPECT_EQ(r.dependency, c.parent);
        EXPECT_EQ(r.cost_token, c.token);
        EXPECT_EQ(r.max_level, c.levels);
        EXPECT_EQ(r.value_format, c.format);
        EXPECT_EQ(r.tags, c.tags);
        if (!c.data_key) continue;
        const UpgradeDataEntry* d = r.find_data(c.data_key);
        // ASSERT because d is read right after this, and find_data gives null for a key the row
        // does not have.
        ASSERT_NE(d, nullptr) << c.data_key;
        // Checks both directions: an entry expected to have a format must be a VALUE_ENTRY, and
        // one listed without a format must be of another kind.
        EXPECT_EQ(d->kind == UpgradeDataEntry::Kind::VALUE_ENTRY, c.data_format.has_value());
        if (c.data_format) {
            EXPECT_EQ(d->format, *c.data_format);
        }
        EXPECT_EQ(d->description_only, c.description_only);
    }

    // Only the core health rows and the starting gems rows share an icon.
    std::map<std::string, std::set<U>> by_icon;
    // Groups the ids by icon and then keeps the groups with more than one id. The icon names
    // themselves are not compared, so renaming an icon passes as long as the new name does not
    // collide with another row's.
    for (const UpgradeDefinition& r : game_catalogue()) by_icon[r.icon].insert(r.id);
    std::set<std::set<U>> shared;
    for (const auto& [icon, ids] : by_icon)
        if (ids.size() > 1) shared.insert(ids);
    EXPECT_EQ(shared, (std::set<std::set<U>>{{U::CORE_HEALTH, U::CORE_HEALTH_2, U::CORE_HEALTH_3},
                                             {U::STARTING_GEMS, U::STARTING_GEMS_2}}));
}

TEST(UpgradeCatalogueLoader, LeavesOutBadRowsAndWhatHangsBelowThem) {
    constexpr std::string_view TEXT = R"(
1 | ARROW_TOWER_UNLOCK | none | BASIC | 1 | 1 | none | | | starts AVAILABLE | ARROW | a.png |
2 | STARTING_GEMS | ARROW_TOWER_UNLOCK | BASIC | 3 | 10, 20 | level × 5 | NUMBER | | | | a.png |
3 | CORE_HEALTH | STARTING_GEMS | BASIC | 1 | 5 | level | NUMBER | | | | a.png |
4 | NOT_AN_UPGRADE | ARROW_TOWER_UNLOCK | BASIC | 1 | 5 | level | NUMBER | | | | a.png |
5 | GEM_DROPS | GEM_SHOT | BASIC | 1 | 5 | level | NUMBER | | | | a.png |
6 | GEM_SHOT | GEM_DROPS | BASIC | 1 | 5 | level | NUMBER | | | | a.png |
7 | TARGETTING | none | BASIC | 1 | 5 | level | NUMBER | | | | a.png |
8 | SLOW_AMOUNT | ARROW_TOWER_UNLOCK | BASIC | 1 | 5 | level × two | NUMBER | | | | a.png |
9 | SLOW_DURATION | ARROW_TOWER_UNLOCK | BASIC | 1 | 5 | level | NUMBER | | shiny | | a.png |
10 | SLOW_ZONE | ARROW_TOWER_UNLOCK | BASIC | 1 | 5 | level | NUMBER | duration = level | | | a.png |
11 | CHARGE_AMOUNT | ARROW_TOWER_UNLOCK | BASIC | 1 | 5 | level | NUMBER | | | | a.png
12 | ARROW_TOWER_UNLOCK | none | BASIC | 1 | 1 | none | | | | ARROW | a.png |
13 | CORE_HEAL | ARROW_TOWER_UNLOCK | CHALLENGE | 2 | 1 each | level × 3 | NUMBER | x = $nothing | | | a.png |
)";
    engine::LogCapture log;
    // The last argument is the name that messages put in front of the line number.
    auto result = UpgradeCatalogueLoader::parse(TEXT, UpgradeCatalogueLoader::Inputs::defaults(), "bad");
    std::vector<U> ids;
    for (const UpgradeDefinition& r : result.rows) ids.push_back(r.id);
    // Bad cost list, unknown name, a cycle, a second root, bad value, unknown
    // flag, level data without format, a repeated row, an unknown reference;
    // CORE_HEALTH goes with its parent. The row without an effect cell is fine.
    EXPECT_EQ(ids, (std::vector<U>{U::ARROW_TOWER_UNLOCK, U::CHARGE_AMOUNT}));
    // One problem per rejected row: 13 rows go in and 2 stay. The cycle counts twice, once each
    // for GEM_DROPS and GEM_SHOT, and CORE_HEALTH counts although its own fields are fine, because
    // its parent was rejected.
    EXPECT_EQ(result.problems, 11);
    EXPECT_TRUE(log.contains("bad:3: cost list has 2 prices for 3 levels"));
    EXPECT_TRUE(log.contains("unknown upgrade 'NOT_AN_UPGRADE'"));
    EXPECT_TRUE(log.contains("GEM_DROPS does not hang below the root"));
    EXPECT_TRUE(log.contains("TARGETTING is a second row without a parent"));
    EXPECT_TRUE(log.contains("unknown flag 'shiny'"));
    EXPECT_TRUE(log.contains("ARROW_TOWER_UNLOCK appears twice"));
    EXPECT_TRUE(log.contains("unknown computed value '$nothing'"));
}

TEST(UpgradeCatalogueLoader, MissingFileIsAWarningAndAnEmptyCatalogue) {
    engine::LogCapture log;
    // A file that cannot be read is reported through the log and an empty result, so the caller
    // needs no error handling to go on.
    auto result = UpgradeCatalogueLoader::load_file("/nonexistent/catalogue.txt", UpgradeCatalogueLoader::Inputs::defaults());
    EXPECT_TRUE(result.rows.empty());
    EXPECT_TRUE(log.contains("cannot read the catalogue"));
    Tokens tokens(false);
    // Upgrades must also work without any rows: asking for an id it does not hold gives level 0
    // and value 0, and raising it is refused.
    Upgrades upgrades(tokens, result.rows, {});
    EXPECT_EQ(upgrades.get_current_level(U::ARROW_TOWER_UNLOCK), 0);
    EXPECT_FALSE(upgrades.increase_level(U::ARROW_TOWER_UNLOCK));
    EXPECT_DOUBLE_EQ(upgrades.get_value(U::STARTING_GEMS), 0);
}
