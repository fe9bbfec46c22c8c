#pragma once
// The 2D shape-query world: bodies and areas with shapes, layer bits and an
// owner, found through a uniform grid so a query costs what it finds.
//
//   Bodies     create_body / remove_body / is_valid, transform, layers, shapes
//   Queries    overlap_point / _circle / _rectangle / _shape, ray_cast(_all),
//              wide_ray, cone (order: see physics_types.h); grid-order circle
//              queries by slot: overlap_circle_slots, visit_circle
//   Events     step(), then enter_events() / exit_events() until the next step
//
// Every call that takes a BodyId checks it: a stale or null id does nothing and
// returns false or a neutral value; an id made by another world is refused the
// same way, with a warning. Game thread only; queries share scratch space.

#include <cmath>
#include <cstdint>
#include <optional>
#include <type_traits>
#include <span>
#include <vector>

#include "engine/math/rect2.h"
#include "engine/math/transform2d.h"
#include "engine/physics/collision_tests.h"
#include "engine/physics/physics_types.h"
#include "engine/physics/spatial_grid.h"

namespace engine {

class PhysicsWorld {
public:
    /// `cell_size`: grid cell side in world units (about the size of a typical query).
    explicit PhysicsWorld(float cell_size = 128.0f);
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // --- Bodies -----------------------------------------------------------
    /// Makes a body from `def`; a non-finite position or rotation logs a warning and becomes 0.
    BodyId create_body(const BodyDef& def);
    /// Removes the body; the pairs it was in report exits after the next step().
    bool remove_body(BodyId id);
    /// Whether `id` names a live body of this world (quiet for stale and foreign ids).
    bool is_valid(BodyId id) const;
    int body_count() const { return live_count_; }
    /// This world's serial, carried by every id it makes; no two worlds of a run share one.
    std::uint32_t serial() const { return serial_; }

    /// Moves the body; non-finite values log a warning and leave it where it was.
    bool set_transform(BodyId id, Vec2 position, float rotation);
    bool set_position(BodyId id, Vec2 position) {
        // The short way for the common mover, a circle on its position: the grid
        // moves its entry (in place while it stays in its cell), and the body's
        // position, placed shape and bounds catch up when something reads them.
        const std::uint32_t slot = id.slot;
        if (slot < dense_.size() && dense_[slot].generation == id.generation && id.generation != 0 &&
            id.world == serial_ && (dense_[slot].moves & FAST_MOVER) && visiting_ == 0 && std::isfinite(position.x) &&
            std::isfinite(position.y)) {
            dense_[slot].moves |= STALE;
            grid_.move(slot, position.x, position.y);
            return true;
        }
        return set_position_the_long_way(id, position);
    }
    Vec2 get_position(BodyId id) const;
    float get_rotation(BodyId id) const;
    Transform2D get_transform(BodyId id) const;
    /// World bounds of the body's shapes; empty for no shapes or a stale id.
    Rect2 get_bounds(BodyId id) const;

    bool set_layers(BodyId id, LayerMask layers);
    LayerMask get_layers(BodyId id) const;
    bool set_mask(BodyId id, LayerMask mask);
    LayerMask get_mask(BodyId id) const;
    bool set_enabled(BodyId id, bool enabled);
    bool is_enabled(BodyId id) const;
    std::optional<BodyKind> get_kind(BodyId id) const;
    bool set_owner(BodyId id, ObjectId owner);
    ObjectId get_owner(BodyId id) const;
    bool set_user_data(BodyId id, std::int64_t user_data);
    std::int64_t get_user_data(BodyId id) const;

    /// Appends a shape; returns its index, or -1 for a stale id.
    int add_shape(BodyId id, const Shape& shape);
    /// Replaces shape `index`; false for a stale id or an index out of range.
    bool set_shape(BodyId id, int index, const Shape& shape);
    bool clear_shapes(BodyId id);
    int shape_count(BodyId id) const;
    /// A copy of shape `index` (local frame), or nothing.
    std::optional<Shape> get_shape(BodyId id, int index) const;

