// Tower stats: level scaling, the hook chains, the damage roll and the stats block.

#include <cmath>

#include "gameplay/damage/damage_component.h"
#include "gameplay/damage/damage_entity.h"
#include "gameplay/damage/damage_options.h"
#include "tower_fixture.h"

namespace {

using H = Tower::Hooks;

// Up to level 4 the exponent is level - 1; above it, 3 + sqrt(level - 4). Level 5 gives 256 ×
// 1.25^4 = 625, and level 8 gives 1024 × 1.25^5 = 3125, where a plain level - 1 would give 1.25^7.
// Level 0 has the exponent -1: 125 / 1.25 = 100.
TEST(TowerLevelMultiply, SoftensAboveLevelFour) {
    struct Case {
        int level;
        double value, scaling, expected;
    };
    const Case cases[] = {
        {1, 100, 1.25, 100},   {2, 100, 1.25, 125},          {4, 64, 1.25, 125},
        {5, 256, 1.25, 625},   {8, 1024, 1.25, 3125},        {13, 4096, 1.25, 15625},
        {2, 300, 1.1, 330},    {0, 125, 1.25, 100},          {6, 100, 1.25, 100 * std::pow(1.25, 3 + std::sqrt(2.0))},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(Tower::level_multiply(c.level, c.value, c.scaling), c.expected, 1e-9) << "level " << c.level;
}

// The result shows the order: (1 + 1) × 3 = 6, while multiplying first would give 1 × 3 + 1 = 4.
// The three hooks take one, two and three arguments, and the chain passes each as many as it
// declares.
TEST_F(TowerTest, HooksRunInRegistrationOrderAndGetTheArgumentsTheyAskFor) {
    ShotTower* tower = build();
    Enemy* enemy = enemy_at({1000, 1000});
    Enemy* seen = nullptr;
    int seen_level = 0;
    tower->register_hook(H::CRIT_CHANCE, [](double v) { return v + 1.0; });
    tower->register_hook(H::CRIT_CHANCE, [&](double v, int level) {
        seen_level = level;
        return v * level;
    });
    const Tower::HookId last = tower->register_hook(H::CRIT_CHANCE, [&](double v, int, Enemy* e) {
        seen = e;
        return v;
    });
    EXPECT_DOUBLE_EQ(tower->apply_hooks(H::CRIT_CHANCE, 1.0, 3, enemy), 6.0);
    EXPECT_EQ(seen_level, 3);
    EXPECT_EQ(seen, enemy);

    // Three hooks minus the last leaves two. An id is looked up within the named chain, so an
    // unknown id, or one used on another chain, leaves the count alone.
    tower->unregister_hook(H::CRIT_CHANCE, last);
    tower->unregister_hook(H::CRIT_CHANCE, 9999);  // unknown: nothing changes
    tower->unregister_hook(H::POISON_STACKS, last);
    EXPECT_EQ(tower->hook_count(H::CRIT_CHANCE), 2);
    // A chain nobody extended returns its input.
    EXPECT_DOUBLE_EQ(tower->apply_hooks(H::BURN_TICKS, 7.5, 1), 7.5);
}

// The third argument of register_hook ties the hook to a node. While the node lives, the range of
// 300 is doubled to 600; once it is freed, the hook no longer counts, without any unregister call.
TEST_F(TowerTest, HooksOfAFreedOwnerAreDropped) {
    ShotTower* tower = build();
    engine::Node* enchant = level->make_child<engine::Node>();
    tower->register_hook(H::FIRE_RANGE, [](double v) { return v * 2.0; }, enchant);
    EXPECT_DOUBLE_EQ(tower->get_fire_range(), 600.0);
    enchant->queue_free();
    // queue_free is deferred, so a step has to pass before the owner is really gone.
    ticks(1);
    EXPECT_DOUBLE_EQ(tower->get_fire_range(), 300.0);
}

// 18.6 is cut to 18 first, and ±20% of that is 14.4 to 21.6, shown as 14 and 22. Taking the
// variance from 18.6 would give 14.88 to 22.32, which does not round to the same pair.
TEST_F(TowerTest, DamageRangeCutsTheChainResultBeforeTheVariance) {
    ShotTower* tower = build();
    tower->register_hook(H::DAMAGE, [](double) { return 18.6; });
    EXPECT_EQ(tower->get_damage_range(), (std::array<int, 2>{14, 22}));
    // A kind assigning a fraction keeps the whole part.
    tower->set_base_damage(9.9);
    EXPECT_EQ(tower->base_damage, 9);
}

TEST_F(TowerTest, StatsBlockRowsAtTheAskedLevel) {
    // The damage goes in through the callback because configure() copies it to base_damage during
    // start-up. The fields set below are read when the stats are asked for, so they can change
    // later.
    ShotTower* tower = build({}, TowerType::ARROW, [](ShotTower& t) { t.damage = 20; });
    tower->base_crit_chance = 0.157;
    tower->base_damage_level_multiplier = 1.25;
    tower->base_crit_chance_level_multiplier = 1.25;
    tower->base_fire_rate_level_multiplier = 1.25;
    tower->base_fire_range_level_multiplier = 1.25;
    int asked = 0;
    tower->register_hook(H::FIRE_RANGE, [&](double v, int level) {
        asked = level;
        return v;
    });
    // With the argument 1 the rows describe level 2, and the hooks are given that level too. The
    // call without an argument further down describes the tower as it stands.
    StatsBlock block = tower->get_stats(1);
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(block.title, "ARROW_TOWER");
    ASSERT_EQ(block.items.size(), 5u);
    const std::vector<std::string> names = {"LEVEL", "DAMAGE", "CRIT_CHANCE", "FIRE_RATE", "RANGE"};
    for (size_t i = 0; i < names.size(); ++i) EXPECT_EQ(block.items[i].name, names[i]);
    EXPECT_EQ(block.items[0].value, "2");
    EXPECT_EQ(block.items[1].value, "20-30");   // 25 ± 20%
    EXPECT_EQ(block.items[2].value, "19%");     // 0.157 × 1.25 = 0.196...
    EXPECT_FALSE(block.items[2].hidden);
    // The row shows the time between shots, not the rate: 1 / 1.25 = 0.80.
    EXPECT_EQ(block.items[3].value, "0.80s");   // 1.25 shots a second
    EXPECT_EQ(block.items[4].value, "375");

    block = tower->get_stats();
    // The percentage is cut, not rounded: 0.157 shows as 15%, not 16%.
    EXPECT_EQ(block.items[2].value, "15%");
    tower->base_crit_chance = 0.29;
    EXPECT_EQ(tower->get_stats().items[2].value, "29%");  // never 28 from 28.999...
    tower->base_crit_chance = 0.0;
    // A zero stat hides its row but keeps it in the list, so the indices of the other rows hold.
    EXPECT_TRUE(tower->get_stats().items[2].hidden);
    tower->base_damage = 0;
    EXPECT_TRUE(tower->get_stats().items[1].hidden);
}

// 4 × 3 = 12 shots a second is cut to the cap after the hooks have run, so a hook can't get past
// it. The stats row follows the capped rate: 1 / 5 = 0.20.
TEST_F(TowerTest, FireRateIsCappedAtFiveShotsASecond) {
    ShotTower* tower = build({}, TowerType::ARROW, [](ShotTower& t) { t.rate = 4.0; });
    tower->register_hook(H::FIRE_RATE, [](double v) { return v * 3.0; });
    EXPECT_DOUBLE_EQ(tower->get_fire_rate(), Tower::MAX_FIRE_RATE);
    EXPECT_EQ(tower->get_stats().items[3].value, "0.20s");
}

TEST_F(TowerTest, DamageDoneRowShowsTheTotalAndItsShareOfTheLevel) {
    ShotTower* tower = build();
    // With no damage dealt in the level the total is zero, and the share has to read 0% instead of
    // dividing by it.
    EXPECT_EQ(tower->get_damage_done_stats()[0].value, "0 (0%)");
    auto hit = [](double amount) {
        DamageOptions o;
        o.damage = amount;
        o.report_as = DamageComponent::DamageReportType::ARROW_TOWER;
        return DamageEntity::create(o);
    };
    // The tower's meter and the level's meter are fed separately here, so the tower's 1500 has to
    // go into both. The share is then 1500 / (1500 + 4500) = 25%.
    tower->damage_component->apply_damage(hit(1500));
    level->global_meter->apply_damage(hit(1500));
    level->global_meter->apply_damage(hit(4500));
    const std::vector<StatsRow> rows = tower->get_damage_done_stats();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].name, "DAMAGE_DONE");
    EXPECT_EQ(rows[0].value, "1.5k (25%)");
}

