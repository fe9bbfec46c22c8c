#pragma once
// A small level for combat tests: a seeded generator, a straight path with a
// spawn point, a core that records who entered it, a gem wallet and a meter.

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/task.h"
#include "engine/scene/node2d.h"
#include "engine/scene/scene_tree.h"
#include "gameplay/damage/damage_component.h"
#include "gameplay/damage/damage_dealer.h"
#include "gameplay/damage/damageable.h"
#include "gameplay/damage/tower_interface.h"
#include "entities/enemy/enemy.h"
#include "utilities/collision_check.h"
#include <functional>
#include "gameplay/health/health_component.h"
#include "gameplay/level/level_interface.h"
#include "gameplay/level/level_world.h"
#include "gameplay/status_effects/enemy_status_manager.h"
#include "support/spawn_point_paths.h"
#include "support/upgrade_context.h"

using TestSpawnPoint = SpawnPoint;

class TestLevel : public engine::Node2D, public LevelInterface {
public:
    static constexpr uint64_t SEED = 12345;
    DamageComponent* global_meter = nullptr;
    std::vector<engine::ObjectId> core_entries;
    std::vector<engine::ObjectId> defeats;
    std::vector<std::pair<int, engine::Vec2>> gem_drops;
    double gems = 0.0;
    double health_multiplier = 1.0;
    double boss_multiplier = 1.0;
    double core_bonus = 1.0;
    bool hard = false, artifact = false, endless = false, game_over = false;
    engine::ObjectId marked = engine::INVALID_OBJECT_ID;
    int camera_shakes = 0;
    int boss_bar_calls = 0;

    TestLevel() : LevelInterface(*this, SEED) {
        global_meter = make_child<DamageComponent>();
        global_meter->set_name("GlobalDamage");
        make_child<EnemyStatusManager>();
    }

    engine::Node2D* get_level_node() override { return this; }
    bool is_game_over() const override { return game_over; }
    bool is_hard_mode() const override { return hard; }
    bool is_artifact_level() const override { return artifact; }
    bool is_any_endless_mode() const override { return endless; }
    double get_base_health_multiplier(int) const override { return health_multiplier; }
    double get_boss_health_multiplier(int) const override { return boss_multiplier; }
    DamageComponent* get_global_damage_component() override { return global_meter; }
    void register_defeated_enemy(Enemy& enemy, bool) override;
    void core_enter_with_enemy(Enemy& enemy) override;
    bool is_marked_enemy(const Enemy& enemy) const override;
    double get_core_bonus_damage_multiplier() const override { return core_bonus; }
    void boss_health_bar_appear(Enemy&) override { ++boss_bar_calls; }
    void shake_camera(engine::Vec2, float) override { ++camera_shakes; }
    double get_gem_stash_value() const override { return gems; }
    void drop_gems(int count, engine::Vec2 position) override { gem_drops.push_back({count, position}); }
};

/// A bare damageable object with a health component and a damage meter of its own.
class Dummy : public engine::Node2D, public Damageable, public DamageDealer {
public:
    HealthComponent* health = nullptr;
    DamageComponent* meter = nullptr;
    explicit Dummy(double max_health = 100.0) {
        health = make_child<HealthComponent>();
        health->max_health = max_health;
        meter = make_child<DamageComponent>();
    }
    HealthComponent* get_health_component() const override { return health; }
    DamageComponent* get_damage_component() const override { return meter; }
};

/// A tower that records its charges and defeats.
class TestTower : public engine::Node2D, public TowerInterface, public DamageDealer {
public:
    bool arrow = true;
    std::vector<double> charges;
    std::vector<engine::ObjectId> defeated;
    DamageComponent* meter = nullptr;
    CollisionCheck::BodyId body = CollisionCheck::NULL_BODY;
    TestTower() { meter = make_child<DamageComponent>(); }
    ~TestTower() override {
        if (LevelWorld* world = world_.get()) world->collision().remove_body(body);
    }
    /// Puts a collider on the "Tower" layer of its level's world at `at` (once in the level).
    void place(engine::Vec2 at) {
        set_position(at);
        world_ = engine::Handle<LevelWorld>(LevelWorld::of(this));
        if (LevelWorld* world = world_.get()) body = world->collision().add_circle(get_instance_id(), at, 20.0f, "Tower");
    }
    bool is_arrow_tower() const override { return arrow; }
    void charge(double seconds, bool) override { charges.push_back(seconds); }
    void register_defeated_enemy(Enemy& enemy) override { defeated.push_back(enemy.get_instance_id()); }
    DamageComponent* get_damage_component() const override { return meter; }

private:
    engine::Handle<LevelWorld> world_;
};

/// A tree with an active test level and a context of its own where nothing is bought.
class CombatTest : public ::testing::Test {
protected:
    std::unique_ptr<engine::SceneTree> tree;
    std::unique_ptr<test_support::UpgradeContext> context;
    TestLevel* level = nullptr;
    /// The context's upgrade source; edits are read at once.
    UpgradeTable* upgrades = nullptr;

    void SetUp() override;
    void TearDown() override;
    /// The level's shape-query world.
    CollisionCheck& shapes() { return level->world().collision(); }
    template <class T, class... A>
    T* add(A&&... args) {
        return level->make_child<T>(std::forward<A>(args)...);
    }
    void ticks(int n) { tree->run_ticks(n); }
    /// Target for test listeners that capture locals: freed before the level
    /// goes, so the removals of the teardown never reach them.
    engine::Node* watch() { return watcher_.get(); }
    std::unique_ptr<engine::Node> watcher_ = std::make_unique<engine::Node>();
    /// A spawn point with one path; the first call makes it.
    TestSpawnPoint* spawn_point(std::vector<engine::Vec2> path = {{0, 0}, {1000, 0}});
    /// An enemy of `type` released from the spawn point; `before` may set fields first.
    Enemy* spawn(Enemies::Types type, std::function<void(Enemy&)> before = {});
    /// A grunt that stands still (for status and damage tests).
    Enemy* standing_grunt(double health = 100);
    TestSpawnPoint* spawn_point_ = nullptr;
};
