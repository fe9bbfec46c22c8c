// The core: health from upgrades, arrivals, defeat, the heal and its price,
// the burn pulse's sweep and cooldown, the tower charge, the lost-health bonus.

#include <gtest/gtest.h>

#include <limits>

#include "engine/text/translation.h"
#include "entities/build_point/build_point.h"
#include "entities/core/core.h"
#include "gameplay/damage/damage.h"
#include "gameplay/damage/damage_entity.h"
#include "gameplay/damage/damage_options.h"
#include "gameplay/health/health_component.h"
#include "gameplay/level/level.h"
#include "gameplay/level/level_camera.h"
#include "gameplay/status/status_component.h"
#include "runtime_fixture.h"
#include "ui/floating_option_list/floating_option_item.h"

using core_test::FakeTower;
using core_test::RuntimeFixture;
using engine::Vec2;

namespace {
// Deals damage through the same Damage::apply_damage path as any other hit instead of setting
// health directly, so health_damaged and the heal item's state follow along. Only the amount and
// the target are filled in; the other options keep their defaults.
void hit_core(Core& core, double damage) {
    DamageOptions o;
    o.damage = damage;
    o.target = engine::Handle<engine::Node>(&core);
    Damage::apply_damage(DamageEntity::create(o));
}

// A null enemy or one without a status component counts as not burning, so only a true result
// shows that the enemy is still there with its effect.
bool is_burning(Enemy* e) {
    return e && e->status_component && e->status_component->get_status_effect(Status::Type::ENEMY_BURNING);
}
} // namespace

TEST(Core, HealthIsThreePlusTheHealthUpgrades) {
    struct Case {
        int health_1, health_2, health_3;
        double expected;
    };
    // Each level adds 1, 10 or 3 points depending on the upgrade: {2, 1, 0} gives 3 + 2 + 10 = 15
    // and {5, 3, 4} gives 3 + 5 + 30 + 12 = 50. Each case gets a fresh fixture, so no upgrade
    // carries over to the next.
    for (const Case c : {Case{0, 0, 0, 3.0}, Case{2, 1, 0, 15.0}, Case{5, 3, 4, 50.0}}) {
        RuntimeFixture rf;
        // The value passed is already the total over all levels, not the step per level. Level 0
        // skips the call, so the upgrade stays unset.
        if (c.health_1) rf.upgrades().set(UpgradeId::CORE_HEALTH, c.health_1, c.health_1);
        if (c.health_2) rf.upgrades().set(UpgradeId::CORE_HEALTH_2, 10.0 * c.health_2, c.health_2);
        if (c.health_3) rf.upgrades().set(UpgradeId::CORE_HEALTH_3, 3.0 * c.health_3, c.health_3);
        Level& level = rf.start();
        ASSERT_TRUE(level.core);
        HealthComponent* h = level.core->get_health_component();
        EXPECT_EQ(h->max_health, c.expected);
        EXPECT_EQ(h->get_health(), c.expected);
        // Without upgrades there is nothing to offer and no bonus.
        if (!c.health_1) {
            EXPECT_FALSE(level.core->options_enabled);
            EXPECT_EQ(level.core->get_bonus_damage_multiplier(), 1.0);
        }
    }
}

TEST(Core, AnArrivalCostsItsCoreDamageShakesTheCameraAndRemovesTheEnemy) {
    RuntimeFixture rf;
    // Two extra points make 5 health, so an arrival of 3 leaves 2 and the level goes on. The base
    // health of 3 would be emptied.
    rf.upgrades().set(UpgradeId::CORE_HEALTH, 2, 2);
    Level& level = rf.start();
    Core& core = *level.core;
    Enemy* grunt = rf.standing_grunt(core.get_global_position());
    grunt->core_damage = 3;
    rf.ticks(1);
    // The handle is taken while the enemy still exists. The raw pointer may be read right after
    // the arrival, but not after the ticks below, when the enemy has been freed.
    engine::Handle<Enemy> arriving(grunt);
    core.enter_with_enemy(*grunt);
    EXPECT_EQ(core.get_health_component()->get_health(), 2.0);
    EXPECT_EQ(core.health_damaged, 3.0);
    EXPECT_TRUE(grunt->is_dead);
    // Intensity 10 x min(3, damage) = 30: the zoom kicks by -30 / 3000 per step.
    Spring* zoom = level.get_camera()->get_shake_zoom_spring();
    // Read before any tick, because the spring changes its velocity as soon as it steps. At 60
    // steps per second, -0.01 per step is -0.6 per second.
    EXPECT_NEAR(zoom->velocity.as_vec2().x, -0.01 * 60, 1e-6);
    EXPECT_NEAR(zoom->velocity.as_vec2().y, -0.01 * 60, 1e-6);
    EXPECT_FALSE(level.is_game_over());
    rf.ticks(120);
    EXPECT_FALSE(arriving);
    EXPECT_NEAR(level.get_camera()->zoom.x, 1.0, 1e-3);  // settled back
}

