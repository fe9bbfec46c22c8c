#pragma once
// Shape queries by named layer: circles, boxes and rays against the bodies
// game objects register (an enemy's hit area, a tower's collider, a wall).
// Every body names its owner object; hits report owners by id, so a freed
// owner simply looks up as null. Backed by the engine's physics world.
//
// Order of overlap hits (engine/physics/physics_types.h): GRID by default,
// the grid's fixed walk (cells row by row from the top, left to right, and
// in a cell the order the bodies came into it), cut off after `max_results`; NEAREST_FIRST sorts by
// distance and keeps the nearest, for the callers whose rule needs the
// nearest (explosions, burn spread, slow zone merging, the core's pulse, a
// fire tower's landing). Callers that reduce
// the hits themselves (a best target) visit them instead of listing them,
// and may rank them by a number each body carries (set_priority), read from
// a dense array by slot.
//
// Each level's world holds one (LevelWorld::collision());
// a body id names the world that made it, so an id kept past clear() or into
// another level's world is refused with a warning.
//
// Areas with a detection mask report who walks in and out through
// enter_events() / exit_events(): no cap on how many, and each pair once.

#include <cstdint>
#include <initializer_list>
#include <limits>
#include <utility>
#include <deque>
#include <memory>
#include <string>
#include <unordered_map>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "engine/core/object.h"
#include "engine/math/vec2.h"
#include "engine/physics/physics_world.h"

class CollisionCheck {
public:
    using BodyId = engine::BodyId;
    using QueryOrder = engine::QueryOrder;
    using SlotHit = engine::SlotHit;
    static constexpr BodyId NULL_BODY = engine::NULL_BODY_ID;
    static constexpr int DEFAULT_MAX_RESULTS = 32;

    struct Hit {
        BodyId collider = NULL_BODY;
        engine::ObjectId owner = engine::INVALID_OBJECT_ID;
        /// Ray hits: the point hit. Overlaps: the body's position.
        engine::Vec2 position;
    };

    CollisionCheck();
    CollisionCheck(const CollisionCheck&) = delete;
    CollisionCheck& operator=(const CollisionCheck&) = delete;

    /// A circle body (or, with `is_area`, an area rays pass through) on the named layer.
    BodyId add_circle(engine::ObjectId owner, engine::Vec2 position, float radius, std::string_view layer,
                      bool is_area = true);
    /// An axis-aligned box body on the named layer (walls).
    BodyId add_rectangle(engine::ObjectId owner, engine::Vec2 center, engine::Vec2 half_extents, std::string_view layer,
                         bool is_area = false);
    /// One static body made of simple polygons (any winding, convex or not) on the named
    /// layer: the walls of a map. Pieces with fewer than three points are left out.
    BodyId add_polygons(engine::ObjectId owner, engine::Vec2 position, std::span<const std::vector<engine::Vec2>> polygons,
                        std::string_view layer, bool is_area = false);
    void set_position(BodyId body, engine::Vec2 position);
    /// Moves the body and sets its priority (see set_priority) with one look at the id.
    void set_position(BodyId body, engine::Vec2 position, double priority) {
        // A refused move (a position that is no number) still takes the priority.
        if (world_->set_position(body, position) || world_->is_valid(body)) priorities_[body.slot] = priority;
    }
    void remove_body(BodyId body);
    int body_count() const;
    /// Removes every body (a level's world goes with it); ids made before are refused afterwards.
    void clear();

    /// Pairs an area (with a mask, see set_mask_value) began overlapping, valid until the next
    /// physics frame. The world is stepped on the first read of each physics frame.
    std::span<const engine::AreaEvent> enter_events();
    /// Pairs that stopped overlapping, removed bodies included; same lifetime as enter_events().
    std::span<const engine::AreaEvent> exit_events();
    /// Steps the area events now (what the first read of a physics frame does).
    void step_areas();

