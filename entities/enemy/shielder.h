/*
 * Holds the state of the shield cycle: who is in range, which statuses were handed out, one
 * countdown shared by both phases, and the speed being approached. _physics_process advances it,
 * and raise_shield and lower_shield flip the phase and restart the countdown.
 */
#pragma once
// The shielder: walks with the group around it and, on a fixed cycle, shields
// every enemy inside its shield area (itself included), then lowers it.

#include <map>
#include <memory>
#include <vector>

#include "entities/enemy/enemy.h"

class Shielder : public Enemy {
    ENGINE_CLASS(Shielder, Enemy)

public:
    using Scene = engine::PackedScene<Shielder>;
    static constexpr double SHIELDER_MAX_MOVEMENT_VELOCITY = 150.0;
    static constexpr double BASE_MOVEMENT_VELOCITY = 40.0;
    static constexpr float SHIELD_RADIUS = 96.0f;
    static constexpr double SHIELD_DELAY = 0.15;

    void build_scene() override;
    void configure() override;
    void register_defeat(bool get_rewards = true) override;
    void destroy() override;

    // Who was inside at the last scan, keyed by instance id so that an entry can still be removed
    // once its enemy is gone.
    std::map<engine::ObjectId, engine::Handle<Enemy>> close_enemies;
    std::vector<std::shared_ptr<StatusEntity>> active_shields;
    bool shield_active = false;
    double shield_duration = 3.0;
    double shield_cooldown = 3.0;
    double target_velocity = BASE_MOVEMENT_VELOCITY;
    // Change of speed per second, as a fixed rate.
    double lerp_speed = 22.0;
    engine::Node2D* shield_sprite = nullptr;

    /// Seconds until the shield timer runs out next.
    double get_shield_timer_left() const { return shield_timer_left_; }
    void raise_shield();
    void lower_shield();

protected:
    void _physics_process(double delta) override;
    void on_status_applied(const std::shared_ptr<StatusEntity>& status) override;

private:
    void restart_shield_timer(double seconds);
    void on_area_entered(Enemy& enemy);
    void on_area_exited(engine::ObjectId id);
    void update_close_enemies();
    void recompute_target_velocity();
    void shield_enemy(Enemy& enemy);
    void remove_shields_of(engine::ObjectId enemy_id);
    void remove_all_shields();
    engine::Task<> shield_after_delay();

    double shield_timer_left_ = 0.0;
    class Spring* shield_spring_ = nullptr;
    // Length of the current phase; the countdown runs only while this is above 0.
    double shield_timer_wait_ = 0.0;
    std::vector<engine::ObjectId> seen_scratch_;
};
