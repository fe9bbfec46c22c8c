/*
 * Checks how a burn turns raw damage into ticks, merges with a later burn and ends, first as plain
 * arithmetic without a level, then on enemies in a small running level. The level tests apply
 * statuses and hits through the fixture's helpers, advance simulated time, and read the outcome
 * from the hit log or from the enemy's BurningStatus. Expected numbers build on a burn without
 * upgrades: 3 ticks, one per second, with a stacking ratio of 0.1.
 */
#include <cmath>

#include "combat_effects/effects_fixture.h"
#include "gameplay/status/status_component.h"
#include "gameplay/status_effects/slow_status.h"

namespace effects_test {
namespace {

using ST = Status::Type;
using DT = Damage::DamageType;

class BurningTest : public EffectsTest {};

// Damage up to 1000 passes unchanged and the excess is raised to the power 0.75, so 2000 gives
// 1000 + 1000^0.75 = 1177.8. Above a result of 2500 the rest is compressed again: 20000 would be
// about 2618 after the first step and ends at 2513.8.
TEST(BurningMath, DiminishingStepsOfTheBurnDamage) {
    struct Case {
        double raw;
        double burn;
    } cases[] = {{500, 500}, {1000, 1000}, {2000, 1177.8}, {10000, 1924.0}, {20000, 2513.8}};
    for (const Case& c : cases) EXPECT_NEAR(BurningStatus::get_multiplied_damage(c.raw), c.burn, 0.05) << c.raw;
    // Passing false skips the diminishing steps and returns the raw value.
    EXPECT_DOUBLE_EQ(BurningStatus::get_multiplied_damage(20000, false), 20000);
    // The second step begins just above 18171.
    EXPECT_LT(BurningStatus::get_multiplied_damage(18170), 2500.0);
    // 1000 + 17170^0.75 is just under 2500 and 1000 + 17175^0.75 just over it, so the two checks
    // bracket the start of the second step.
    EXPECT_GT(BurningStatus::get_multiplied_damage(18175), 2500.0);
}

// The order of the two values does not matter: 50 and 80 at ratio 0.3 give 80 + 0.3 * 50 = 95.
TEST(BurningMath, StackedValueIsTheLargerPlusAShareOfTheSmaller) {
    struct Case {
        double a, b, ratio, merged;
    } cases[] = {{100, 100, 0.1, 110}, {100, 200, 0.1, 210}, {200, 100, 0.1, 210}, {50, 80, 0.3, 95}};
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(BurningStatus::stacked_value(c.a, c.b, c.ratio), c.merged);
}

// The two damage upgrades add up, 1 + 0.25 + 0.25 = 1.5, rather than multiply to 1.5625.
TEST_F(BurningTest, UpgradesRaiseTheMultiplierTicksAndStackingRatio) {
    upgrades->set(UpgradeId::BURN_DAMAGE, 0.25).set(UpgradeId::BURN_DAMAGE_EXTRA, 0.25).set(UpgradeId::BURN_TICKS, 2).set(UpgradeId::BURN_STACKING_DAMAGE, 0.2);
    EXPECT_DOUBLE_EQ(BurningStatus::get_damage_multiplier(), 1.5);
    // The multiplier applies before the diminishing steps: 1000 becomes 1500, and only the 500
    // above 1000 is compressed.
    EXPECT_NEAR(BurningStatus::get_multiplied_damage(1000), 1000 + std::pow(500.0, 0.75), 1e-9);
    EXPECT_EQ(BurningStatus::get_max_ticks(), 5);
    Enemy* e = grunt();
    status(ST::ENEMY_BURNING, e, 10);
    EXPECT_NEAR(effect<BurningStatus>(e, ST::ENEMY_BURNING)->stacking_ratio, 0.3, 1e-12);
}

TEST_F(BurningTest, TwoEqualBurnsBeforeTheFirstTickDealFourTicksOfTheMergedValue) {
    Enemy* e = grunt();
    status(ST::ENEMY_BURNING, e, 100, nullptr, {{"remaining_ticks", 3}});
    // The newcomer's own 7 ticks are ignored; merging adds a single tick to the 3 left, and the
    // value becomes 100 + 0.1 * 100 = 110.
    status(ST::ENEMY_BURNING, e, 100, nullptr, {{"remaining_ticks", 7}});
    EXPECT_EQ(e->status_component->get_status_count_of_type(ST::ENEMY_BURNING), 1);
    seconds(0.5);
    EXPECT_TRUE(hits_of(DT::BURNING, e).empty()) << "the first tick waits a full second";
    seconds(10);
    auto ticks = hits_of(DT::BURNING, e);
    ASSERT_EQ(ticks.size(), 4u);
    for (const auto& t : ticks) {
        EXPECT_DOUBLE_EQ(t->damage, 110.0);
        EXPECT_EQ(t->report_as, DamageComponent::DamageReportType::BURN);
    }
    EXPECT_EQ(e->status_component->get_status_effect(ST::ENEMY_BURNING), nullptr);
    // A later burn after removal starts afresh.
    status(ST::ENEMY_BURNING, e, 30);
    EXPECT_DOUBLE_EQ(effect<BurningStatus>(e, ST::ENEMY_BURNING)->total_damage_dealt, 0.0);
}

// The first entity stays on the enemy and is changed in place: its value becomes 200 + 0.1 * 100 =
// 210, and its ticks go from 3 to 4 although the newcomer carries 10.
TEST_F(BurningTest, ALargerNewcomerSetsTheValueAndAddsOnlyOneTick) {
    Enemy* e = grunt();
    auto first = status(ST::ENEMY_BURNING, e, 100);
    status(ST::ENEMY_BURNING, e, 200, nullptr, {{"remaining_ticks", 10}});
    EXPECT_DOUBLE_EQ(first->effect_value, 210.0);
    EXPECT_DOUBLE_EQ(BurningStatus::get_remaining_ticks(*first), 4.0);
}

// The upgrade adds 0.5 to the base rate of 1 for an enemy with the fast status, and for a runner
// without one.
TEST_F(BurningTest, TickRateFollowsRunnersFastEnemiesAndTheFastestBurn) {
    upgrades->set(UpgradeId::BURN_TICK_RATE_ACCELERATED_ENEMIES, 0.5);
    Enemy* e = grunt();
    status(ST::ENEMY_BURNING, e, 10, nullptr, {{"remaining_ticks", 100}});
    auto* burning = effect<BurningStatus>(e, ST::ENEMY_BURNING);
    EXPECT_DOUBLE_EQ(burning->get_tick_rate(), 1.0);
    status(ST::ENEMY_FAST, e, 0.5);
    EXPECT_DOUBLE_EQ(burning->get_tick_rate(), 1.5);

    Enemy* runner = make(Enemies::Types::RUNNER, [](Enemy& r) { r.active = false; });
    status(ST::ENEMY_BURNING, runner, 10);
    EXPECT_DOUBLE_EQ(effect<BurningStatus>(runner, ST::ENEMY_BURNING)->get_tick_rate(), 1.5);

    Enemy* windy = grunt({500, 0});
    status(ST::ENEMY_BURNING, windy, 10, nullptr, {{"tick_rate", 2.0}, {"remaining_ticks", 100}});
    // This burn names no tick rate; merging keeps the faster 2.0 already there.
    status(ST::ENEMY_BURNING, windy, 10);
    EXPECT_DOUBLE_EQ(effect<BurningStatus>(windy, ST::ENEMY_BURNING)->get_tick_rate(), 2.0);
    // Two ticks per second land four times in two seconds; the fifth would come at 2.5 s.
    seconds(2.01);
    EXPECT_EQ(hits_of(DT::BURNING, windy).size(), 4u);
}

TEST_F(BurningTest, FrostfireKeepsAStrongerSlowAndReplacesAWeakerOne) {
    Enemy* e = grunt();
    status(ST::ENEMY_BURNING, e, 10, nullptr, {{"slow_amount", 0.3}});
    auto* burning = effect<BurningStatus>(e, ST::ENEMY_BURNING);
    auto slow = burning->slow_status;
    ASSERT_TRUE(slow);
    EXPECT_DOUBLE_EQ(slow->effect_value, 0.3);
    EXPECT_TRUE(burning->is_frostfire());

    status(ST::ENEMY_BURNING, e, 10, nullptr, {{"slow_amount", 0.2}});
    EXPECT_EQ(burning->slow_status, slow);
    EXPECT_DOUBLE_EQ(burning->status_entity->effect_value, 11.0) << "the burn still stacks";

    // An equal slow counts as strong enough to replace the old one, so the newest of two equals
    // wins. The count below shows that the old slow leaves the enemy and does not pile up.
    status(ST::ENEMY_BURNING, e, 10, nullptr, {{"slow_amount", 0.3}});
    EXPECT_NE(burning->slow_status, slow);
    EXPECT_EQ(e->status_component->get_status_count_of_type(ST::ENEMY_SLOW), 1);

    // The slow belongs to the burn and goes when the burn is removed.
    burning->remove();
    EXPECT_EQ(e->status_component->get_status_count_of_type(ST::ENEMY_SLOW), 0);
}

// A hit of crit level 2 raises the 3 ticks to 5 and sets off one combustion. Its 300 damage is
// three ticks of 100, not five.
TEST_F(BurningTest, CriticalHitsAddTicksAndMulticritsCombust) {
    upgrades->set(UpgradeId::BURN_CRIT_ADD_TICK, 1).set(UpgradeId::ARROW_TOWER_MULTICRIT_COMBUSTION, 1);
    Enemy* e = grunt();
    auto first = status(ST::ENEMY_BURNING, e, 100);
    hit(e, 5, DT::DIRECT, 2);
    EXPECT_DOUBLE_EQ(BurningStatus::get_remaining_ticks(*first), 5.0);
    auto combusts = hits_of(DT::BURNING, e);
    ASSERT_EQ(combusts.size(), 1u);
    EXPECT_EQ(combusts[0]->damage_sub_type, "Combustion");
    EXPECT_EQ(combusts[0]->report_as, DamageComponent::DamageReportType::COMBUST);
    EXPECT_DOUBLE_EQ(combusts[0]->damage, 300.0);
}

TEST_F(BurningTest, CombustionIsCappedByTheTicksLeftAndConsumesNone) {
    Enemy* e = grunt();
    auto first = status(ST::ENEMY_BURNING, e, 100, nullptr, {{"remaining_ticks", 2}});
    auto* burning = effect<BurningStatus>(e, ST::ENEMY_BURNING);
    // 50 ticks are asked but 2 are left, so the damage is 2 * 100. Combustion is an extra hit: it
    // neither lowers the tick count nor adds to total_damage_dealt.
    burning->combust(50);
    ASSERT_EQ(hits_of(DT::BURNING, e).size(), 1u);
    EXPECT_DOUBLE_EQ(hits_of(DT::BURNING, e)[0]->damage, 200.0);
    EXPECT_DOUBLE_EQ(BurningStatus::get_remaining_ticks(*first), 2.0);
    EXPECT_DOUBLE_EQ(burning->total_damage_dealt, 0.0);
}

TEST_F(BurningTest, TheCoreHitCombustsWithItsUpgrade) {
    upgrades->set(UpgradeId::CORE_BURN_COMBUST, 1);
    Enemy* e = grunt();
    status(ST::ENEMY_BURNING, e, 10);
    hit(e, 1, DT::CORE);
    auto burns = hits_of(DT::BURNING, e);
    ASSERT_EQ(burns.size(), 1u);
    EXPECT_DOUBLE_EQ(burns[0]->damage, 10.0 * 3) << "15 ticks asked, 3 left";
}

// A spreading value of 1.0 makes the spread certain. The neighbour 40 units away catches the burn
// and the one at 200 units does not.
TEST_F(BurningTest, TheLastTickStillLandsAndMaySpread) {
    upgrades->set(UpgradeId::BURN_SPREADING, 1.0);
    Enemy* e = grunt({0, 0});
    Enemy* near = grunt({40, 0});
    Enemy* far = grunt({200, 0});
    status(ST::ENEMY_BURNING, e, 20, nullptr, {{"remaining_ticks", 1}});
    seconds(1.0);
    EXPECT_EQ(hits_of(DT::BURNING, e).size(), 1u);
    EXPECT_EQ(e->status_component->get_status_effect(ST::ENEMY_BURNING), nullptr);
    ASSERT_TRUE(near->status_component->has_status(ST::ENEMY_BURNING));
    auto spread = near->status_component->get_statuses_of_type(ST::ENEMY_BURNING)[0];
    EXPECT_DOUBLE_EQ(spread->effect_value, 20.0);
    EXPECT_DOUBLE_EQ(BurningStatus::get_remaining_ticks(*spread), 0.0) << "a copy taken after the countdown";
    EXPECT_FALSE(far->status_component->has_status(ST::ENEMY_BURNING));
}

TEST_F(BurningTest, ABurnThatDealtDamageMayExplodeItsEnemyAtDeath) {
    // Health is 50 so that two ticks of 20 leave the enemy alive; a third would kill it before the
    // hit below does.
    Enemy* e = grunt({0, 0}, 50);
    Enemy* neighbour = grunt({60, 0});
    status(ST::ENEMY_BURNING, e, 20, nullptr, {{"explosion_chance", 1.0}, {"remaining_ticks", 100}});
    seconds(2.01);
    EXPECT_DOUBLE_EQ(effect<BurningStatus>(e, ST::ENEMY_BURNING)->total_damage_dealt, 40.0);
    hit(e, 1000);
    seconds(0.5);
    auto blasts = hits_of(DT::EXPLOSION, neighbour);
    ASSERT_EQ(blasts.size(), 1u);
    EXPECT_DOUBLE_EQ(blasts[0]->damage, 10.0);
}

// The last tick must clear the effect from the component at once, inside tick(). Otherwise a burn
// applied later in the same frame would merge into an object that is already finished.
TEST_F(BurningTest, ABurnLandingAfterTheLastTickInTheSameFrameStartsAFreshObject) {
    Enemy* e = grunt();
    status(ST::ENEMY_BURNING, e, 10, nullptr, {{"remaining_ticks", 1}});
    auto* old = effect<BurningStatus>(e, ST::ENEMY_BURNING);
    ASSERT_TRUE(old->tick() == false);
    EXPECT_EQ(e->status_component->get_status_effect(ST::ENEMY_BURNING), nullptr);
    auto fresh = status(ST::ENEMY_BURNING, e, 30);
    auto* burning = effect<BurningStatus>(e, ST::ENEMY_BURNING);
    ASSERT_NE(burning, nullptr);
    EXPECT_NE(burning, old);
    EXPECT_EQ(burning->status_entity, fresh);
    EXPECT_EQ(e->status_component->get_status_count_of_type(ST::ENEMY_BURNING), 1);
}

TEST_F(BurningTest, StatsShowTheDiminishedDamageAndTicks) {
    Enemy* e = grunt();
    status(ST::ENEMY_BURNING, e, 2000);
    auto rows = effect<BurningStatus>(e, ST::ENEMY_BURNING)->get_stats();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].name, "BURN_DAMAGE");
    // 2000 diminishes to 1177.8, which is shown rounded to a whole number.
    EXPECT_EQ(rows[0].value, "1178");
    EXPECT_EQ(rows[1].name, "BURN_TICKS");
    EXPECT_EQ(rows[1].value, "3");
}

TEST_F(BurningTest, ABurnWhoseSourceIsGoneStillBurnsAndCreditsNoMeter) {
    auto* source = level->make_child<Source>();
    Enemy* e = grunt();
    status(ST::ENEMY_BURNING, e, 10, source);
    source->queue_free();
    // queue_free only marks the source, so a tick runs to let the tree free it before the burn's
    // first damage lands.
    ticks(1);
    seconds(1.0);
    auto burns = hits_of(DT::BURNING, e);
    ASSERT_EQ(burns.size(), 1u);
    EXPECT_FALSE(burns[0]->damage_component);
}

}  // namespace
}  // namespace effects_test
