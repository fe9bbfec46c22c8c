// Tower economy: upgrades, refunds before and after a wave, demolish, kill
// credit and the player actions they record.

#include "entities/gem/gem_multi_mesh.h"
#include "entities/gem_stash/gem_stash.h"
#include "entities/tower/build_point_interface.h"
#include "tower_fixture.h"

namespace {

using Action = LevelInterface::ActionType;

// Counts the two calls a tower makes on its build point separately. Enabling comes as soon as the
// demolition starts and appearing once the tower is gone, so a test can check that they happen at
// different times.
class RecordingBuildPoint : public engine::Node2D, public BuildPointInterface {
public:
    int enabled = 0, appeared = 0;
    void enable() override { ++enabled; }
    void appear() override { ++appeared; }
};

// The tests build, upgrade and demolish towers, then check the stash, the list of recorded actions
// and the tower's own counters. Prices depend on how many towers stand, and refunds on whether the
// tower has taken part in a wave. The raised time scale puts refunds in the stash without a
// flight, but demolishing still needs a few ticks before the gems arrive.
class TowerEconomyTest : public TowerTest {
protected:
    void SetUp() override {
        TowerTest::SetUp();
        // Gems credit at once above a time scale of 1.5: refunds land without a flight.
        tree->set_time_scale(2.0);
    }
    GemStash& stash() { return *level->gem_stash; }
};

TEST_F(TowerEconomyTest, UpgradePaysTakesTheLevelAndGrowsTheLook) {
    // The coordinates are given in the set-up callback, so they are in place when the build is
    // recorded.
    ShotTower* tower = build({}, TowerType::ARROW, [](ShotTower& t) { t.coords = {3, 4}; });
    stash().value = 1000;
    int upgraded = 0;
    tower->upgraded.connect([&] { ++upgraded; }, level);
    // Starts above zero so that the reset made by an upgrade can be seen.
    tower->num_defeated_enemies_this_level = 7;

    struct Look {
        float lift, width, occluder;
    };
    // Row i is the look at level i + 2, since a tower starts at level 1. The lift is written as a
    // positive number, while the spring's target is its negative y.
    const Look looks[] = {{12, 15, 1.03125f}, {16, 18, 1.0625f}, {20, 21, 1.09375f}, {24, 24, 1.125f}};
    const int64_t costs[] = {10, 40, 100, 250};
    int64_t paid = 0;
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(tower->upgrade());
        paid += costs[i];
        EXPECT_EQ(tower->level, i + 2);
        EXPECT_EQ(stash().value, 1000 - paid);
        EXPECT_EQ(tower->total_upgrade_costs, paid);
        // The springs' targets are compared, not their current values, so the look needs no ticks
        // to settle.
        EXPECT_FLOAT_EQ(tower->get_top_container_pos_spring()->target.as_vec2().y, -looks[i].lift);
        EXPECT_DOUBLE_EQ(tower->get_line_width_spring()->target.as_number(), looks[i].width);
        EXPECT_FLOAT_EQ(tower->get_occluder_scale_spring()->target.as_vec2().x, looks[i].occluder);
    }
    EXPECT_EQ(upgraded, 4);
    EXPECT_EQ(tower->num_defeated_enemies_this_level, 0);
    ASSERT_EQ(level->actions.size(), 5u);  // the build, then four upgrades
    EXPECT_EQ(level->actions[1].type, Action::UPGRADE_TOWER);
    EXPECT_EQ(level->actions[1].coords, (engine::Vec2i{3, 4}));
    // Builds and demolitions record the tower's type; an upgrade leaves it empty.
    EXPECT_FALSE(level->actions[1].tower_type.has_value());

    // At the top nothing changes.
    EXPECT_FALSE(tower->upgrade());
    // The four upgrades cost 400 and leave 600 gems, so the refusal comes from the level and not
    // from the price.
    EXPECT_EQ(tower->total_upgrade_costs, paid);
    EXPECT_EQ(tower->level, 5);
}