TEST(Core, TheArrivalThatEmptiesItLosesTheLevelOnceWithoutRewards) {
    RuntimeFixture rf;
    // Both reward upgrades are set so that the unchanged gem count at the end means something:
    // without them, no coins would be expected anyway.
    rf.upgrades().set(UpgradeId::CORE_KILLED_ENEMY_REWARD, 1, 1);
    rf.upgrades().set(UpgradeId::CORE_KILLED_ENEMY_REWARD_COINS, 0.5, 1);
    Level& level = rf.start();
    Core& core = *level.core;
    hit_core(core, 1.0);  // 3 -> 2
    int fails = 0;
    Level::static_signals.level_fail.connect([&](engine::ObjectId) { ++fails; }, rf.picker);
    Enemy* grunt = rf.standing_grunt(core.get_global_position());
    grunt->core_damage = 3;
    rf.ticks(1);
    const int64_t gems = level.get_current_gems();
    core.enter_with_enemy(*grunt);
    EXPECT_EQ(core.get_health_component()->get_health(), 0.0);
    // Health stops at 0 although only 2 points were left, but the counter takes the arrival's full
    // 3, giving 4 and not 3.
    EXPECT_EQ(core.health_damaged, 1.0 + 3.0);
    EXPECT_EQ(fails, 1);
    EXPECT_TRUE(level.is_game_over());
    // Gives rewards that are paid a step later the time to show up before the gems are compared.
    rf.ticks(2);
    EXPECT_EQ(level.get_current_gems(), gems);  // no coins from a core that has fallen
    EXPECT_TRUE(level.defeated_enemies.empty());
}

TEST(Core, HealPricesDoubleAndTheItemFollowsTheLostHealth) {
    RuntimeFixture rf;
    rf.upgrades().set(UpgradeId::CORE_HEAL, 3, 1);
    rf.upgrades().set(UpgradeId::CORE_HEALTH_2, 10, 1);
    Level& level = rf.start();
    Core& core = *level.core;
    ASSERT_TRUE(core.options_enabled);
    EXPECT_EQ(core.heal_amount, 3);
    // The price is 15 x 2^times_healed, so three heals lead to 15 x 8 = 120.
    for (auto [times, cost] : {std::pair{0, 15}, {1, 30}, {2, 60}, {3, 120}}) {
        core.times_healed = times;
        EXPECT_EQ(core.get_heal_cost(), cost);
    }
    // Prices never wrap around: they stop at the largest whole number.
    core.times_healed = 59;
    // 15 is just below 2^4, so 15 x 2^59 still fits below 2^63, while one more doubling does not.
    // At 5000 the shift count itself exceeds the width of the type, which C++ leaves undefined, so
    // the limit has to be decided before shifting.
    EXPECT_EQ(core.get_heal_cost(), int64_t(15) << 59);
    core.times_healed = 60;
    EXPECT_EQ(core.get_heal_cost(), std::numeric_limits<int64_t>::max());
    core.times_healed = 5000;
    EXPECT_EQ(core.get_heal_cost(), std::numeric_limits<int64_t>::max());
    core.times_healed = 0;

    ASSERT_FALSE(core.option_items.empty());
    FloatingOptionItem* item = core.option_items.front().item.get();
    ASSERT_TRUE(item);
    EXPECT_FALSE(item->enabled);  // full health
    // Takes 13 down to 11, so a heal of 3 would reach 14 and has to stop at 13. No tick follows:
    // the item is expected to react to the hit itself.
    hit_core(core, 2.0);
    EXPECT_TRUE(item->enabled);
    EXPECT_EQ(item->cost, 15);
    level.gain_gems(100);
    const int64_t before = level.get_current_gems();
    item->choose();
    EXPECT_EQ(level.get_current_gems(), before - 15);
    EXPECT_EQ(core.get_health_component()->get_health(), 13.0);  // capped at the maximum
    EXPECT_EQ(core.times_healed, 1);
    EXPECT_FALSE(item->enabled);  // full again
    EXPECT_EQ(item->cost, 30);
    EXPECT_EQ(core.health_damaged, 2.0);  // heals do not lower it

    // A heal the wallet cannot pay changes nothing.
    hit_core(core, 1.0);
    level.spend_gems(level.get_current_gems());
    // Calls heal() directly, past the item and its enabled state, so the refusal has to come from
    // heal() itself. The price is now 30 and the wallet is empty.
    core.heal();
    EXPECT_EQ(core.get_health_component()->get_health(), 12.0);
    EXPECT_EQ(core.times_healed, 1);
}

