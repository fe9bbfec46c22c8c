// Each level's world: ids bound to the world that made them, two levels side
// by side that never see each other, and a level made again from nothing.

#include <gtest/gtest.h>

#include "combat_fixture.h"
#include "effects/combat/explosion.h"
#include "engine/core/log.h"
#include "entities/pool/pool_manager.h"
#include "gameplay/level/level_world.h"

using engine::Vec2;
using T = Enemies::Types;

namespace {

/// A map preview: a level of its own that does not run.
class PreviewLevel : public engine::Node2D, public LevelInterface {
public:
    PreviewLevel() : LevelInterface(*this, 99, Role::PREVIEW) {}
    engine::Node2D* get_level_node() override { return this; }
};

Enemy* standing_grunt_in(engine::Node& level, Vec2 at) {
    auto enemy = Enemies::instantiate(T::GRUNT);
    enemy->active = false;
    enemy->wave_prop_overrides.set("max_health", 1000);
    enemy->set_position(at);
    return static_cast<Enemy*>(level.add_child(std::move(enemy)));
}

std::vector<engine::ObjectId> owners(const std::vector<CollisionCheck::Hit>& hits) {
    std::vector<engine::ObjectId> out;
    for (const auto& h : hits) out.push_back(h.owner);
    return out;
}

} // namespace

TEST_F(CombatTest, AnIdKeptAcrossAClearedWorldIsRefusedAndRemovesNothingNew) {
    CollisionCheck& cc = shapes();
    const auto kept = cc.add_circle(engine::INVALID_OBJECT_ID, {0, 0}, 5, "Enemy");
    cc.clear();
    auto* tower = add<TestTower>();
    tower->place({0, 0});  // the new world's first body, in the slot the kept id names
    ASSERT_EQ(tower->body.to_u64(), kept.to_u64());

    engine::LogCapture log;
    cc.remove_body(kept);
    cc.set_position(kept, {500, 500});
    cc.set_layer_value(kept, "Wall", true);
    EXPECT_TRUE(log.contains("another world"));
    EXPECT_EQ(cc.body_count(), 1);
    EXPECT_EQ(owners(cc.circle({0, 0}, 10, {"Tower"})), (std::vector{tower->get_instance_id()}));
    EXPECT_FALSE(cc.has_layer(tower->body, "Wall"));
}

TEST_F(CombatTest, APreviewBesideTheRunningLevelSharesNothingWithIt) {
    auto* preview = tree->get_root()->make_child<PreviewLevel>();
    preview->make_child<PoolManager>();
    Enemy* ours = standing_grunt_in(*level, {0, 0});
    Enemy* theirs = standing_grunt_in(*preview, {0, 0});
    ASSERT_EQ(ours->world(), &level->world());
    ASSERT_EQ(theirs->world(), &preview->world());
    ASSERT_NE(ours->get_area(), theirs->get_area());

    EXPECT_EQ(owners(level->world().collision().circle({0, 0}, 50, {"Enemy"})), (std::vector{ours->get_instance_id()}));
    EXPECT_EQ(owners(preview->world().collision().circle({0, 0}, 50, {"Enemy"})),
              (std::vector{theirs->get_instance_id()}));
    // Neither world accepts the other's ids.
    engine::LogCapture log;
    level->world().collision().remove_body(theirs->get_area());
    EXPECT_EQ(preview->world().collision().body_count(), 1);
    EXPECT_EQ(level->world().collision().body_count(), 1);

    // A blast in the preview stays there.
    auto hits = Explosion::explode_at(preview->world(), {0, 0}, ExplosionEntity({.base_damage = 100.0}));
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].target.get(), theirs);
    EXPECT_DOUBLE_EQ(ours->health_component->get_health(), 1000.0);

    // Pools and generators are each level's own; code with no node at hand gets the running level's.
    EXPECT_NE(preview->world().pools(), nullptr);
    EXPECT_EQ(level->world().pools(), nullptr);
    EXPECT_EQ(&LevelInterface::rng(), &level->get_rng());
    EXPECT_EQ(&LevelInterface::rng_of(theirs), &preview->get_rng());
}

TEST_F(CombatTest, ALevelMadeAgainStartsFromNothing) {
    upgrades->set(UpgradeId::EXPLOSIVE_GRUNTS, 1.0).set(UpgradeId::EXPLOSIVE_GRUNTS_CHANCE, 0.05);
    upgrades->set(UpgradeId::EXPLOSION_TOWER_CHARGE, 0.3, 1);
    auto* tower = add<TestTower>();
    tower->place({20, 0});
    for (int i = 0; i < 3; ++i) standing_grunt();
    level->make_child<PoolManager>();
    level->world().set_fireball_spawner([](Vec2, Vec2, double, double) {});
    ticks(1);
    Explosion::explode_at(level->world(), {0, 0}, ExplosionEntity());
    ASSERT_FALSE(level->world().kept_explosive_chances().empty());
    ASSERT_FALSE(level->world().charge_times().empty());
    const engine::Handle<LevelWorld> first_world(&level->world());
    const engine::ObjectId tower_id = tower->get_instance_id();
    const auto kept_area = standing_grunt()->get_area();

    tree->get_root()->remove_child(level).reset();
    spawn_point_ = nullptr;
    EXPECT_FALSE(first_world);
    level = tree->get_root()->make_child<TestLevel>();

    LevelWorld& world = level->world();
    EXPECT_EQ(world.collision().body_count(), 0);
    EXPECT_TRUE(world.kept_explosive_chances().empty());
    EXPECT_TRUE(world.charge_times().empty());
    EXPECT_FALSE(world.fireball_spawner());
    EXPECT_FALSE(world.slow_zone_maker());
    EXPECT_EQ(world.pools(), nullptr);
    EXPECT_DOUBLE_EQ(Explosion::get_last_charge_time(world, tower_id), 0.0);
    engine::Rng fresh(TestLevel::SEED);
    EXPECT_EQ(world.rng().randf(), fresh.randf());
    // An id of the first level's world is refused by the new one.
    Enemy* e = standing_grunt();
    engine::LogCapture log;
    world.collision().remove_body(kept_area);
    EXPECT_TRUE(log.contains("another world"));
    EXPECT_EQ(world.collision().body_count(), 1);
    EXPECT_EQ(owners(world.collision().circle({0, 0}, 50, {"Enemy"})), (std::vector{e->get_instance_id()}));
}