    /// Bodies on the layers overlapping the circle, at most `max_results`, in `order`.
    std::vector<Hit> circle(engine::Vec2 pos, float radius, std::initializer_list<std::string_view> collision_layers,
                            std::span<const BodyId> excluded = {}, int max_results = DEFAULT_MAX_RESULTS,
                            QueryOrder order = QueryOrder::GRID) const;
    std::vector<Hit> rectangle(engine::Vec2 pos, engine::Vec2 half_extents,
                               std::initializer_list<std::string_view> collision_layers,
                               std::span<const BodyId> excluded = {}, int max_results = DEFAULT_MAX_RESULTS,
                               QueryOrder order = QueryOrder::GRID) const;
    /// Bodies on the layers of `mask` (see mask_of) overlapping the circle in grid order, at most
    /// `max_results`, as (owner, slot): `out` is cleared and filled, and the span views it.
    std::span<const SlotHit> circle_slots(engine::Vec2 pos, float radius, uint32_t mask, std::vector<SlotHit>& out,
                                          int max_results = DEFAULT_MAX_RESULTS) const;
    /// Calls `visit(const SlotHit&)` for each body on the layers of `mask` overlapping the
    /// circle, in grid order, at most `max_results` times; a visitor returning bool stops
    /// with false. The visitor reads: it must not query or change this world (refused).
    template <class Visit>
    void visit_circle(engine::Vec2 pos, float radius, uint32_t mask, int max_results, Visit&& visit) const {
        engine::QueryFilter filter;
        filter.mask = mask;
        filter.max_results = max_results;
        world_->visit_circle(pos, radius, filter, std::forward<Visit>(visit));
    }
    /// The layer bits of the names, worked out once by callers that query every step.
    static uint32_t mask_of(std::initializer_list<std::string_view> collision_layers);

    /// A number a body carries for callers that rank hits by it (enemies keep their
    /// targeting priority here); minus infinity until set. Stale ids are ignored.
    void set_priority(BodyId body, double priority);
    /// The number of the body in `slot` (a SlotHit's), from a dense array.
    double priority(uint32_t slot) const {
        return slot < priorities_.size() ? priorities_[slot] : -std::numeric_limits<double>::infinity();
    }
    /// The first solid body along the segment.
    std::optional<Hit> ray(engine::Vec2 from, engine::Vec2 to, std::initializer_list<std::string_view> collision_layers,
                           std::span<const BodyId> excluded = {}) const;
    /// `circle` (grid order), answered from a cache of the last 64 distinct queries while the answer is at
    /// most 3 physics frames old. The list is the cache's own: read it, never keep it.
    const std::vector<Hit>& cached_circle(engine::Vec2 pos, float radius,
                                          std::initializer_list<std::string_view> collision_layers,
                                          std::span<const BodyId> excluded = {}, int max_results = DEFAULT_MAX_RESULTS);
    /// Parallel rays across `width`, left edge first; the first ray that hits gives the result.
    std::optional<Hit> wide_ray(engine::Vec2 from, engine::Vec2 to, float width, int rays,
                                std::initializer_list<std::string_view> collision_layers,
                                std::span<const BodyId> excluded = {}) const;
    /// Rays fanned over `angle`, left edge first; the first ray that hits gives the result.
    std::optional<Hit> cone(engine::Vec2 from, engine::Vec2 to, float angle, int rays,
                            std::initializer_list<std::string_view> collision_layers,
                            std::span<const BodyId> excluded = {}) const;
    /// The cache key of a circle query (exposed for tests).
    static std::string circle_cache_key(engine::Vec2 pos, float radius, uint32_t mask, std::span<const BodyId> excluded);
    static constexpr int CIRCLE_CACHE_MAX_FRAME_AGE = 3;
    static constexpr int CIRCLE_CACHE_MAX_ENTRIES = 64;
    int cached_entry_count() const { return static_cast<int>(cache_order_.size()); }

    /// The layers a body is on, and the layers an area detects.
    bool has_layer(BodyId body, std::string_view layer) const;
    bool has_mask(BodyId body, std::string_view layer) const;
    void set_layer_value(BodyId body, std::string_view layer, bool on);
    void set_mask_value(BodyId body, std::string_view layer, bool on);

private:
    void step_areas_once_per_frame();
    std::vector<Hit> to_hits(const std::vector<engine::OverlapHit>& found) const;
    BodyId added(BodyId body);

    struct CacheEntry {
        uint64_t frame = 0;
        std::vector<Hit> result;
    };

    std::unique_ptr<engine::PhysicsWorld> world_;
    std::vector<double> priorities_;  // by slot
    std::unordered_map<std::string, CacheEntry> cache_;
    std::deque<std::string> cache_order_;
    uint64_t stepped_frame_ = ~uint64_t(0);
};
