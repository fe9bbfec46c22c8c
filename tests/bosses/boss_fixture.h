/*
 * Gives boss tests a level that also answers the BossLevelServices calls, and a fixture that
 * builds that level and spawns bosses in it. What a boss reports is recorded in public fields, and
 * what it asks for is read from fields a test can set first. BossTest supplies the level through
 * make_level(), and its other helpers rely on that type.
 */
#pragma once
// The effects test level with the services the multi-part bosses use: a
// spawn registry, the boss bar's pool, spawn points and the level id.

#include <string>

#include "combat_effects/effects_fixture.h"
#include "entities/enemy/boss_level_services.h"
#include "entities/enemy/centipede_boss.h"
#include "entities/enemy/slime_boss.h"
#include "entities/enemy/twin_boss.h"

namespace boss_test {

class BossLevel : public effects_test::Level, public BossLevelServices {
public:
    // Ids, not pointers, so an entry can outlive the enemy it names.
    std::vector<engine::ObjectId> registered;
    engine::Handle<HealthComponent> boss_pool;
    std::vector<engine::Node*> spawn_point_nodes;
    std::string level_id = "LEVEL_1";
    bool queue_empty = true;

    void register_spawned_enemy(Enemy& enemy) override { registered.push_back(enemy.get_instance_id()); }
    bool is_spawn_queue_empty() const override { return queue_empty; }
    std::vector<Enemy*> get_active_enemies() const override {
        std::vector<Enemy*> out;
        // Outside a tree there are no groups to search, so the result is empty.
        if (!get_tree()) return out;
        for (engine::Node* n : get_tree()->get_nodes_in_group("enemies"))
            if (auto* e = dynamic_cast<Enemy*>(n)) out.push_back(e);
        return out;
    }
    void set_boss_health_component(HealthComponent& pool) override { boss_pool = engine::Handle<HealthComponent>(&pool); }
    std::vector<engine::Node*> get_spawn_points() const override { return spawn_point_nodes; }
    std::string_view get_level_id() const override { return level_id; }
};

class BossTest : public effects_test::EffectsTest {
protected:
    // The unchecked cast holds only while make_level() returns a BossLevel; an override in a
    // derived fixture must keep to that.
    BossLevel* boss_level() const { return static_cast<BossLevel*>(level); }
    std::unique_ptr<effects_test::Level> make_level() override { return std::make_unique<BossLevel>(); }
    void SetUp() override {
        SlimeBoss::register_kind();
        TwinBoss::register_kind();
        CentipedeBoss::register_kind();
        // The boss kinds are registered before the base set-up, and spawn_point_nodes is filled
        // after it, once level and spawn are there to use.
        EffectsTest::SetUp();
        boss_level()->spawn_point_nodes.push_back(spawn);
    }
    template <class T>
    T* boss(Enemies::Types type, std::function<void(T&)> before = {}) {
        // T must match the type passed, as the cast is unchecked. An empty before is skipped,
        // because calling an empty std::function throws.
        return static_cast<T*>(make(type, [&](Enemy& e) {
            if (before) before(static_cast<T&>(e));
        }));
    }
    /// Live enemies of the level of a kind (dying ones included).
    template <class T>
    std::vector<T*> alive() const {
        // Looks only at the level's direct children, unlike the group search in
        // get_active_enemies(), and leaves out enemies marked is_dead or queued for deletion.
        std::vector<T*> out;
        for (const auto& child : level->children())
            if (auto* e = dynamic_cast<T*>(child.get()); e && !e->is_queued_for_deletion() && !e->is_dead) out.push_back(e);
        return out;
    }
    // Damage is taken from the health at the time of the call, so it exceeds what is left however
    // large the pool is.
    static void kill(Enemy* e) { hit(e, e->health_component->get_health() + 1000); }
};

} // namespace boss_test