// A base of 100 gives whole numbers from 80 to 120. The draw is random, so the loop checks the
// bounds over 50 rolls and not one exact value.
TEST_F(TowerTest, DamageRollDrawsFromTheRangeAndAppliesCrits) {
    ShotTower* tower = build({}, TowerType::ARROW, [](ShotTower& t) { t.damage = 100; });
    for (int i = 0; i < 50; ++i) {
        DamageRoll roll = tower->get_damage(nullptr);
        EXPECT_EQ(roll.crit_level, 0);
        EXPECT_GE(roll.damage, 80);
        EXPECT_LE(roll.damage, 120);
        EXPECT_EQ(roll.damage, std::trunc(roll.damage));
    }
    // A chance of 1.0 makes one crit certain. The bounds 120 to 180 are the plain range of 80 to
    // 120 times 1.5.
    tower->base_crit_chance = 1.0;
    DamageRoll crit = tower->get_damage(nullptr);
    EXPECT_EQ(crit.crit_level, 1);
    EXPECT_GE(crit.damage, 120);
    EXPECT_LE(crit.damage, 180);
}

// The wave is running and an enemy stands 50 away, well inside the default range of 300, so an
// ordinary tower would have something to shoot at. The preview must still record no shot, no entry
// in built_towers and no action.
TEST_F(TowerTest, APreviewIsConfiguredButNeverJoinsTheLevel) {
    // The flag has to be set before the tower enters the level, which is why it goes through the
    // callback.
    ShotTower* preview = build({}, TowerType::ARROW, [](ShotTower& t) { t.preview = true; });
    level->wave_in_progress = true;
    enemy_at({50, 0});
    ticks(30);
    EXPECT_EQ(preview->type, TowerType::ARROW);  // configured
    EXPECT_TRUE(level->built_towers.empty());
    EXPECT_TRUE(level->actions.empty());
    EXPECT_EQ(preview->get_quick_menu_container(), nullptr);
    EXPECT_TRUE(preview->shot_ticks.empty());
    EXPECT_GT(preview->shoot_cooldown, 9000.0);
    EXPECT_EQ(towers().get_build_cost(TowerType::ARROW, 0, level), 1);
}

} // namespace

namespace {

TEST_F(TowerTest, ATowerSceneWithoutAMeterGetsOneAndSaysSo) {
    // The capture has to exist before the tower enters the tree, or the message would be missed.
    engine::LogCapture capture;
    // make_unique skips the PackedScene that build() uses, so the tower arrives without its
    // damage_component. Start-up has to supply one and still finish.
    auto* bare = static_cast<ShotTower*>(level->add_child(std::make_unique<ShotTower>()));
    ticks(1);
    EXPECT_TRUE(capture.contains("damage_component is null"));
    ASSERT_NE(bare->get_damage_component(), nullptr);
    EXPECT_TRUE(bare->is_tower_ready);
    EXPECT_EQ(bare->get_stats().damage_items.size(), 1u);
}

} // namespace
