#pragma once
// The leaper: follows paths with jump points and leaps from each jump cell
// to the next point of its path at three times its walking speed.

#include "entities/enemy/enemy.h"

class Leaper : public Enemy {
    ENGINE_CLASS(Leaper, Enemy)

public:
    using Scene = engine::PackedScene<Leaper>;
    /// One map cell.
    static constexpr double JUMP_DISTANCE = 128.0;
    static constexpr double REWIND_LOCK_MS = 1250.0;
    /// Without the settings service (tests), whether leaps cast a shadow; with it, its shadows preference decides.
    static inline bool shadows_enabled = true;

    void build_scene() override;
    void configure() override;
    void rewind(bool silent = false) override;

    bool jumping = false;
    engine::Vec2 jump_start_pos;
    double jump_progress = 0.0;
    double jump_x_direction = 1.0;
    double last_jump_landing_time = -INF;
    double default_base_movement_velocity_multiplier = 1.0;
    int jump_tile_distance = 2;
    float shadow_size = 24.0f;

    engine::Node2D* jump_transform_container = nullptr;
    engine::Node2D* jump_squash_container = nullptr;
    /// The jump shadow; null with shadows off.
    engine::Node2D* jump_shadow = nullptr;

protected:
    void _physics_process(double delta) override;
    /// The walking speed the kind sets before the base configuration.
    double kind_velocity_ = 90.0;

private:
    void on_passed_world_coords(engine::Vec2 point, int segment_index);
    void take_off(int segment_index, engine::Vec2 point);
    void land();
    double game_ms() const;

    class Spring* squash_spring_ = nullptr;
};