TEST_F(TowerEconomyTest, UpgradeWithTooFewGemsChangesNothing) {
    ShotTower* tower = build();
    // One gem short of the first upgrade, which costs 10.
    stash().value = 9;
    EXPECT_FALSE(tower->upgrade());
    EXPECT_EQ(tower->level, 1);
    EXPECT_EQ(stash().value, 9);
    EXPECT_FALSE(towers().can_afford_upgrade_tower(*tower));
    stash().value = 10;
    EXPECT_TRUE(towers().can_afford_upgrade_tower(*tower));
    EXPECT_TRUE(tower->upgrade());
    EXPECT_EQ(stash().value, 0);
}

TEST_F(TowerEconomyTest, RefundIsFullBeforeAnyEnemyAndHalfAfter) {
    ShotTower* tower = build();
    stash().value = 10;
    ASSERT_TRUE(tower->upgrade());
    // The first tower cost 1 and the upgrade 10, and all of it comes back.
    EXPECT_EQ(tower->get_refund_amount(), 11);
    // No real enemy is needed: the announcement alone marks the tower as having taken part, even
    // with an invalid id.
    level->announce_spawn(engine::INVALID_OBJECT_ID);
    EXPECT_TRUE(tower->has_participated_in_wave);
    EXPECT_EQ(tower->get_refund_amount(), 6);  // 11 × 0.5, rounded up
    // The upgrades add to the base half: 0.5 + 0.1 + 0.15 = 0.75. The result is then rounded up,
    // so 8.25 becomes 9.
    upgrades->set(UpgradeId::DEMOLISH_REFUND_AMOUNT, 0.1).set(UpgradeId::DEMOLISH_REFUND_AMOUNT_2, 0.15);
    EXPECT_EQ(tower->get_refund_amount(), 9);  // 11 × 0.75 = 8.25
}

TEST_F(TowerEconomyTest, ATowerBuiltDuringAWaveHasTakenPartAtOnce) {
    level->wave_in_progress = true;
    ShotTower* tower = build();
    EXPECT_TRUE(tower->has_participated_in_wave);
    EXPECT_EQ(tower->get_refund_amount(), 1);  // 0.5 rounded up
}

TEST_F(TowerEconomyTest, DemolishingGivesTheBuildPricesBackInReverseOrder) {
    ShotTower* first = build({0, 0});
    ShotTower* second = build({300, 0});
    stash().value = 0;
    // With two towers standing, the third costs 50. The first two cost 1 and 15.
    EXPECT_EQ(towers().get_build_cost(TowerType::ARROW, 0, level), 50);
    first->demolish();
    ticks(10);
    // The refund follows the number of towers standing, not which one goes: the tower built first
    // for 1 gives back 15, the price of the second place.
    EXPECT_EQ(stash().value, 15);
    EXPECT_EQ(level->built_towers.size(), 1u);
    second->demolish();
    ticks(10);
    EXPECT_EQ(stash().value, 16);
    EXPECT_TRUE(level->built_towers.empty());
    // Two builds come first, then the two demolitions.
    ASSERT_EQ(level->actions.size(), 4u);
    EXPECT_EQ(level->actions[2].type, Action::DEMOLISH_TOWER);
    EXPECT_EQ(level->actions[2].tower_type, TowerType::ARROW);
}