    // --- Queries ----------------------------------------------------------
    /// Bodies containing `point`.
    std::vector<OverlapHit> overlap_point(Vec2 point, const QueryFilter& filter = {}) const;
    /// Bodies overlapping the circle.
    std::vector<OverlapHit> overlap_circle(Vec2 center, float radius, const QueryFilter& filter = {}) const;
    /// Bodies overlapping the axis-aligned box reaching `half_extents` to each side of `center`.
    std::vector<OverlapHit> overlap_rectangle(Vec2 center, Vec2 half_extents, const QueryFilter& filter = {}) const;
    /// Bodies overlapping `shape` placed at `position` turned by `rotation` (a turned box, a sweep outline...).
    std::vector<OverlapHit> overlap_shape(const Shape& shape, Vec2 position, float rotation,
                                          const QueryFilter& filter = {}) const;
    /// Bodies overlapping the circle in grid order, at most `filter.max_results` (the
    /// filter's `order` is not read). `out` is cleared and filled; the span views it.
    std::span<const SlotHit> overlap_circle_slots(Vec2 center, float radius, const QueryFilter& filter,
                                                  std::vector<SlotHit>& out) const;
    /// Calls `visit(const SlotHit&)` for each body overlapping the circle, in grid order, at
    /// most `filter.max_results` times (the filter's `order` is not read); a visitor that
    /// returns bool ends the walk by returning false. For callers that reduce the hits
    /// themselves (a best target needs no list). The visitor must not query or change this
    /// world: such calls are refused with an error.
    template <class Visit>
    void visit_circle(Vec2 center, float radius, const QueryFilter& filter, Visit&& visit) const;
    /// One more than the highest slot ever used: the size of a dense array by SlotHit::slot.
    std::uint32_t slot_count() const { return static_cast<std::uint32_t>(bodies_.size()); }
    /// The nearest hit along the segment `from`-`to`.
    std::optional<RayHit> ray_cast(Vec2 from, Vec2 to, const RayFilter& filter = {}) const;
    /// Every body along the segment, nearest first, at most `filter.max_results`.
    std::vector<RayHit> ray_cast_all(Vec2 from, Vec2 to, const RayFilter& filter = {}) const;
    /// `rays` parallel rays spread over `width` across the direction of travel,
    /// cast from the left edge (as seen on screen) to the right; the first ray
    /// that hits anything gives the result, even if a later one hits nearer.
    /// Fewer than 2 rays logs a warning and casts the centre ray only.
    std::optional<RayHit> wide_ray(Vec2 from, Vec2 to, float width, int rays, const RayFilter& filter = {}) const;
    /// `rays` rays of length |to - from| fanned over `angle` radians about the
    /// direction, left edge first; the first that hits anything wins.
    /// Fewer than 2 rays logs a warning and casts the centre ray only.
    std::optional<RayHit> cone(Vec2 from, Vec2 to, float angle, int rays, const RayFilter& filter = {}) const;

