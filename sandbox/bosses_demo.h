#pragma once
// Developer scene: the three multi-part bosses walk their lanes under the
// fire of a stand-in gunner, with a burn, a poison, a slow zone and damage
// numbers. A level of its own: seeded, so a run of the same length always
// looks the same.

#include <string_view>
#include <vector>

#include "engine/math/vec2.h"
#include "engine/scene/node2d.h"
#include "entities/enemy/boss_level_services.h"
#include "gameplay/level/level_interface.h"

class DamageNumberManager;

class BossesDemo : public engine::Node2D, public LevelInterface, public BossLevelServices {
    ENGINE_CLASS(BossesDemo, engine::Node2D)

public:
    static constexpr engine::Vec2 DESIGN_SIZE{1280, 720};
    static constexpr uint64_t SEED = 7;
    /// Seconds between the gunner's volleys.
    static constexpr double VOLLEY_SECONDS = 0.3;

    BossesDemo();
    ~BossesDemo() override;

    /// Lanes, from top to bottom: slime, twin, centipede.
    static std::vector<std::vector<engine::Vec2>> lanes();

    // LevelInterface
    engine::Node2D* get_level_node() override { return this; }
    void register_defeated_enemy(Enemy& enemy, bool get_rewards) override;
    void core_enter_with_enemy(Enemy& enemy) override;

    // BossLevelServices
    void register_spawned_enemy(Enemy& enemy) override;
    bool is_spawn_queue_empty() const override { return true; }
    std::vector<Enemy*> get_active_enemies() const override;
    void set_boss_health_component(HealthComponent&) override {}
    std::vector<engine::Node*> get_spawn_points() const override { return spawn_points_; }
    std::string_view get_level_id() const override { return "SANDBOX"; }

    DamageNumberManager* get_damage_numbers() const { return damage_numbers_; }
    int volleys_fired() const { return volleys_; }

    void _draw(engine::Canvas& canvas) override;

protected:
    void _enter_tree() override;
    void _exit_tree() override;
    void _physics_process(double delta) override;

private:
    void spawn_bosses();
    void fire_volley();

    std::vector<engine::Node*> spawn_points_;
    engine::Node2D* gunner_ = nullptr;
    DamageNumberManager* damage_numbers_ = nullptr;
    double volley_left_ = VOLLEY_SECONDS;
    int volleys_ = 0;
    bool started_ = false;
};
