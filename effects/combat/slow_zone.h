#pragma once
// A slowing puddle on the ground, left by dying enemies and explosions. It
// registers a pool with the level's PoolManager, hands it the enemies that
// walk in and out (its area's enter and exit events: each enemy once, however
// many stand inside), lives its duration, shrinks away for 0.5 s and goes.

#include <memory>
#include <set>
#include <vector>

#include "engine/math/vec2.h"
#include "engine/scene/node2d.h"
#include "entities/pool/pool_manager.h"
#include "gameplay/level/level_world.h"
#include "utilities/collision_check.h"

class SlowZone : public engine::Node2D {
    ENGINE_CLASS(SlowZone, engine::Node2D)

public:
    static inline double BASE_SLOW_AMOUNT = 0.35;
    /// Radius of the query that finds a zone to extend instead of making one.
    static constexpr float MERGE_QUERY_RADIUS = 30.0f;
    static constexpr double SHRINK_SECONDS = 0.5;
    static constexpr double SPRING_STIFFNESS = 170.0;
    static constexpr double SPRING_DAMPING = 25.0;

    /// A zone at a world point of `world`'s level, or the live zone already there, extended to a full duration.
    static SlowZone* create(LevelWorld& world, engine::Vec2 pos);
    /// Makes explosions and slowed deaths in `world` leave zones through create().
    static void install_as_zone_maker(LevelWorld& world);

    SlowZone();
    ~SlowZone() override;

    float radius = 48.0f;
    double duration = 5.0;
    /// False once the zone has begun to disappear.
    bool active = true;
    std::shared_ptr<PoolManager::Pool> pool;

    /// Restarts the life with `seconds` from now.
    void extend_duration(double seconds);
    void disappear();
    void destroy();

    double get_time_left() const { return time_left_; }
    double get_visual_scale() const { return scale_; }
    const std::vector<engine::Vec2>& get_outline() const { return outline_; }
    /// Enemies inside the zone now, by id.
    const std::set<engine::ObjectId>& get_enemies_inside() const { return inside_; }

protected:
    void _enter_tree() override;
    void _exit_tree() override;
    void _physics_process(double delta) override;
    void _draw(engine::Canvas& canvas) override;

private:
    void detect_enemies();

    void remove_body();

    std::vector<engine::Vec2> outline_;
    engine::Handle<LevelWorld> world_;
    CollisionCheck::BodyId body_ = CollisionCheck::NULL_BODY;
    std::set<engine::ObjectId> inside_;
    double time_left_ = 0.0;
    double shrink_left_ = 0.0;
    double scale_ = 0.0;
    double scale_velocity_ = 0.0;
    double scale_target_ = 1.0;
    bool set_up_ = false;
};