TEST(Core, LostHealthBonusCountsDamageTakenNotHealed) {
    RuntimeFixture rf;
    rf.upgrades().set(UpgradeId::CORE_LOST_HEALTH_INCREASE_DAMAGE, 0.005, 2);
    rf.upgrades().set(UpgradeId::CORE_HEALTH_2, 30, 3);
    rf.upgrades().set(UpgradeId::CORE_HEAL, 3, 1);
    Level& level = rf.start();
    Core& core = *level.core;
    // Leaves 33 - 12 = 21 health, and 12 x 0.005 = 0.06 of bonus.
    hit_core(core, 12.0);
    EXPECT_NEAR(core.get_bonus_damage_multiplier(), 1.06, 1e-12);
    level.gain_gems(1000);
    // Four heals of 3 restore exactly the 12 lost points. They cost 15 + 30 + 60 + 120 = 225,
    // which the 1000 gems cover.
    for (int i = 0; i < 4; ++i) core.heal();
    EXPECT_EQ(core.get_health_component()->get_health(), 33.0);
    EXPECT_NEAR(core.get_bonus_damage_multiplier(), 1.06, 1e-12);
    const StatsBlock stats = core.get_stats();
    EXPECT_EQ(stats.title, "CORE");
    // Stops the test before the rows are indexed if one is absent.
    ASSERT_EQ(stats.items.size(), 2u);
    EXPECT_EQ(stats.items[0].value, "33.0 / 33.0");
    EXPECT_EQ(stats.items[1].name, "BONUS_DAMAGE");
    EXPECT_EQ(stats.items[1].value, "6.00%");
}

TEST(Core, BurnPulseSweepsOutwardsAndWaitsForItsCooldown) {
    RuntimeFixture rf;
    rf.upgrades().set(UpgradeId::CORE_BURN_PULSE, 1, 1);
    rf.upgrades().set_data(UpgradeId::CORE_BURN_PULSE, "pulse_cooldown", 3.0);
    rf.upgrades().set(UpgradeId::CORE_CHARGE, 0.1, 1);
    rf.upgrades().set(UpgradeId::CORE_HEALTH_2, 10, 1);
    Level& level = rf.start();
    Core& core = *level.core;
    // A range of 434 units.
    rf.upgrades().set(UpgradeId::CORE_BURN_PULSE_RANGE, 434.0 / core.base_range - 1.0, 1);
    ASSERT_NEAR(core.get_pulse_range(), 434.0, 1e-6);
    auto* tower = level.make_child<FakeTower>();
    rf.ticks(1);
    const Vec2 c = core.get_global_position();
    // Half the range, yet reached in about a quarter of the time the rim needs: the front starts
    // fast and slows down. A constant speed would fail the checks below.
    Enemy* near = rf.standing_grunt(c + Vec2{0, -217});
    Enemy* rim = rf.standing_grunt(c + Vec2{0, 433});  // just inside the rim: about 0.5 s
    Enemy* outside = rf.standing_grunt(c + Vec2{-444, 0});  // its area meets the circle, its centre does not
    Enemy* first = rf.standing_grunt(c);
    Enemy* second = rf.standing_grunt(c);
    rf.ticks(1);

    core.enter_with_enemy(*first);
    const double pulsed_at = core.last_pulse_time;
    EXPECT_GT(pulsed_at, 0.0);
    rf.ticks(7);  // 0.117 s
    EXPECT_FALSE(is_burning(near));
    rf.ticks(2);  // 0.15 s: past 0.125 s
    EXPECT_TRUE(is_burning(near));
    EXPECT_FALSE(is_burning(rim));
    rf.ticks(18);  // 0.45 s
    EXPECT_FALSE(is_burning(rim));
    rf.ticks(6);  // 0.55 s: past 0.5 s
    EXPECT_TRUE(is_burning(rim));
    rf.ticks(30);
    EXPECT_FALSE(is_burning(outside));

    // About a second later the second arrival takes health and charges, but does not pulse.
    core.enter_with_enemy(*second);
    // The ticks since the first arrival add up to 63, or 1.05 s, well inside the 3 s cooldown.
    EXPECT_EQ(core.last_pulse_time, pulsed_at);
    // One entry per arrival, so the tower charge does not depend on the pulse's cooldown.
    EXPECT_EQ(tower->charges, (std::vector<double>{0.1, 0.1}));
}

TEST(Core, EveryTextOfTheCoreAndItsMenusHasAnEnglishText) {
    engine::Translation english(std::filesystem::path(COREHOLD_CONTENT_DIR) / "translations");
    RuntimeFixture rf;
    // Brings the BONUS_DAMAGE row into the stats, so that its key is looked up too.
    rf.upgrades().set(UpgradeId::CORE_LOST_HEALTH_INCREASE_DAMAGE, 0.0025, 1);
    Level& level = rf.start();
    const StatsBlock stats = level.core->get_stats();
    std::vector<std::string> keys{stats.title, "HEAL_CORE", "INFINITE_HP", FloatingOptionItem::MAX_LEVEL_KEY,
                                  "UNLOCK_BUILD_POINT"};
    for (const StatsRow& row : stats.items) keys.push_back(row.name);
    // EXPECT lets the loop go on after a failure, so one run names all the keys that lack a text.
    for (const std::string& key : keys) EXPECT_TRUE(english.has_text(key)) << key;
    // The placeholder's name in the translation has to match heal_amount for the number to be
    // filled in.
    EXPECT_EQ(english.tr_format("HEAL_CORE", {{"heal_amount", "3"}}), "Heal 3");
}