    // --- Step and area events ----------------------------------------------
    /// Finds which pairs each detecting area (enabled, mask != 0) began or
    /// stopped overlapping and fills the event buffers. Calls no game code.
    void step();
    /// Pairs that began overlapping in the last step, by area then other in creation order.
    std::span<const AreaEvent> enter_events() const { return enter_events_; }
    /// Pairs that stopped overlapping in the last step, including removals since the step before.
    std::span<const AreaEvent> exit_events() const { return exit_events_; }
    /// Whether `area` currently detects `other` (as of the last step).
    bool is_detecting(BodyId area, BodyId other) const;
    /// Number of step() calls so far.
    std::uint64_t step_count() const { return step_count_; }

private:
    struct PlacedShape {
        Shape shape;
        Vec2 center;              // world circle centre
        std::vector<Vec2> points;  // world outline or segment ends
        Rect2 bounds;
    };
    struct Contact {
        std::uint64_t serial;
        BodyId id;
    };
    struct Body {
        std::uint32_t generation = 0;
        bool alive = false;
        bool one_circle = false;   // exactly one shape, a circle
        bool fast_mover = false;   // one circle centred on the position: moves take the short way
        Vec2 position;             // while moved the short way (STALE), the grid entry's centre is
        std::uint64_t serial = 0;  // creation order, the tie-break of every result order
        BodyKind kind = BodyKind::BODY;
        float rotation = 0.0f, cos_r = 1.0f, sin_r = 0.0f;
        LayerMask layers = 0, mask = 0;
        ObjectId owner = INVALID_OBJECT_ID;
        std::int64_t user_data = 0;
        bool enabled = true;
        std::vector<PlacedShape> shapes;
        Rect2 bounds;
        bool has_bounds = false;
        std::vector<Contact> detected;       // areas: what they detect, by serial
        std::vector<std::uint32_t> watchers;  // slots of areas that detect this body
    };
    struct PendingEvent {
        std::uint64_t area_serial, other_serial;
        AreaEvent event;
    };
    // key: order_key(distance or fraction, serial), one integer compare per step of the sort.
    struct Candidate {
        std::uint64_t key;
        std::uint32_t slot;
        std::uint64_t serial;
        int shape_index;
    };
    struct RayCandidate {
        std::uint64_t key;
        std::uint64_t serial;
        RayHit ray;
    };
    // Marks a visit under way, so the visitor cannot change or query the world under it.
    struct VisitScope {
        explicit VisitScope(int& depth) : depth_(depth) { ++depth_; }
        ~VisitScope() { --depth_; }
        VisitScope(const VisitScope&) = delete;
        VisitScope& operator=(const VisitScope&) = delete;
        int& depth_;
    };

    Body* body(BodyId id);
    const Body* body(BodyId id) const;
    const Body* find(BodyId id) const;  // body() without the warning
    BodyId id_of(std::uint32_t slot) const { return {slot, bodies_[slot].generation, serial_}; }
    void place_shapes(Body& b);
    // The body in `slot` with its position, placed shapes and bounds caught up
    // with moves that took the short way.
    const Body& settled(std::uint32_t slot) const;
    Body& settled(std::uint32_t slot) { return const_cast<Body&>(static_cast<const PhysicsWorld*>(this)->settled(slot)); }
    bool set_position_the_long_way(BodyId id, Vec2 position);
    void place_shape(const Body& b, PlacedShape& s) const;
    void refresh_grid(std::uint32_t slot);
    bool refused_during_visit() const;
    // Checks a circle query's input and filter; false (after a warning for bad input) means no hits.
    bool circle_query_ok(Vec2 center, float radius, const QueryFilter& filter) const;
    // Stamps the excluded bodies; 0 when there are none.
    std::uint32_t mark_exclusions(std::span<const BodyId> exclude) const;
    void sync_dense(std::uint32_t slot) {
        const Body& b = bodies_[slot];
        dense_[slot].generation = b.alive ? b.generation : 0;
        dense_[slot].moves = (dense_[slot].moves & STALE) | (b.fast_mover ? FAST_MOVER : 0);
    }
    bool admits(const SpatialGrid::Entry& e, LayerMask mask, bool hit_bodies, bool hit_areas,
                std::uint32_t excluded) const {
        const bool kind_ok = (e.flags & SpatialGrid::AREA) ? hit_areas : hit_bodies;
        return ((e.layers & mask) != 0) & kind_ok & (excluded == 0 || exclude_stamps_[e.key] != excluded);
    }
    // The lowest shape of body `slot` overlapping the query, or -1.
    int overlapping_shape(std::uint32_t slot, const collision::ShapeView& query, const Rect2& bounds) const;
    int circle_shape_index(std::uint32_t slot, Vec2 center, float radius) const;
    // Circle hits in grid order: on_hit(entry, shape index) returns false to stop.
    template <class F>
    void circle_walk(Vec2 center, float radius, const QueryFilter& filter, F&& on_hit) const;
    // Bodies the filter admits whose entries may meet `area`, in grid order: per_body(entry) returns false to stop.
    template <class F>
    void collect(const Rect2& area, bool hit_bodies, bool hit_areas, LayerMask mask, std::span<const BodyId> exclude,
                 F&& per_body) const;
    std::vector<OverlapHit> overlap_view(const Rect2& bounds, Vec2 origin, const collision::ShapeView& query,
                                         const QueryFilter& filter) const;
    std::vector<OverlapHit> to_overlap_hits(std::vector<Candidate>& found, const QueryFilter& filter) const;
    void collect_ray(Vec2 from, Vec2 to, const RayFilter& filter, std::vector<RayCandidate>& out) const;
    bool pair_overlaps(const Body& a, const Body& b) const;
    AreaEvent make_event(const Body& area, BodyId area_id, const Body& other, BodyId other_id) const;
    void drop_contacts_of(std::uint32_t slot);

