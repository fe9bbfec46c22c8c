/*
 * Builds a small running level for each test and gives it short helpers to place enemies, apply
 * statuses and hits, and advance time. Level stands in for the game's level: it answers what
 * gameplay code asks and records what it is told. EffectsTest owns the tree, and the level and
 * enemies hang below it, so the raw pointers handed out last only as long as those nodes do.
 * Applied hits reach the log through a static signal of HealthComponent.
 */
#pragma once
// A small level for the status effect, pool and boss tests: a seeded
// generator, a spawn point with straight paths, the status and pool managers,
// and a log of every applied hit.

#include <functional>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/task.h"
#include "engine/scene/node2d.h"
#include "engine/scene/scene_tree.h"
#include "entities/enemy/enemies.h"
#include "entities/enemy/enemy.h"
#include "entities/pool/pool_manager.h"
#include "gameplay/damage/damage_component.h"
#include "gameplay/damage/damage_dealer.h"
#include "gameplay/damage/damage_entity.h"
#include "gameplay/damage/damage_options.h"
#include "gameplay/health/health_component.h"
#include "gameplay/level/level_interface.h"
#include "gameplay/level/level_world.h"
#include "gameplay/status/status.h"
#include "gameplay/status/status_entity.h"
#include "gameplay/status/status_options.h"
#include "gameplay/status_effects/burning_status.h"
#include "gameplay/status_effects/enemy_status_manager.h"
#include "gameplay/status_effects/poison_status.h"
#include "gameplay/status_effects/shock_status.h"
#include "support/level_teardown.h"
#include "support/spawn_point_paths.h"
#include "support/upgrade_context.h"
#include "utilities/collision_check.h"

namespace effects_test {

using SpawnPoint = ::SpawnPoint;

/// A source with a meter of its own (a tower stand-in).
class Source : public engine::Node2D, public DamageDealer {
public:
    DamageComponent* meter = nullptr;
    // The meter is a child of the source and goes with it when the source is freed.
    Source() { meter = make_child<DamageComponent>(); }
    DamageComponent* get_damage_component() const override { return meter; }
};

class Level : public engine::Node2D, public LevelInterface {
public:
    // A fixed seed makes the level's random rolls repeat from run to run.
    static constexpr uint64_t SEED = 2024;
    std::vector<engine::ObjectId> defeats;
    // Filled together with defeats, so the same index in both lists describes the same defeat.
    std::vector<bool> defeat_rewards;
    std::vector<std::pair<int, engine::Vec2>> gem_drops;
    std::vector<engine::ObjectId> core_entries;
    std::vector<engine::Node*> spawn_points;
    int boss_bar_calls = 0;
    int camera_shakes = 0;
    bool game_over = false;
    // No enemy counts as marked until a test stores its instance id here.
    engine::ObjectId marked = engine::INVALID_OBJECT_ID;
    std::function<void(Enemy&)> on_register_spawned;

    // Node2D is listed first among the bases, so the node part of this object already exists when
    // LevelInterface receives the reference to it.
    Level() : LevelInterface(*this, SEED) {
        make_child<EnemyStatusManager>();
        make_child<PoolManager>();
    }
    engine::Node2D* get_level_node() override { return this; }
    bool is_game_over() const override { return game_over; }
    void register_defeated_enemy(Enemy& enemy, bool get_rewards) override {
        defeats.push_back(enemy.get_instance_id());
        defeat_rewards.push_back(get_rewards);
    }
    void core_enter_with_enemy(Enemy& enemy) override {
        core_entries.push_back(enemy.get_instance_id());
        // The enemy is marked dead before it is destroyed, so code that runs during destroy()
        // already sees it as dead.
        enemy.is_dead = true;
        enemy.destroy();
    }
    bool is_marked_enemy(const Enemy& enemy) const override { return enemy.get_instance_id() == marked; }
    void untarget_marked_enemy() override { marked = engine::INVALID_OBJECT_ID; }
    void boss_health_bar_appear(Enemy&) override { ++boss_bar_calls; }
    void shake_camera(engine::Vec2, float) override { ++camera_shakes; }
    void drop_gems(int count, engine::Vec2 position) override { gem_drops.push_back({count, position}); }
};

/// A tree with an active level, the three effect kinds registered and a context of its own where nothing is bought.
class EffectsTest : public ::testing::Test {
protected:
    std::unique_ptr<engine::SceneTree> tree;
    Level* level = nullptr;
    SpawnPoint* spawn = nullptr;
    std::unique_ptr<test_support::UpgradeContext> context;
    /// The context's upgrade source; edits are read at once.
    UpgradeTable* upgrades = nullptr;
    /// Every applied hit of the level, in order.
    std::vector<std::shared_ptr<DamageEntity>> hits;

