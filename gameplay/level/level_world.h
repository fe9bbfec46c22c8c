#pragma once
// Everything one level owns beside its nodes: the shape-query world, the
// seeded generator, the pool registry, where the gem wallet and the
// flying-gem pool are, the explosion hooks and the per-level records (tower
// charge times, kept explosive chances, the enemies' shared parent
// transform). The level owns it (LevelInterface); two levels side by side (a
// map preview beside a running level) each have their own, and a level made
// again starts from nothing.
//
// Entities find it through the tree when they enter (LevelWorld::of) and
// keep a Handle<LevelWorld>, which reads null once the level is gone.

#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/object.h"
#include "engine/math/transform2d.h"
#include "engine/math/vec2.h"
#include "engine/random/rng.h"
#include "utilities/collision_check.h"

namespace engine {
class Node;
}
class LevelInterface;
class PoolManager;

class LevelWorld : public engine::Object {
public:
    /// Throws one fireball from `start` to `target` (both in the level's coordinates); towers install it.
    using FireballSpawner =
        std::function<void(engine::Vec2 start, engine::Vec2 target, double burn_damage, double explosion_damage)>;
    /// Makes a slow zone at a world point; the pools install it.
    using SlowZoneMaker = std::function<void(engine::Vec2 world_position)>;

    /// Enemies walk in world coordinates under one parent; its inverse global
    /// transform is worked out once per physics step and shared.
    struct ParentFrame {
        engine::ObjectId parent = engine::INVALID_OBJECT_ID;
        uint64_t frame = ~uint64_t(0);
        engine::Transform2D to_parent;
        /// The level sits at the origin unturned and unscaled: world points are the parent's.
        bool identity = false;
    };

    /// One segment of a walked path as the walk uses it (32 bytes: every enemy
    /// walking its own lane has a table of its own).
    struct PathSegment {
        engine::Vec2 from;
        engine::Vec2 delta;  ///< to the segment's end
        float length = 0.0f;    ///< |delta| as the path measures it
        std::int8_t turn_x = 0, turn_y = 0;  ///< the unit direction, each component rounded to a whole number
        bool cardinal = false;  ///< the turn lies along an axis
        double inverse_length = 0.0;  ///< 1 / length (0 for a segment of no length)

        engine::Vec2 turn() const { return {float(turn_x), float(turn_y)}; }
    };
    static_assert(sizeof(PathSegment) == 32);
    using PathSegments = std::vector<PathSegment>;

    /// The segment table of a path (a polyline's points), worked out once.
    static std::shared_ptr<const PathSegments> make_path_segments(const std::vector<engine::Vec2>& points);

    LevelWorld(LevelInterface& level, uint64_t seed);
    ~LevelWorld() override;

    /// The world of the level `node` is in (`node` itself included), or null outside a level.
    static LevelWorld* of(const engine::Node* node);

    /// The level that owns this world (it outlives the world).
    LevelInterface& level() const { return level_; }
    CollisionCheck& collision() { return collision_; }
    const CollisionCheck& collision() const { return collision_; }
    /// The level's seeded generator: a seed replays the same fight.
    engine::Rng& rng() { return rng_; }

    /// The level's pool registry, or null before one entered the level.
    PoolManager* pools() const;
    void set_pools(PoolManager* pools);

    /// The level's gem wallet and its flying-gem pool, by id (invalid until they enter the level).
    /// They register themselves when they enter; gem drops and towers find them here.
    engine::ObjectId gem_stash_id() const { return gem_stash_; }
    void set_gem_stash_id(engine::ObjectId id) { gem_stash_ = id; }
    engine::ObjectId gem_pool_id() const { return gem_pool_; }
    void set_gem_pool_id(engine::ObjectId id) { gem_pool_ = id; }

    const FireballSpawner& fireball_spawner() const { return fireball_spawner_; }
    void set_fireball_spawner(FireballSpawner spawner) { fireball_spawner_ = std::move(spawner); }
    const SlowZoneMaker& slow_zone_maker() const { return slow_zone_maker_; }
    void set_slow_zone_maker(SlowZoneMaker maker) { slow_zone_maker_ = std::move(maker); }

    /// Game time in ms of each tower's last explosion charge, by tower id.
    std::unordered_map<engine::ObjectId, double>& charge_times() { return charge_times_; }
    const std::unordered_map<engine::ObjectId, double>& charge_times() const { return charge_times_; }
    /// Explosive chances kept per enemy kind (absent: none kept yet).
    std::unordered_map<int, double>& kept_explosive_chances() { return kept_explosive_chances_; }
    const std::unordered_map<int, double>& kept_explosive_chances() const { return kept_explosive_chances_; }
    ParentFrame& parent_frame() { return parent_frame_; }
    const ParentFrame& parent_frame() const { return parent_frame_; }
    /// The segment table of `points`, shared by everyone walking the same path in this level
    /// (one table in the cache, not one per enemy).
    std::shared_ptr<const PathSegments> path_segments(const std::vector<engine::Vec2>& points);

private:
    LevelInterface& level_;
    CollisionCheck collision_;
    engine::Rng rng_;
    engine::ObjectId pools_ = engine::INVALID_OBJECT_ID;
    engine::ObjectId gem_stash_ = engine::INVALID_OBJECT_ID;
    engine::ObjectId gem_pool_ = engine::INVALID_OBJECT_ID;
    FireballSpawner fireball_spawner_;
    SlowZoneMaker slow_zone_maker_;
    std::unordered_map<engine::ObjectId, double> charge_times_;
    std::unordered_map<int, double> kept_explosive_chances_;
    ParentFrame parent_frame_;
    struct KnownPath {
        std::vector<engine::Vec2> points;
        std::weak_ptr<const PathSegments> segments;
    };
    std::vector<KnownPath> known_paths_;
};
