#pragma once
// FireTowerBall: a travelling fireball, launched by a light-enchanted fire
// tower down one of its four lanes, or by an explosion without any tower. It
// burns each enemy it touches once, and explodes at the end of its run, or
// earlier when its lane ahead is empty and a dead enemy lies near. It needs no
// tower after launch: with its tower gone it burns without announcing.
// Drawn by our own code: the "fireball" animation, 30 frames, looping from 22.

#include <set>
#include <string>

#include "engine/core/object.h"
#include "engine/math/vec2.h"
#include "engine/scene/node2d.h"
#include "utilities/collision_check.h"

class Enemy;
class FireTower;
class LevelWorld;
namespace engine {
class Canvas;
}

class FireTowerBall : public engine::Node2D {
    ENGINE_CLASS(FireTowerBall, engine::Node2D)

public:
    using Scene = engine::PackedScene<FireTowerBall>;

    /// Units per second.
    static constexpr double SPEED = 300.0;
    static constexpr double RAYCAST_COOLDOWN_MS = 150.0;
    static constexpr double INITIAL_RAYCAST_COOLDOWN_MS = 300.0;
    /// Radius of the area that burns what it touches.
    static constexpr float HIT_RADIUS = 40.0f;
    /// The lane probed ahead: one cell wide, starting this far in front.
    static constexpr float LANE_WIDTH = 128.0f;
    static constexpr float LANE_START = 25.0f;
    /// Radius around the ball in which a dead enemy sets it off once the lane is empty.
    static constexpr float DEAD_ENEMY_RADIUS = 100.0f;
    /// It explodes this close to its target point.
    static constexpr float ARRIVAL_DISTANCE = 10.0f;
    static constexpr int EXPLOSION_RADIUS = 100;
    /// The animation: frames, frames per second, and the frame each repeat starts from.
    static constexpr int ANIMATION_FRAMES = 30;
    static constexpr double ANIMATION_FPS = 30.0;
    static constexpr int ANIMATION_LOOP_FROM = 22;

    /// Makes every explosion that throws a fireball throw this one (at program start).
    static void install_as_fireball_spawner();
    /// A ball in `world`'s level from `start` to `target` (level coordinates), without a tower.
    static FireTowerBall* spawn(LevelWorld& world, engine::Vec2 start, engine::Vec2 target, double burn_damage,
                                double explosion_damage);

    FireTowerBall();
    ~FireTowerBall() override;

    /// The launching tower, or none.
    engine::Handle<FireTower> tower;
    /// The end of its run, in its parent's coordinates.
    engine::Vec2 target_position;
    double burn_damage = 0.0;
    double explosion_damage = 0.0;
    /// Enemies already burned, by id.
    std::set<engine::ObjectId> burned_enemies;
    /// Units per second, in its parent's coordinates.
    engine::Vec2 velocity;

    /// The animation playing ("fireball") and its frame.
    const std::string& get_animation() const { return animation_; }
    int get_frame() const { return frame_; }
    bool has_exploded() const { return exploded_; }
    CollisionCheck::BodyId get_hit_area() const { return hit_area_; }

protected:
    void _ready() override;
    void _exit_tree() override;
    void _physics_process(double delta) override;
    void _process(double delta) override;
    void _draw(engine::Canvas& canvas) override;

private:
    void burn(Enemy& enemy);
    /// True when the lane ahead is empty and a dead enemy lies near.
    bool lane_is_spent(engine::Vec2 at, engine::Vec2 travel, float distance) const;
    void explode();
    void remove_hit_area();

    engine::Handle<LevelWorld> world_;
    CollisionCheck::BodyId hit_area_ = CollisionCheck::NULL_BODY;
    double raycast_cooldown_ms_ = INITIAL_RAYCAST_COOLDOWN_MS;
    std::string animation_ = "fireball";
    int frame_ = 0;
    double frame_time_ = 0.0;
    bool exploded_ = false;
};
