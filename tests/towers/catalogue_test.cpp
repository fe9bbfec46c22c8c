// The tower catalogue: prices, growth, the arrow rules, the kill discount,
// caps, unlocks and keys.

#include "entities/tower/tower_prices.h"
#include "tower_fixture.h"

namespace {

using T = TowerType;

// The index into prices is the number of towers of that kind already standing.
struct BuildCase {
    T type;
    std::vector<int64_t> prices;  // with 0, 1, 2, ... standing
};

// Growth starts from the last listed price and is rounded once at the end, not at each step. SLOW
// shows it: 250 × 1.5³ = 843.75 becomes 850, whereas growing the rounded 570 would give 855 and
// then 860.
TEST_F(TowerTest, BuildPricesFollowTheListThenGrowByHalfRoundedUpToTens) {
    const std::vector<BuildCase> cases = {
        {T::ARROW, {1, 15, 50, 150, 300, 450, 680, 1020}},
        {T::SLOW, {5, 25, 75, 150, 250, 380, 570, 850}},
        {T::BANK, {20, 100, 250, 1000, 2000, 4000, 6000, 9000, 13500}},
        {T::LIGHTNING, {10, 50, 100, 200, 300, 450, 680}},
        {T::FIRE, {5, 25, 50, 150, 230, 340, 510}},
    };
    for (const BuildCase& c : cases)
        for (size_t n = 0; n < c.prices.size(); ++n)
            EXPECT_EQ(towers().build_cost_for_count(c.type, int(n)), c.prices[n])
                << tower_type_name(c.type) << " with " << n << " standing";
    // A count an offset makes negative reads as none standing.
    EXPECT_EQ(towers().build_cost_for_count(T::ARROW, -1), 1);
}

TEST_F(TowerTest, BuildCostCountsTheTowersStandingInTheLevel) {
    build({0, 0});
    build({200, 0});
    EXPECT_EQ(towers().get_build_cost(T::ARROW, 0, level), 50);
    // The offset is added to the count before the lookup: two standing with −1 reads the price for
    // one, 15 instead of 50.
    EXPECT_EQ(towers().get_build_cost(T::ARROW, -1, level), 15);
    // Without a level given, the running level of the tree is asked.
    EXPECT_EQ(towers().get_build_cost(T::ARROW), 50);
    // Each kind counts its own towers, so the two arrow towers leave the first fire tower at its
    // starting price.
    EXPECT_EQ(towers().get_build_cost(T::FIRE), 5);
}

TEST_F(TowerTest, UpgradePricesFollowTheListThenGrowByATenthToTheNearestFive) {
    const std::vector<std::pair<T, std::vector<int64_t>>> cases = {
        {T::ARROW, {10, 40, 100, 250, 275, 305, 335}},
        {T::SLOW, {25, 75, 250}},
        {T::BANK, {20, 150}},
        {T::LIGHTNING, {20, 80, 200, 300, 330, 365, 400}},
        {T::FIRE, {20, 80, 200, 300, 330, 365, 400}},
    };
    // Needed for the prices past the end of each list, which would otherwise come back as −1. SLOW
    // and BANK stay capped, so just their listed prices are checked.
    upgrades->set(UpgradeId::ECONOMY_UNCAPPED_LEVELS, 1);
    for (const auto& [type, prices] : cases)
        for (size_t i = 0; i < prices.size(); ++i)
            EXPECT_EQ(towers().get_upgrade_cost(type, int(i) + 1, 0), prices[i]) << tower_type_name(type) << " level "
                                                                                 << i + 1;
}

// The level counts from 1, so a list of four prices covers levels 1 to 4 and level 6 is two growth
// steps past the last.
TEST(TowerPrices, GrowthIsExactWhereDoublesWouldRoundWrong) {
    // 250 × 1.1² is 302.5, a true half, which rounds up; doubles make it 302.50000000000006.
    const std::vector<int> arrow = {10, 40, 100, 250};
    EXPECT_EQ(TowerPrices::upgrade_price(arrow, 6), 305);
    // 150 × 1.1 = 165 exactly; 1.1 as a double is a little above, which must not matter.
    EXPECT_EQ(TowerPrices::upgrade_price(std::vector<int>{150}, 2), 165);
    // 10 × 1.1³ = 13.31 → 15; 10 × 1.1² = 12.1 → 10.
    EXPECT_EQ(TowerPrices::upgrade_price(std::vector<int>{10}, 3), 10);
    EXPECT_EQ(TowerPrices::upgrade_price(std::vector<int>{10}, 4), 15);
    // 1.1 × 450 would be 495.00000000000006 in doubles and round up to 500.
    EXPECT_EQ(TowerPrices::raised_to_multiple(450, TowerPrices::to_factor(0.1), 5), 495);
    // Far levels keep growing and end at the cap rather than overflowing.
    EXPECT_GT(TowerPrices::upgrade_price(arrow, 100), TowerPrices::upgrade_price(arrow, 99));
    EXPECT_EQ(TowerPrices::upgrade_price(arrow, 1'000'000), TowerPrices::MAX_PRICE);
    EXPECT_EQ(TowerPrices::build_price(std::vector<int>{1, 15}, 1'000'000), TowerPrices::MAX_PRICE);
    // With no listed price there is nothing to grow from, so the result is 0 whatever the count.
    EXPECT_EQ(TowerPrices::build_price({}, 3), 0);
}

TEST_F(TowerTest, ArrowBuildCostUpgradeRaisesPricesToMultiplesOfFive) {
    upgrades->set(UpgradeId::ARROW_TOWER_BUILD_COST_DAMAGE_MULTIPLIER, 0.15)
        .set_data(UpgradeId::ARROW_TOWER_BUILD_COST_DAMAGE_MULTIPLIER, "build_cost_multiplier", 0.5);
    // The multiplier works on the finished price, after the rounding to tens: with six standing,
    // 680 × 1.5 = 1020, while the unrounded 675 would have led to 1015. At the low end 1 × 1.5 =
    // 1.5 goes up to 5.
    const std::vector<int64_t> expected = {5, 25, 75, 225, 450, 675, 1020};
    for (size_t n = 0; n < expected.size(); ++n) EXPECT_EQ(towers().build_cost_for_count(T::ARROW, int(n)), expected[n]);
    // Other kinds keep their prices.
    EXPECT_EQ(towers().build_cost_for_count(T::FIRE, 0), 5);
}

// A missing data value counts as a raise of 1.0, hence a factor of 2: 15 becomes 30.
TEST_F(TowerTest, ArrowBuildCostUpgradeWithoutItsDataValueDoublesThePrice) {
    upgrades->set(UpgradeId::ARROW_TOWER_BUILD_COST_DAMAGE_MULTIPLIER, 0.15);
    EXPECT_EQ(towers().build_cost_for_count(T::ARROW, 0), 5);  // 2, up to a multiple of 5
    EXPECT_EQ(towers().build_cost_for_count(T::ARROW, 1), 30);
}

TEST_F(TowerTest, ArrowUpgradeCostUpgradeAndKillDiscountRoundUpOnce) {
    upgrades->set(UpgradeId::ARROW_TOWER_UPGRADE_COST_DAMAGE_MULTIPLIER, 0.05)
        .set_data(UpgradeId::ARROW_TOWER_UPGRADE_COST_DAMAGE_MULTIPLIER, "upgrade_cost_multiplier", 0.5);
    // 10 × 1.5 = 15; the raise belongs to arrow towers, so LIGHTNING keeps its 20.
    EXPECT_EQ(towers().get_upgrade_cost(T::ARROW, 1, 0), 15);
    EXPECT_EQ(towers().get_upgrade_cost(T::LIGHTNING, 1, 0), 20);

    upgrades->set(UpgradeId::ECONOMY_ENEMY_DEFEAT_UPGRADE_DISCOUNT, 0.0025);
    // 40 kills at 0.25% take 10% off: 100 × 1.5 = 150 becomes 135.
    EXPECT_EQ(towers().get_upgrade_cost(T::ARROW, 3, 40), 135);
    // 37 kills: 150 × (1 − 0.0925) = 136.125, rounded up once to 137.
    EXPECT_EQ(towers().get_upgrade_cost(T::ARROW, 3, 37), 137);
    // Discounted prices go up to a whole gem, not to a multiple of five.
    EXPECT_EQ(towers().get_upgrade_cost(T::SLOW, 2, 40), 68);  // 75 × 0.9 = 67.5
    // The discount can make an upgrade free, never cheaper than that.
    EXPECT_EQ(towers().get_upgrade_cost(T::ARROW, 1, 400), 0);
    EXPECT_EQ(towers().get_upgrade_cost(T::ARROW, 1, 100000), 0);
}

TEST_F(TowerTest, DiscountedPriceWithAFractionRoundsUpToTheNextGem) {
    upgrades->set(UpgradeId::ECONOMY_ENEMY_DEFEAT_UPGRADE_DISCOUNT, 0.001);
    // LIGHTNING level 3 costs 200; 4 kills at 0.1% take 0.4%: 199.2 → 200. Level 2: 80 × 0.996 = 79.68 → 80.
    EXPECT_EQ(towers().get_upgrade_cost(T::LIGHTNING, 2, 4), 80);
    // SLOW level 3 costs 250: 8 kills, 0.8% off: 248 exactly.
    EXPECT_EQ(towers().get_upgrade_cost(T::SLOW, 3, 8), 248);
    // ARROW level 3 costs 100: 8 kills → 99.2 → 100.
    EXPECT_EQ(towers().get_upgrade_cost(T::ARROW, 3, 8), 100);
}

TEST_F(TowerTest, MaxLevelsAndUncappedLevels) {
    // −1 means there is no further upgrade. The highest level is one more than the number of
    // listed prices: three for SLOW, so level 4 is the last.
    EXPECT_EQ(towers().get_upgrade_cost(T::SLOW, 4, 0), -1);
    EXPECT_EQ(towers().get_upgrade_cost(T::BANK, 3, 0), -1);
    EXPECT_EQ(towers().get_upgrade_cost(T::ARROW, 5, 0), -1);
    EXPECT_TRUE(towers().is_max_level(T::ARROW, 5));

    upgrades->set(UpgradeId::ECONOMY_UNCAPPED_LEVELS, 1);
    // The first price past the list: 250 × 1.1 = 275.
    EXPECT_EQ(towers().get_upgrade_cost(T::ARROW, 5, 0), 275);
    EXPECT_FALSE(towers().is_max_level(T::ARROW, 1000));
    EXPECT_FALSE(towers().is_max_level(T::FIRE, 1000));
    // Lifting the cap does not reach SLOW and BANK, which still end where their lists do.
    EXPECT_TRUE(towers().is_max_level(T::SLOW, 4));
    EXPECT_TRUE(towers().is_max_level(T::BANK, 3));
    // BASE has no catalogue row, so callers must handle a null row; its highest level falls back
    // to 1.
    EXPECT_EQ(towers().get_max_level(T::BASE), 1);
    EXPECT_EQ(towers().get_row(T::BASE), nullptr);
}

TEST_F(TowerTest, UnlockedTowersComeInCatalogueOrder) {
    EXPECT_TRUE(towers().get_unlocked_towers().empty());
    // Fire is unlocked first on purpose, to show that the result follows the catalogue and not the
    // order of unlocking.
    upgrades->set(UpgradeId::FIRE_TOWER_UNLOCK, 1).set(UpgradeId::ARROW_TOWER_UNLOCK, 1);
    EXPECT_EQ(towers().get_unlocked_towers(), (std::vector<T>{T::ARROW, T::FIRE}));
}

TEST_F(TowerTest, NameAndEnchantKeys) {
    // The plain name ignores the enchant, while the title and description keys put it in front of
    // the tower's name.
    EXPECT_EQ(towers().get_tower_name(T::ARROW, Enchants::Type::FIRE), "ARROW_TOWER");
    EXPECT_EQ(towers().get_tower_enchant_title(T::ARROW, Enchants::Type::FIRE), "FIRE_ARROW_TOWER_TITLE");
    EXPECT_EQ(towers().get_tower_enchant_description(T::LIGHTNING, Enchants::Type::ICE),
              "ICE_LIGHTNING_TOWER_DESCRIPTION");
    EXPECT_EQ(Towers::get_tower_string_id(T::BANK), "BANK");
    EXPECT_EQ(tower_type_from_name("LIGHTNING"), T::LIGHTNING);
    // An unknown name gives an empty optional instead of some default kind, so callers have to
    // check it.
    EXPECT_EQ(tower_type_from_name("CANNON"), std::nullopt);
}

TEST_F(TowerTest, KindsWithoutAScenePrintAWarningAndMakeNothing) {
    engine::LogCapture capture;
    // A kind without a registered scene yields null, which the caller must expect; once a factory
    // is registered, the same call makes a tower.
    EXPECT_EQ(towers().instantiate(T::ARROW), nullptr);
    EXPECT_TRUE(capture.contains("no scene"));
    towers().register_scene(T::ARROW, [] { return engine::PackedScene<ShotTower>::instantiate(); });
    EXPECT_NE(towers().instantiate(T::ARROW), nullptr);
}

} // namespace
