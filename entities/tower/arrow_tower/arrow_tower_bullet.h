#pragma once
// ArrowTowerBullet: one homing arrow of an arrow tower's volley. It rolls its
// hit at launch, tells the target how much is on its way (incoming_damage,
// so later volleys skip an enemy already doomed), springs after the target
// while it walks, and on arrival poisons, hits and may drop a gem. It lives
// under its tower: an arrow that goes before it lands takes its prediction
// back. Drawn from shapes: a shaft with a head, tinted for poison or fire,
// twice as large for heavy arrows.

#include <memory>

#include "effects/homing_flight.h"
#include "engine/core/object.h"
#include "engine/math/color.h"
#include "engine/math/vec2.h"
#include "engine/scene/node2d.h"
#include "entities/tower/damage_roll.h"

class DamageEntity;
class Enemy;
class Tower;
namespace engine {
class Canvas;
}

class ArrowTowerBullet : public engine::Node2D {
    ENGINE_CLASS_WITH_PROPERTIES(ArrowTowerBullet, engine::Node2D)

public:
    using Scene = engine::PackedScene<ArrowTowerBullet>;

    static constexpr double POSITION_STIFFNESS = 140.0;
    static constexpr double POSITION_DAMPING = 15.0;
    static constexpr double SCALE_STIFFNESS = 200.0;
    static constexpr double SCALE_DAMPING = 15.0;
    /// How far past the target the arrow aims, so it flies through rather than stopping short.
    static constexpr float AIM_BEYOND = 25.0f;
    /// Seconds of walking the arrow leads its target by.
    static constexpr double LEAD_SECONDS = 0.15;
    /// Catch radius at normal speed, and what each step of time scale adds to it.
    static constexpr float CATCH_RADIUS = 50.0f;
    static constexpr float CATCH_RADIUS_PER_TIME_SCALE = 25.0f;
    /// Above this time scale every arrow lands on its next step.
    static constexpr double INSTANT_TIME_SCALE = 10.0;
    /// Length of the drawn arrow before heavy doubling.
    static constexpr float LENGTH = 26.0f;

    ArrowTowerBullet();
    ~ArrowTowerBullet() override;

    /// The tower that fired it (exposed by name as "shooter_node", its id).
    engine::Handle<Tower> shooter_node;
    engine::Handle<Enemy> target_node;
    /// The target's last known world position.
    engine::Vec2 target_node_position;
    DamageRoll damage;
    /// Share of the rolled damage the arrow loses (0 for a volley's first arrow).
    double damage_reduction = 0.0;
    /// Radians added to the direction reported with the hit.
    float damage_direction_offset_rotation = 0.0f;
    int poison_amount = 0;
    /// The predicted hit, kept so the prediction can be taken back.
    std::shared_ptr<DamageEntity> preview_damage_entity;
    bool is_poison_tower = false;

    /// Launches the arrow at `enemy`; called once, right after it is made.
    void shoot_at(Enemy& enemy);
    /// The gem shot: with GEM_SHOT's chance one gem drops at `position`, sliding along `direction`.
    void roll_gem_drop(engine::Vec2 position, engine::Vec2 direction);

    /// The drawing tint: poison, else the fire enchant's colour, else white.
    engine::Color get_tint() const { return tint_; }
    /// Heavy arrows are drawn twice as large.
    bool is_heavy() const { return heavy_; }
    bool has_landed() const { return landed_; }
    /// The damage the target was told to expect (0 before launch).
    double get_predicted_damage() const;

protected:
    void _ready() override;
    void _exit_tree() override;
    void _physics_process(double delta) override;
    void _draw(engine::Canvas& canvas) override;

private:
    void hit();
    /// Takes the arrow's prediction back from its target (once).
    void withdraw_prediction();
    engine::Vec2 aim_point() const;

    HomingFlight flight_;
    engine::Vec2 shooter_position_;
    engine::Color tint_{1, 1, 1, 1};
    bool heavy_ = false;
    bool launched_ = false;
    bool landed_ = false;
    bool prediction_withdrawn_ = false;
};