    // The order matters: the context needs the tree, and the signal connection at the end needs
    // the level. The googletest framework makes a new fixture for each test, so the hit log starts
    // empty.
    void SetUp() override {
        BurningStatus::register_kind();
        PoisonStatus::register_kind();
        ShockStatus::register_kind();
        tree = std::make_unique<engine::SceneTree>();
        context = std::make_unique<test_support::UpgradeContext>(*tree);
        upgrades = &context->table();
        level = static_cast<Level*>(tree->get_root()->add_child(make_level()));
        spawn = level->make_child<SpawnPoint>();
        test_support::add_path(*spawn, {{0, 0}, {4000, 0}});
        // The signal is static and not tied to one enemy, so hits on every target arrive in the
        // same log; hits_of sorts them out.
        HealthComponent::static_signals.receive_damage.connect(
            [this](const std::shared_ptr<DamageEntity>& hit) { hits.push_back(hit); }, level);
    }
    // Called from SetUp and not from a constructor, so a derived fixture can override it to supply
    // its own level.
    virtual std::unique_ptr<Level> make_level() { return std::make_unique<Level>(); }
    void TearDown() override {
        // The context was built on the tree and is released while the tree still exists.
        context.reset();
        test_support::end_level(tree);
    }

    void ticks(int n) { tree->run_ticks(n); }
    /// The level's shape-query world.
    CollisionCheck& shapes() { return level->world().collision(); }
    /// The level's pool registry.
    PoolManager* pools() { return level->world().pools(); }
    // Converts at 60 ticks per second and rounds to the nearest tick: 0.5 gives 30 and 2.01 gives
    // 121, one tick past two full seconds.
    void seconds(double s) { ticks(static_cast<int>(s * 60.0 + 0.5)); }

    /// An enemy of `type` placed by the level; `before` may set fields first.
    Enemy* make(Enemies::Types type, std::function<void(Enemy&)> before = {}) {
        // The spawn point and the changes made by before are in place when the enemy joins the
        // level, so setup done on entering the tree sees them. The level owns the enemy afterwards
        // and the caller gets a plain pointer.
        auto enemy = Enemies::instantiate(type);
        enemy->spawn_point = spawn;
        if (before) before(*enemy);
        return static_cast<Enemy*>(level->add_child(std::move(enemy)));
    }
    /// A grunt standing at `at` with `health`.
    Enemy* grunt(engine::Vec2 at = {}, int health = 100000) {
        // An inactive enemy stays where it is put, which keeps distances in the tests exact. The
        // high default health lets it outlive long burns; a test about death passes a small value.
        Enemy* e = make(Enemies::Types::GRUNT, [&](Enemy& g) {
            g.active = false;
            g.wave_prop_overrides.set("max_health", health);
            g.set_position(at);
        });
        // Its hit area follows it only when it walks; put the area where it stands.
        shapes().set_position(e->get_area(), at);
        return e;
    }

    static std::shared_ptr<StatusEntity> status(Status::Type type, engine::Node* target, double value,
                                                engine::Node* source = nullptr, engine::VariantMap metadata = {},
                                                double duration = 0.0) {
        StatusOptions o;
        o.status_type = type;
        o.target = engine::Handle<engine::Node>(target);
        o.source = engine::Handle<engine::Node>(source);
        o.effect_value = value;
        o.metadata = std::move(metadata);
        o.duration = duration;
        auto s = StatusEntity::create(o);
        Status::apply_status(s);
        // The entity is returned even when the target merged it into an older one. In that case
        // the older entity holds the combined value and ticks, so tests keep the result of their
        // first call.
        return s;
    }
    static std::shared_ptr<DamageEntity> hit(engine::Node* target, double damage,
                                             Damage::DamageType type = Damage::DamageType::DIRECT, int crit = 0,
                                             engine::Node* source = nullptr) {
        DamageOptions o;
        o.target = engine::Handle<engine::Node>(target);
        o.source = engine::Handle<engine::Node>(source);
        o.damage = damage;
        o.damage_type = type;
        DamageNumberProps props;
        // The crit level travels in the damage number properties, and effects that react to crits
        // get it from there too.
        props.crit_level = crit;
        o.damage_number_props = props;
        auto e = DamageEntity::create(o);
        Damage::apply_damage(e);
        return e;
    }
    /// The applied hits of `type` on `target`.
    std::vector<std::shared_ptr<DamageEntity>> hits_of(Damage::DamageType type, const engine::Node* target = nullptr) const {
        // Hits come back in the order they were applied. With no target given, those on all
        // targets are included.
        std::vector<std::shared_ptr<DamageEntity>> out;
        for (const auto& h : hits)
            if (h->damage_type == type && (!target || h->target.refers_to(target))) out.push_back(h);
        return out;
    }
    template <class T>
    static T* effect(Enemy* enemy, Status::Type type) {
        // Gives null when the enemy has no effect of that type or when it is of another class than
        // T. Callers that use the result directly rely on the status having just been applied.
        return dynamic_cast<T*>(enemy->status_component->get_status_effect(type));
    }
};

} // namespace effects_test