TEST_F(TowerEconomyTest, DemolishWaitsAMomentThenFreesTheTowerAndRestoresItsPoint) {
    auto* point = level->make_child<RecordingBuildPoint>();
    ShotTower* tower = build({}, TowerType::ARROW, [&](ShotTower& t) {
        t.build_point = engine::Handle<engine::Node>(point);
        t.enchant = Enchants::Type::FIRE;
        t.applied_artifact = Enchants::Type::LIGHT;
    });
    // Clears the temporary artifacts, so the one counted at the end can only come from the
    // demolition.
    artifacts().reset_temporary_artifacts();
    std::vector<Enchants::Type> removed;
    Tower::static_signals.enchant_removed.connect([&](Enchants::Type e) { removed.push_back(e); }, level);
    // The tower is freed during the test, so its end is checked through a handle; the raw pointer
    // would dangle.
    engine::Handle<Tower> handle(tower);
    stash().value = 0;

    tree->set_paused(true);  // the wait runs in pause too
    // Passing false means no refund, which is why the stash is still zero at the end.
    tower->demolish(false);
    tower->demolish(false);  // a second call while the first runs does nothing
    // The point is enabled within the call, and only once although demolish was called twice.
    EXPECT_EQ(point->enabled, 1);
    EXPECT_EQ(point->appeared, 0);
    ticks(6);
    EXPECT_TRUE(handle.is_valid());
    ticks(6);
    EXPECT_FALSE(handle.is_valid());
    EXPECT_EQ(point->appeared, 1);
    EXPECT_EQ(stash().value, 0);  // exploded: no gems
    // Only the enchant is announced as removed. The applied artifact returns as a temporary one
    // instead.
    EXPECT_EQ(removed, (std::vector<Enchants::Type>{Enchants::Type::FIRE}));
    EXPECT_EQ(artifacts().get_temporary_artifact_count(Enchants::Type::LIGHT), 1);
}

TEST_F(TowerEconomyTest, KillsCountTowardTheNextUpgrade) {
    ShotTower* tower = build();
    Enemy* enemy = enemy_at({100, 0});
    std::vector<Enemy*> credited;
    tower->defeated_enemy.connect([&](Enemy* e) { credited.push_back(e); }, level);
    tower->register_defeated_enemy(*enemy);
    // The same enemy is registered again on purpose: the tower counts calls and does not filter
    // repeats.
    tower->register_defeated_enemy(*enemy);
    EXPECT_EQ(tower->num_defeated_enemies_this_level, 2);
    EXPECT_EQ(credited, (std::vector<Enemy*>{enemy, enemy}));
}

TEST_F(TowerEconomyTest, BuildingRecordsTheActionOnceTheLevelIsReady) {
    // Set before the build, so the tower joins a level that is not ready and has to wait.
    level->ready = false;
    ShotTower* tower = build({}, TowerType::ARROW, [](ShotTower& t) { t.coords = {7, 2}; });
    ticks(5);
    EXPECT_FALSE(tower->is_tower_ready);
    EXPECT_TRUE(level->actions.empty());
    level->become_ready();
    ticks(1);
    EXPECT_TRUE(tower->is_tower_ready);
    // The ticks spent waiting leave no extra entries: the build is recorded once, when the tower
    // becomes ready.
    ASSERT_EQ(level->actions.size(), 1u);
    EXPECT_EQ(level->actions[0].type, Action::BUILD_TOWER);
    EXPECT_EQ(level->actions[0].tower_type, TowerType::ARROW);
    EXPECT_EQ(level->actions[0].coords, (engine::Vec2i{7, 2}));
    EXPECT_EQ(level->built_towers, (std::vector<engine::ObjectId>{tower->get_instance_id()}));
    EXPECT_NE(tower->get_shadow(), nullptr);
    EXPECT_NE(tower->get_collision_area(), CollisionCheck::NULL_BODY);
}

TEST_F(TowerEconomyTest, ExplosionsFindTheTowerByItsSmallBodyOnly) {
    ShotTower* tower = build({0, 0});
    CollisionCheck& shapes = level->world().collision();
    ticks(2);  // the range area exists now
    // The range area covers this spot too, yet only one shape answers to the \"Tower\" tag.
    EXPECT_EQ(shapes.circle({0, 0}, 5.0f, {"Tower"}).size(), 1u);
    // Far inside the range, but well outside the tower's body: no tower there.
    EXPECT_TRUE(shapes.circle({200, 0}, 20.0f, {"Tower"}).empty());
    EXPECT_EQ(shapes.circle({0, 0}, 5.0f, {"Tower"})[0].owner, tower->get_instance_id());
}

} // namespace