    std::uint32_t serial_;
    SpatialGrid grid_;
    std::vector<Body> bodies_;
    // By slot, small and dense so a move touches little: the generation of a
    // live body (0 for a free slot) and the short-move bits.
    static constexpr std::uint32_t FAST_MOVER = 1, STALE = 2;
    struct Dense {
        std::uint32_t generation = 0;
        std::uint32_t moves = 0;
    };
    mutable std::vector<Dense> dense_;
    std::vector<std::uint32_t> free_slots_;
    std::uint64_t next_serial_ = 1;
    int live_count_ = 0;
    std::uint64_t step_count_ = 0;
    std::vector<PendingEvent> pending_exits_;
    std::vector<AreaEvent> enter_events_, exit_events_;
    struct Detectable {
        Rect2 bounds;
        LayerMask layers = 0;
        std::uint32_t slot = 0;
    };
    std::vector<Detectable> scratch_detectable_;
    mutable std::vector<Candidate> scratch_candidates_;
    mutable std::vector<RayCandidate> scratch_rays_;
    mutable std::vector<std::uint32_t> exclude_stamps_;  // by slot
    mutable std::uint32_t exclude_stamp_ = 0;
    mutable int visiting_ = 0;
};

template <class F>
void PhysicsWorld::circle_walk(Vec2 center, float radius, const QueryFilter& filter, F&& on_hit) const {
    const std::uint32_t excluded = mark_exclusions(filter.exclude);
    const LayerMask mask = filter.mask;
    const bool hit_bodies = filter.hit_bodies, hit_areas = filter.hit_areas;
    // The grid visits only entries whose circle meets the query's: for a circle
    // body that is the test itself (the common case, without leaving the cell).
    grid_.visit_circle(center, radius, [&](const SpatialGrid::Entry& e) {
        if (!admits(e, mask, hit_bodies, hit_areas, excluded)) return true;
        int shape = 0;
        if (!(e.flags & SpatialGrid::EXACT_CIRCLE) && (shape = circle_shape_index(e.key, center, radius)) < 0) return true;
        return on_hit(e, shape);
    });
}

template <class Visit>
void PhysicsWorld::visit_circle(Vec2 center, float radius, const QueryFilter& filter, Visit&& visit) const {
    if (!circle_query_ok(center, radius, filter)) return;
    VisitScope scope(visiting_);
    int left = filter.max_results;
    circle_walk(center, radius, filter, [&](const SpatialGrid::Entry& e, int) {
        const SlotHit hit{e.owner, e.key};
        if constexpr (std::is_void_v<decltype(visit(hit))>) {
            visit(hit);
        } else if (!visit(hit)) {
            return false;
        }
        return --left > 0;
    });
}

} // namespace engine
