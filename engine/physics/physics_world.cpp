/*
 * Keeps bodies in reusable slots, mirrors them into a spatial grid, and answers overlap queries,
 * ray queries and area events from both. Changes of place, shapes, layers, owner or enabled state
 * end in refresh_grid(), which rewrites the body's grid entry. Queries walk the grid for
 * candidates, run exact shape tests, then sort or cut the list. After a short move the new
 * position is only in the grid, so readers of position, bounds or placed shapes call settled()
 * first. step() compares each area's overlaps with its previous list. Const queries share scratch
 * lists and exclusion stamps, so they must not run concurrently on one world.
 */
#include "engine/physics/physics_world.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <limits>

#include "engine/core/log.h"

namespace engine {

namespace {

bool finite(Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

// Inclusive, unlike Rect2::intersects: touching outlines must still be tested.
bool bounds_touch(const Rect2& a, const Rect2& b) {
    return a.position.x <= b.position.x + b.size.x && b.position.x <= a.position.x + a.size.x &&
           a.position.y <= b.position.y + b.size.y && b.position.y <= a.position.y + a.size.y;
}

// Needs at least one point, because the box starts as a zero-size rectangle at pts[0] and grows
// from there.
Rect2 bounds_of_points(std::span<const Vec2> pts) {
    Rect2 r{pts[0], {}};
    for (Vec2 p : pts) r = r.expand_to(p);
    return r;
}

} // namespace

namespace {
// Gives each world a number that find() compares with the one in an id, so an id from another
// world is refused even when slot and generation happen to match. The counter is atomic because
// worlds may be built on different threads.
std::uint32_t next_world_serial() {
    static std::atomic<std::uint32_t> counter{0};
    std::uint32_t serial = ++counter;
    if (serial == 0) serial = ++counter;  // 0 marks the null id
    return serial;
}
} // namespace

PhysicsWorld::PhysicsWorld(float cell_size) : serial_(next_world_serial()), grid_(cell_size) {}

// --- Bodies ----------------------------------------------------------------

const PhysicsWorld::Body* PhysicsWorld::find(BodyId id) const {
    // The slot is checked against the array size before it is used as an index. A slot that has
    // been reused carries a higher generation than the ids of its former body, so those ids give
    // null here.
    if (id.generation == 0 || id.world != serial_ || id.slot >= dense_.size()) return nullptr;
    return dense_[id.slot].generation == id.generation ? &bodies_[id.slot] : nullptr;
}

// Like find(), but warns about an id from another world. A null or stale id gives null without a
// message, so callers may keep ids of removed bodies and simply test the result.
const PhysicsWorld::Body* PhysicsWorld::body(BodyId id) const {
    if (!id.is_null() && id.world != serial_)
        log_warning("Physics: a body id of another world (or of one since replaced) refused");
    return find(id);
}

PhysicsWorld::Body* PhysicsWorld::body(BodyId id) {
    return const_cast<Body*>(static_cast<const PhysicsWorld*>(this)->body(id));
}

bool PhysicsWorld::is_valid(BodyId id) const { return find(id) != nullptr; }

// Called first by changes and queries that must not run inside a visit. Queries reuse the same
// scratch lists and exclusion stamps, and changes rewrite grid entries, so either would disturb a
// walk that is still under way.
bool PhysicsWorld::refused_during_visit() const {
    if (visiting_ == 0) return false;
    log_error("Physics: the world was changed or queried from inside a query visit; refused");
    return true;
}

// Takes a freed slot if there is one, otherwise grows the per-slot arrays. A reused slot still
// holds the former body's data, so each field is set again before the body enters the grid.
BodyId PhysicsWorld::create_body(const BodyDef& def) {
    if (refused_during_visit()) return NULL_BODY_ID;
    std::uint32_t slot;
    // The slot freed last is reused first. Slots therefore say nothing about age; the serial does.
    if (!free_slots_.empty()) {
        slot = free_slots_.back();
        free_slots_.pop_back();
    } else {
        // bodies_, exclude_stamps_ and dense_ share the slot as index and must grow together.
        slot = static_cast<std::uint32_t>(bodies_.size());
        bodies_.emplace_back();
        exclude_stamps_.push_back(0);
        dense_.emplace_back();
    }
    Body& b = bodies_[slot];
    // Raised on each use of the slot, so an id of the former body no longer equals the new one.
    b.generation += 1;
    b.alive = true;
    // Serials only grow and are not tied to the slot. They give the creation order used to break
    // ties in queries and to sort contacts and events.
    b.serial = next_serial_++;
    b.kind = def.kind;
    b.position = def.position;
    b.rotation = def.rotation;
    // One bad value resets both: a valid position is dropped too when only the rotation is NaN.
    if (!finite(b.position) || !std::isfinite(b.rotation)) {
        log_warning("Physics body created with a non-finite position or rotation; placed at the origin");
        b.position = {};
        b.rotation = 0.0f;
    }
    b.cos_r = std::cos(b.rotation);
    b.sin_r = std::sin(b.rotation);
    b.layers = def.layers;
    b.mask = def.mask;
    b.owner = def.owner;
    b.user_data = def.user_data;
    b.enabled = def.enabled;
    b.shapes.clear();
    for (const Shape& s : def.shapes) b.shapes.push_back({s, {}, {}, {}});
    b.detected.clear();
    b.watchers.clear();
    // Clears the STALE bit before refresh_grid() calls settled(), which would otherwise replace
    // the new position with one read from the grid.
    dense_[slot].moves = 0;
    // Shapes must be placed before refresh_grid(), which takes the circle centre and the bounds
    // from the placed data.
    place_shapes(b);
    sync_dense(slot);
    refresh_grid(slot);
    ++live_count_;
    return id_of(slot);
}

AreaEvent PhysicsWorld::make_event(const Body& area, BodyId area_id, const Body& other, BodyId other_id) const {
    return {area_id, other_id, area.owner, other.owner, area.user_data, other.user_data};
}

// Unlinks a body from its contacts in both directions and queues an exit event for each.
// `detected` on an area and `watchers` on the other body are two ends of one link, so both sides
// are edited. It has to run while the slot still holds the body, since the events copy its id,
// owner and user data.
void PhysicsWorld::drop_contacts_of(std::uint32_t slot) {
    Body& b = bodies_[slot];
    const BodyId id = id_of(slot);
    // Areas that detect this body lose it.
    for (std::uint32_t w : b.watchers) {
        Body& area = bodies_[w];
        auto it = std::find_if(area.detected.begin(), area.detected.end(),
                               [&](const Contact& c) { return c.serial == b.serial; });
        // erase() keeps the remaining contacts in serial order, which the merge in step() depends
        // on.
        if (it != area.detected.end()) area.detected.erase(it);
        pending_exits_.push_back({area.serial, b.serial, make_event(area, id_of(w), b, id)});
    }
    b.watchers.clear();
    // What this area detects loses its watcher.
    for (const Contact& c : b.detected) {
        Body& other = bodies_[c.id.slot];
        auto it = std::find(other.watchers.begin(), other.watchers.end(), slot);
        if (it != other.watchers.end()) other.watchers.erase(it);
        pending_exits_.push_back({b.serial, other.serial, make_event(b, id, other, c.id)});
    }
    b.detected.clear();
}

// The contacts go first, while shapes, owner and generation are intact; then the grid entry, then
// the body's own state. The exit events wait in pending_exits_ until the next step().
bool PhysicsWorld::remove_body(BodyId id) {
    Body* b = body(id);
    if (!b || refused_during_visit()) return false;
    drop_contacts_of(id.slot);
    grid_.remove(id.slot);
    b->alive = false;
    b->shapes.clear();
    b->has_bounds = false;
    b->one_circle = false;
    b->fast_mover = false;
    // A stale slot makes settled() read shapes[0], which no longer exists after the clear above.
    dense_[id.slot].moves = 0;
    sync_dense(id.slot);
    --live_count_;
    // A slot whose generation would wrap is retired, so no id is handed out twice.
    if (b->generation != std::numeric_limits<std::uint32_t>::max()) free_slots_.push_back(id.slot);
    return true;
}

// Computes the world form of one shape from its local form and the body's position, sine and
// cosine. Only `s` is written, so overlap_shape() can use it with a temporary body that is not in
// the world.
void PhysicsWorld::place_shape(const Body& b, PlacedShape& s) const {
    auto xform = [&](Vec2 p) {
        // Rotates, then translates. With the body at (10, 0) turned a quarter (cos 0, sin 1),
        // local (2, 0) becomes (10, 2), which is clockwise on a screen whose y axis points down.
        return Vec2{b.position.x + p.x * b.cos_r - p.y * b.sin_r, b.position.y + p.x * b.sin_r + p.y * b.cos_r};
    };
    switch (s.shape.type()) {
    case ShapeType::EMPTY: s.bounds = {}; return;
    case ShapeType::CIRCLE: {
        s.center = xform(s.shape.center());
        const float r = s.shape.radius();
        // A circle needs no points: centre (5, 5) with radius 2 gives a box at (3, 3) of size 4 by
        // 4.
        s.bounds = {s.center - Vec2{r, r}, Vec2{2 * r, 2 * r}};
        return;
    }
    default: break;
    }
    const auto& local = s.shape.points();
    s.points.resize(local.size());
    for (size_t i = 0; i < local.size(); ++i) s.points[i] = xform(local[i]);
    s.bounds = bounds_of_points(s.points);
}

// Places every shape again and derives the body's box and its two shortcut flags. Call it after
// any change to position, rotation or the shape list, and follow it with refresh_grid().
void PhysicsWorld::place_shapes(Body& b) {
    b.has_bounds = false;
    b.one_circle = b.shapes.size() == 1 && b.shapes[0].shape.type() == ShapeType::CIRCLE;
    // With the circle centred on the local origin, rotation has no effect and the circle's centre
    // is the body's position. settled() relies on this to read the position back from the grid.
    b.fast_mover = b.one_circle && b.shapes[0].shape.center() == Vec2{};
    for (PlacedShape& s : b.shapes) {
        place_shape(b, s);
        // The zero box of an empty shape would stretch the merged bounds to the world origin, so
        // it is left out.
        if (s.shape.is_empty()) continue;
        b.bounds = b.has_bounds ? b.bounds.merge(s.bounds) : s.bounds;
        b.has_bounds = true;
    }
    // A body without usable shapes gets a zero-size box at its position; has_bounds stays false
    // and refresh_grid() keeps it out of the grid.
    if (!b.has_bounds) b.bounds = {b.position, {}};
}

// Returns the body with its position, placed circle and bounds up to date. When the STALE bit is
// clear this costs one flag test; otherwise the position comes from the grid entry and the single
// circle is placed again. Rotation, layers, owner and serial do not lag, so code that needs just
// those may read bodies_ directly.
const PhysicsWorld::Body& PhysicsWorld::settled(std::uint32_t slot) const {
    const Body& b = bodies_[slot];
    if (!(dense_[slot].moves & STALE)) return b;
    // Only the short move leaves a body behind, and the world owns every body:
    // the const here is the query's view, not the body's.
    Body& body = const_cast<Body&>(b);
    if (SpatialGrid::Entry e; grid_.find(slot, e)) body.position = {e.x, e.y};
    PlacedShape& s = body.shapes[0];
    place_shape(body, s);
    body.bounds = s.bounds;
    // Cleared only after the copy is complete; from here on the body's own fields count again
    // until the next short move.
    dense_[slot].moves &= ~STALE;
    return b;
}

// Rewrites the grid entry from the body, or removes it when there is nothing to hit. The body is
// settled first, so a pending short move is kept and not overwritten with the old place.
void PhysicsWorld::refresh_grid(std::uint32_t slot) {
    const Body& b = settled(slot);
    sync_dense(slot);
    if (!b.alive || !b.has_bounds) {
        grid_.remove(slot);
        return;
    }
    SpatialGrid::Entry e;
    e.key = slot;
    e.owner = b.owner;
    // A disabled body stays in the grid but on no layer, so no query mask can match it; enabling
    // it puts the layers back.
    e.layers = b.enabled ? b.layers : 0;
    e.flags = b.kind == BodyKind::AREA ? SpatialGrid::AREA : 0;
    // EXACT_CIRCLE tells grid users that the entry's circle is the shape itself, not just a circle
    // around it. A single circle off the local origin qualifies too, since its placed centre is
    // stored.
    if (b.one_circle) {
        e.flags |= SpatialGrid::EXACT_CIRCLE;
        e.x = b.shapes[0].center.x;
        e.y = b.shapes[0].center.y;
        e.radius = b.shapes[0].shape.radius();
    } else {
        // The circle around the bounds, a little wide so it holds every corner.
        const Vec2 half = b.bounds.size * 0.5f;
        // For bounds of 6 by 8 the half size is (3, 4) with length 5, so the stored radius is
        // 5.0005. The margin covers rounding that could leave a corner outside.
        const Vec2 c = b.bounds.position + half;
        e.x = c.x;
        e.y = c.y;
        e.radius = half.length() * 1.0001f;
    }
    grid_.set(e, b.bounds);
}

// Moves the body at once, without waiting for a step; enter and exit events follow at the next
// step(). A non-finite target is refused and the body stays in place.
bool PhysicsWorld::set_transform(BodyId id, Vec2 position, float rotation) {
    if (!body(id) || refused_during_visit()) return false;
    // Settling first clears the STALE bit. If it were still set, the settled() call inside
    // refresh_grid() would overwrite the new position with the old one from the grid.
    Body* b = &settled(id.slot);
    if (!finite(position) || !std::isfinite(rotation)) {
        log_warning("Physics body moved to a non-finite position or rotation; left where it was");
        return false;
    }
    // Sine and cosine are computed again only when the angle changes, so a pure move skips them.
    if (rotation != b->rotation) {
        b->rotation = rotation;
        b->cos_r = std::cos(rotation);
        b->sin_r = std::sin(rotation);
    }
    b->position = position;
    place_shapes(*b);
    refresh_grid(id.slot);
    return true;
}

bool PhysicsWorld::set_position_the_long_way(BodyId id, Vec2 position) {
    if (!body(id) || refused_during_visit()) return false;
    return set_transform(id, position, bodies_[id.slot].rotation);
}

// Goes through settled() because after a short move the body's own position is out of date. A bad
// id gives (0, 0), which cannot be told from a body at the origin; use is_valid() for that.
Vec2 PhysicsWorld::get_position(BodyId id) const {
    return body(id) ? settled(id.slot).position : Vec2{};
}

float PhysicsWorld::get_rotation(BodyId id) const {
    const Body* b = body(id);
    return b ? b->rotation : 0.0f;
}

Transform2D PhysicsWorld::get_transform(BodyId id) const {
    if (!body(id)) return {};
    const Body* b = &settled(id.slot);
    // The columns are the rotated x and y axes, the same mapping place_shape() applies to points.
    return {{b->cos_r, b->sin_r}, {-b->sin_r, b->cos_r}, b->position};
}

Rect2 PhysicsWorld::get_bounds(BodyId id) const {
    if (!body(id)) return {};
    const Body& b = settled(id.slot);
    return b.has_bounds ? b.bounds : Rect2{};
}

bool PhysicsWorld::set_layers(BodyId id, LayerMask layers) {
    Body* b = body(id);
    if (!b) return false;
    if (refused_during_visit()) return false;
    b->layers = layers;
    // The grid entry carries a copy of the layers, which the query walk filters on; without the
    // refresh, queries would still see the old ones.
    refresh_grid(id.slot);
    return true;
}

LayerMask PhysicsWorld::get_layers(BodyId id) const {
    const Body* b = body(id);
    return b ? b->layers : 0;
}

// The mask is not part of the grid entry, so no refresh is needed. It takes effect at the next
// step(), which may then report enters or exits although nothing moved.
bool PhysicsWorld::set_mask(BodyId id, LayerMask mask) {
    Body* b = body(id);
    if (!b) return false;
    b->mask = mask;
    return true;
}

LayerMask PhysicsWorld::get_mask(BodyId id) const {
    const Body* b = body(id);
    return b ? b->mask : 0;
}

bool PhysicsWorld::set_enabled(BodyId id, bool enabled) {
    Body* b = body(id);
    if (!b) return false;
    if (refused_during_visit()) return false;
    // Disabling keeps the contacts for now. The next step() finds no overlaps for the body and
    // reports the exits.
    b->enabled = enabled;
    refresh_grid(id.slot);
    return true;
}

bool PhysicsWorld::is_enabled(BodyId id) const {
    const Body* b = body(id);
    return b && b->enabled;
}

std::optional<BodyKind> PhysicsWorld::get_kind(BodyId id) const {
    const Body* b = body(id);
    if (!b) return std::nullopt;
    return b->kind;
}

bool PhysicsWorld::set_owner(BodyId id, ObjectId owner) {
    Body* b = body(id);
    if (!b || refused_during_visit()) return false;
    b->owner = owner;
    // The grid entry holds the owner too, and overlap_circle_slots() reports it from there without
    // looking at the body.
    refresh_grid(id.slot);
    return true;
}

ObjectId PhysicsWorld::get_owner(BodyId id) const {
    const Body* b = body(id);
    return b ? b->owner : INVALID_OBJECT_ID;
}

bool PhysicsWorld::set_user_data(BodyId id, std::int64_t user_data) {
    Body* b = body(id);
    if (!b) return false;
    b->user_data = user_data;
    return true;
}

std::int64_t PhysicsWorld::get_user_data(BodyId id) const {
    const Body* b = body(id);
    return b ? b->user_data : 0;
}

// Returns the index of the new shape, or -1 when refused. An empty shape also takes an index but
// adds nothing to the bounds.
int PhysicsWorld::add_shape(BodyId id, const Shape& shape) {
    Body* b = body(id);
    if (!b || refused_during_visit()) return -1;
    // place_shapes() works from the body's own position, so a pending short move must be copied
    // back before the shapes change.
    b = &settled(id.slot);
    b->shapes.push_back({shape, {}, {}, {}});
    place_shapes(*b);
    refresh_grid(id.slot);
    return static_cast<int>(b->shapes.size()) - 1;
}

bool PhysicsWorld::set_shape(BodyId id, int index, const Shape& shape) {
    Body* b = body(id);
    if (!b || index < 0 || index >= static_cast<int>(b->shapes.size()) || refused_during_visit()) return false;
    b = &settled(id.slot);
    b->shapes[index].shape = shape;
    place_shapes(*b);
    refresh_grid(id.slot);
    return true;
}

bool PhysicsWorld::clear_shapes(BodyId id) {
    Body* b = body(id);
    if (!b || refused_during_visit()) return false;
    // Settle while shapes[0] still exists: a slot left stale with no shapes would make the later
    // settled() call index an empty list.
    b = &settled(id.slot);
    b->shapes.clear();
    place_shapes(*b);
    refresh_grid(id.slot);
    return true;
}

int PhysicsWorld::shape_count(BodyId id) const {
    const Body* b = body(id);
    return b ? static_cast<int>(b->shapes.size()) : 0;
}

std::optional<Shape> PhysicsWorld::get_shape(BodyId id, int index) const {
    const Body* b = body(id);
    if (!b || index < 0 || index >= static_cast<int>(b->shapes.size())) return std::nullopt;
    return b->shapes[index].shape;
}

// --- Queries ---------------------------------------------------------------

namespace {

collision::ShapeView view_of(const Shape& shape, Vec2 center, std::span<const Vec2> points) {
    return {shape.type(), center, shape.radius(), points};
}

} // namespace

// Marks excluded slots with a fresh stamp, so no array has to be cleared per query: a slot is
// excluded only if its stamp equals the returned one. If the last query used 7, this one writes 8
// and the old 7s stop counting. Returns 0 when nothing is excluded.
std::uint32_t PhysicsWorld::mark_exclusions(std::span<const BodyId> exclude) const {
    if (exclude.empty()) return 0;
    // When the counter wraps to 0, old stamps could match again, so all are wiped and counting
    // restarts at 1.
    if (++exclude_stamp_ == 0) {
        std::fill(exclude_stamps_.begin(), exclude_stamps_.end(), 0);
        exclude_stamp_ = 1;
    }
    for (BodyId ex : exclude)
        if (is_valid(ex)) exclude_stamps_[ex.slot] = exclude_stamp_;
    return exclude_stamp_;
}

// Common walk of the box, point and ray queries. It passes `per_body` the entries near `area` that
// admits() lets through; returning true goes on, returning false ends the walk. Entries are only
// candidates by grid position, so `per_body` must still test the exact shapes.
template <class F>
void PhysicsWorld::collect(const Rect2& area, bool hit_bodies, bool hit_areas, LayerMask mask,
                           std::span<const BodyId> exclude, F&& per_body) const {
    if (mask == 0 || (!hit_bodies && !hit_areas)) return;
    const std::uint32_t excluded = mark_exclusions(exclude);
    grid_.visit_layers(area, mask, [&](const SpatialGrid::Entry& e) {
        if (!admits(e, mask, hit_bodies, hit_areas, excluded)) return true;
        return per_body(e);
    });
}

namespace {

// A non-negative float's bits order like the float; the low half carries the
// serial so equal distances fall back to creation order in the same compare.
std::uint64_t order_key(float value, std::uint64_t serial) {
    // The sign bit of -0 would otherwise make it the largest key instead of the smallest.
    value += 0.0f;  // -0 becomes +0
    std::uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    // Distance 1.0 has the bits 0x3F800000, so with serial 5 the key is 0x3F80000000000005; any
    // larger distance outranks every serial.
    return (static_cast<std::uint64_t>(bits) << 32) | static_cast<std::uint32_t>(serial);
}

// Leaves the `max_results` lowest entries in ascending order. A negative limit counts as 0 and
// empties the list.
template <class C>
void sort_and_cap(std::vector<C>& list, int max_results) {
    auto less = [](const C& a, const C& b) { return a.key != b.key ? a.key < b.key : a.serial < b.serial; };
    const size_t cap = static_cast<size_t>(std::max(max_results, 0));
    // With a limit of 32 and 100 entries, nth_element() moves the 32 lowest to the front and just
    // those are sorted. With 50 entries all are sorted and then cut to 32.
    if (list.size() > 2 * cap) {
        // Keys are unique (the serial breaks ties), so the kept set is the same every run.
        std::nth_element(list.begin(), list.begin() + static_cast<std::ptrdiff_t>(cap), list.end(), less);
        list.resize(cap);
    }
    std::sort(list.begin(), list.end(), less);
    if (list.size() > cap) list.resize(cap);
}

} // namespace

// Returns the lowest index of a shape that overlaps the query, or -1. `bounds` must enclose the
// query shape, because the two box tests reject on it before the exact test runs.
int PhysicsWorld::overlapping_shape(std::uint32_t slot, const collision::ShapeView& query, const Rect2& bounds) const {
    const Body& b = settled(slot);
    if (!bounds_touch(b.bounds, bounds)) return -1;
    for (size_t i = 0; i < b.shapes.size(); ++i) {
        const PlacedShape& s = b.shapes[i];
        if (!bounds_touch(s.bounds, bounds)) continue;
        if (collision::overlap(view_of(s.shape, s.center, s.points), query)) return static_cast<int>(i);
    }
    return -1;
}

int PhysicsWorld::circle_shape_index(std::uint32_t slot, Vec2 center, float radius) const {
    const collision::ShapeView query{ShapeType::CIRCLE, center, radius, {}};
    return overlapping_shape(slot, query, {center - Vec2{radius, radius}, Vec2{2 * radius, 2 * radius}});
}

// Sorts and cuts only for NEAREST_FIRST; in grid order the walk has already stopped at the limit
// and its order must stay. Hits carry no position, so the bodies need no settling here.
std::vector<OverlapHit> PhysicsWorld::to_overlap_hits(std::vector<Candidate>& found, const QueryFilter& filter) const {
    if (filter.order == QueryOrder::NEAREST_FIRST) sort_and_cap(found, filter.max_results);
    std::vector<OverlapHit> hits;
    hits.reserve(found.size());
    for (const Candidate& c : found) {
        const Body& b = bodies_[c.slot];
        hits.push_back({id_of(c.slot), b.owner, b.user_data, c.shape_index});
    }
    return hits;
}

std::vector<OverlapHit> PhysicsWorld::overlap_view(const Rect2& bounds, Vec2 origin,
                                                   const collision::ShapeView& query,
                                                   const QueryFilter& filter) const {
    if (filter.max_results <= 0 || query.type == ShapeType::EMPTY || refused_during_visit()) return {};
    const bool nearest = filter.order == QueryOrder::NEAREST_FIRST;
    auto& found = scratch_candidates_;
    found.clear();
    int left = filter.max_results;
    collect(bounds, filter.hit_bodies, filter.hit_areas, filter.mask, filter.exclude,
            [&](const SpatialGrid::Entry& e) {
                const int shape = overlapping_shape(e.key, query, bounds);
                if (shape < 0) return true;
                const Body& b = settled(e.key);
                // Distance runs from the query origin to the body's position, not to its nearest
                // edge. In grid order the key is unused and stays 0.
                found.push_back({nearest ? order_key(origin.distance_squared_to(b.position), b.serial) : 0, e.key,
                                 b.serial, shape});
                // Nearest order must see every candidate, since a closer body may come in a later
                // cell. In grid order a limit of 2 goes on after the first hit (1 left) and ends
                // at the second (0 left).
                return nearest || --left > 0;
            });
    return to_overlap_hits(found, filter);
}

std::vector<OverlapHit> PhysicsWorld::overlap_point(Vec2 point, const QueryFilter& filter) const {
    if (!finite(point)) {
        log_warning("Physics point query at a non-finite position ignored");
        return {};
    }
    if (filter.max_results <= 0 || refused_during_visit()) return {};
    // A zero-size box still finds bodies because bounds_touch() counts equal edges as touching.
    const Rect2 area{point, {}};
    const bool nearest = filter.order == QueryOrder::NEAREST_FIRST;
    auto& found = scratch_candidates_;
    found.clear();
    int left = filter.max_results;
    collect(area, filter.hit_bodies, filter.hit_areas, filter.mask, filter.exclude,
            [&](const SpatialGrid::Entry& e) {
                const Body& b = settled(e.key);
                if (!bounds_touch(b.bounds, area)) return true;
                for (size_t i = 0; i < b.shapes.size(); ++i) {
                    const PlacedShape& s = b.shapes[i];
                    if (!bounds_touch(s.bounds, area)) continue;
                    if (!collision::contains_point(view_of(s.shape, s.center, s.points), point)) continue;
                    found.push_back({nearest ? order_key(point.distance_squared_to(b.position), b.serial) : 0, e.key,
                                     b.serial, static_cast<int>(i)});
                    // Leaves the shape loop at the first shape that contains the point, so a body
                    // is reported once.
                    return nearest || --left > 0;
                }
                return true;
            });
    return to_overlap_hits(found, filter);
}

// Bad numbers log a warning, while a filter that can match nothing just returns false. A radius of
// 0 is accepted.
bool PhysicsWorld::circle_query_ok(Vec2 center, float radius, const QueryFilter& filter) const {
    if (!finite(center) || !std::isfinite(radius) || radius < 0.0f) {
        log_warning("Physics circle query with a non-finite centre or a bad radius ignored");
        return false;
    }
    if (refused_during_visit()) return false;
    return filter.max_results > 0 && filter.mask != 0 && (filter.hit_bodies || filter.hit_areas);
}

std::vector<OverlapHit> PhysicsWorld::overlap_circle(Vec2 center, float radius, const QueryFilter& filter) const {
    if (!circle_query_ok(center, radius, filter)) return {};
    const bool nearest = filter.order == QueryOrder::NEAREST_FIRST;
    auto& found = scratch_candidates_;
    found.clear();
    int left = filter.max_results;
    circle_walk(center, radius, filter, [&](const SpatialGrid::Entry& e, int shape) {
        // Only the nearest order reads the position, so only then is settling worth its cost; the
        // serial is current either way.
        const Body& b = nearest ? settled(e.key) : bodies_[e.key];
        found.push_back({nearest ? order_key(center.distance_squared_to(b.position), b.serial) : 0, e.key, b.serial,
                         shape});
        return nearest || --left > 0;
    });
    return to_overlap_hits(found, filter);
}

// Fills the caller's list in grid order, whatever `filter.order` says, and reads only the grid
// entry for each hit. The returned span views `out`, so it is valid until that vector changes or
// goes away. `out` is emptied even when the query is refused.
std::span<const SlotHit> PhysicsWorld::overlap_circle_slots(Vec2 center, float radius, const QueryFilter& filter,
                                                            std::vector<SlotHit>& out) const {
    out.clear();
    if (!circle_query_ok(center, radius, filter)) return out;
    int left = filter.max_results;
    circle_walk(center, radius, filter, [&](const SpatialGrid::Entry& e, int) {
        out.push_back({e.owner, e.key});
        return --left > 0;
    });
    return out;
}

std::vector<OverlapHit> PhysicsWorld::overlap_rectangle(Vec2 center, Vec2 half_extents,
                                                        const QueryFilter& filter) const {
    return overlap_shape(Shape::rectangle(half_extents), center, 0.0f, filter);
}

std::vector<OverlapHit> PhysicsWorld::overlap_shape(const Shape& shape, Vec2 position, float rotation,
                                                    const QueryFilter& filter) const {
    if (!finite(position) || !std::isfinite(rotation)) {
        log_warning("Physics shape query at a non-finite position or rotation ignored");
        return {};
    }
    if (shape.is_empty()) return {};
    // Only a circle on the local origin may take this path: for one off the origin, hits are
    // ranked from `position`, whereas overlap_circle() would rank them from the circle's centre.
    if (shape.type() == ShapeType::CIRCLE && shape.center() == Vec2{}) {
        // A plain circle: the circle walk gives the same hits for less.
        return overlap_circle(position, shape.radius(), filter);
    }
    // A temporary body that never enters the world; it only carries the transform for
    // place_shape().
    Body placed;
    placed.position = position;
    placed.rotation = rotation;
    placed.cos_r = std::cos(rotation);
    placed.sin_r = std::sin(rotation);
    PlacedShape s{shape, {}, {}, {}};
    place_shape(placed, s);
    return overlap_view(s.bounds, position, view_of(s.shape, s.center, s.points), filter);
}

// Collects one candidate per body, its nearest shape along the ray, in grid order. The walk does
// not stop early, as a nearer body may lie in a later cell; callers sort and cut the list.
void PhysicsWorld::collect_ray(Vec2 from, Vec2 to, const RayFilter& filter, std::vector<RayCandidate>& out) const {
    out.clear();
    const Rect2 area = Rect2{from, {}}.expand_to(to);
    const float length = from.distance_to(to);
    collect(area, filter.hit_bodies, filter.hit_areas, filter.mask, filter.exclude,
            [&](const SpatialGrid::Entry& e) {
                const std::uint32_t slot = e.key;
                const Body& b = settled(slot);
                if (!bounds_touch(b.bounds, area)) return true;
                bool hit = false;
                float fraction = 0.0f;
                RayCandidate best{};
                for (size_t i = 0; i < b.shapes.size(); ++i) {
                    const PlacedShape& s = b.shapes[i];
                    if (!bounds_touch(s.bounds, area)) continue;
                    collision::RayContact c;
                    if (!collision::ray_cast(view_of(s.shape, s.center, s.points), from, to, c)) continue;
                    // On equal fractions the shape found first stays, so ties go to the lower
                    // shape index.
                    if (hit && c.fraction >= fraction) continue;
                    hit = true;
                    fraction = c.fraction;
                    best.ray.shape_index = static_cast<int>(i);
                    best.ray.normal = c.normal;
                }
                if (!hit) return true;
                fraction += 0.0f;  // -0 becomes +0
                best.key = order_key(fraction, b.serial);
                best.serial = b.serial;
                RayHit& r = best.ray;
                r.body = id_of(slot);
                r.owner = b.owner;
                r.user_data = b.user_data;
                r.fraction = fraction;
                r.point = from.lerp(to, fraction);
                // A ray of length 20 hit at fraction 0.25 gives a distance of 5.
                r.distance = length * fraction;
                out.push_back(best);
                return true;
            });
}

// Returns the nearest hit only, so `filter.max_results` plays no part here. Equal distances go to
// the older body.
std::optional<RayHit> PhysicsWorld::ray_cast(Vec2 from, Vec2 to, const RayFilter& filter) const {
    if (!finite(from) || !finite(to)) {
        log_warning("Physics ray with a non-finite end ignored");
        return std::nullopt;
    }
    if (refused_during_visit()) return std::nullopt;
    collect_ray(from, to, filter, scratch_rays_);
    sort_and_cap(scratch_rays_, 1);
    if (scratch_rays_.empty()) return std::nullopt;
    return scratch_rays_.front().ray;
}

std::vector<RayHit> PhysicsWorld::ray_cast_all(Vec2 from, Vec2 to, const RayFilter& filter) const {
    std::vector<RayHit> hits;
    if (!finite(from) || !finite(to)) {
        log_warning("Physics ray with a non-finite end ignored");
        return hits;
    }
    if (filter.max_results <= 0 || refused_during_visit()) return hits;
    collect_ray(from, to, filter, scratch_rays_);
    sort_and_cap(scratch_rays_, filter.max_results);
    for (const RayCandidate& c : scratch_rays_) hits.push_back(c.ray);
    return hits;
}

// Casts parallel rays spread evenly over `width`, from one side to the other, and returns the hit
// of the first ray that strikes anything. The choice goes by ray order, not by distance.
std::optional<RayHit> PhysicsWorld::wide_ray(Vec2 from, Vec2 to, float width, int rays,
                                             const RayFilter& filter) const {
    // One ray would make the divisor rays - 1 below zero.
    if (rays < 2) {
        log_warning("Physics wide ray needs at least 2 rays; casting the centre ray only");
        return ray_cast(from, to, filter);
    }
    if (!std::isfinite(width)) {
        log_warning("Physics wide ray with a non-finite width ignored");
        return std::nullopt;
    }
    const Vec2 dir = (to - from).normalized();
    const Vec2 side{-dir.y, dir.x};  // the direction turned a quarter clockwise on screen
    for (int i = 0; i < rays; ++i) {
        // With 3 rays and width 10 the shifts are -5, 0 and 5 along `side`.
        const Vec2 shift = side * ((-0.5f + static_cast<float>(i) / static_cast<float>(rays - 1)) * width);
        if (auto hit = ray_cast(from + shift, to + shift, filter)) return hit;
    }
    return std::nullopt;
}

// Like wide_ray(), but the rays share their start and fan out over `angle` radians, centred on the
// line to `to`. Here too the first ray that hits decides.
std::optional<RayHit> PhysicsWorld::cone(Vec2 from, Vec2 to, float angle, int rays, const RayFilter& filter) const {
    if (rays < 2) {
        log_warning("Physics cone needs at least 2 rays; casting the centre ray only");
        return ray_cast(from, to, filter);
    }
    if (!std::isfinite(angle)) {
        log_warning("Physics cone with a non-finite angle ignored");
        return std::nullopt;
    }
    const Vec2 d = to - from;
    const float length = d.length();
    const Vec2 dir = d.normalized();
    for (int i = 0; i < rays; ++i) {
        // With 3 rays and an angle of 1 the turns are -0.5, 0 and 0.5. Each ray keeps the full
        // length, so the ends lie on an arc.
        const float turn = -angle / 2 + static_cast<float>(i) / static_cast<float>(rays - 1) * angle;
        if (auto hit = ray_cast(from, from + dir.rotated(turn) * length, filter)) return hit;
    }
    return std::nullopt;
}

// --- Step and area events ----------------------------------------------------

bool PhysicsWorld::pair_overlaps(const Body& a, const Body& b) const {
    for (const PlacedShape& sa : a.shapes) {
        if (sa.shape.is_empty()) continue;
        const auto va = view_of(sa.shape, sa.center, sa.points);
        for (const PlacedShape& sb : b.shapes) {
            if (sb.shape.is_empty() || !bounds_touch(sa.bounds, sb.bounds)) continue;
            if (collision::overlap(va, view_of(sb.shape, sb.center, sb.points))) return true;
        }
    }
    return false;
}

// Updates the contacts of all areas and replaces the enter and exit events of the step before, so
// events must be read between two steps. Bodies do not move here; it only compares where they are
// now.
void PhysicsWorld::step() {
    if (refused_during_visit()) return;
    ++step_count_;
    // Exits queued by removals since the last step are reported with the ones found below. The
    // clear() puts the moved-from vector into a known empty state.
    std::vector<PendingEvent> exits = std::move(pending_exits_);
    pending_exits_.clear();
    std::vector<PendingEvent> enters;
    std::vector<Contact> now;
    // The bodies any detecting area may see, settled once and listed tightly: large areas
    // cover many grid cells and each other, so one pass over this short list costs less
    // than a grid walk per area. Which pairs overlap is all that counts (contacts are
    // sorted by serial below), so the way candidates are found changes nothing.
    LayerMask detected_layers = 0;
    for (const Body& b : bodies_)
        if (b.alive && b.kind == BodyKind::AREA && b.enabled && b.has_bounds) detected_layers |= b.mask;
    auto& candidates = scratch_detectable_;
    candidates.clear();
    if (detected_layers != 0) {
        for (std::uint32_t slot = 0; slot < bodies_.size(); ++slot) {
            const Body& b = bodies_[slot];
            if (!b.alive || !b.has_bounds || !b.enabled || (b.layers & detected_layers) == 0) continue;
            // Settled here, so the overlap test below may read bodies_ directly for each
            // candidate.
            const Body& o = settled(slot);
            candidates.push_back({o.bounds, o.layers, slot});
        }
    }
    for (std::uint32_t slot = 0; slot < bodies_.size(); ++slot) {
        if (!bodies_[slot].alive || bodies_[slot].kind != BodyKind::AREA) continue;
        Body& a = settled(slot);
        now.clear();
        // A disabled area, or one with no mask or shapes, is not skipped: its `now` list stays
        // empty, so the merge below reports an exit for everything it detected before.
        if (a.enabled && a.mask != 0 && a.has_bounds) {
            for (const Detectable& d : candidates) {
                if (d.slot == slot || (d.layers & a.mask) == 0 || !bounds_touch(a.bounds, d.bounds)) continue;
                const Body& o = bodies_[d.slot];
                if (pair_overlaps(a, o)) now.push_back({o.serial, id_of(d.slot)});
            }
            std::sort(now.begin(), now.end(), [](const Contact& x, const Contact& y) { return x.serial < y.serial; });
        }
        // Both lists are sorted by serial: walk them together.
        const BodyId area_id = id_of(slot);
        // If the area detected serials 3 and 7 and now overlaps 7 and 9, the walk reports an exit
        // for 3, leaves 7 alone and reports an enter for 9.
        size_t i = 0, j = 0;
        while (i < a.detected.size() || j < now.size()) {
            if (j == now.size() || (i < a.detected.size() && a.detected[i].serial < now[j].serial)) {
                // The slot still holds the detected body, because remove_body() takes a body out
                // of every `detected` list before its slot can be reused.
                Body& o = bodies_[a.detected[i].id.slot];
                auto it = std::find(o.watchers.begin(), o.watchers.end(), slot);
                if (it != o.watchers.end()) o.watchers.erase(it);
                exits.push_back({a.serial, o.serial, make_event(a, area_id, o, a.detected[i].id)});
                ++i;
            } else if (i == a.detected.size() || now[j].serial < a.detected[i].serial) {
                Body& o = bodies_[now[j].id.slot];
                o.watchers.push_back(slot);
                enters.push_back({a.serial, o.serial, make_event(a, area_id, o, now[j].id)});
                ++j;
            } else {
                ++i;
                ++j;
            }
        }
        // The new list, sorted by serial, is the base for the next step. `now` gets the old one
        // and is cleared at the top of the loop, which reuses its storage.
        a.detected.swap(now);
    }
    // Orders events by the age of the area, then of the other body. Slots are visited in index
    // order and reused, so without this sort the event order would depend on earlier removals.
    auto by_pair = [](const PendingEvent& x, const PendingEvent& y) {
        return x.area_serial != y.area_serial ? x.area_serial < y.area_serial : x.other_serial < y.other_serial;
    };
    std::sort(enters.begin(), enters.end(), by_pair);
    std::sort(exits.begin(), exits.end(), by_pair);
    enter_events_.clear();
    exit_events_.clear();
    for (const PendingEvent& e : enters) enter_events_.push_back(e.event);
    for (const PendingEvent& e : exits) exit_events_.push_back(e.event);
}

// Answers from the contact list of the last step(), less bodies removed since; a move made after
// that step does not show yet.
bool PhysicsWorld::is_detecting(BodyId area, BodyId other) const {
    const Body* a = body(area);
    if (!a || !is_valid(other)) return false;
    return std::any_of(a->detected.begin(), a->detected.end(), [&](const Contact& c) { return c.id == other; });
}

} // namespace engine
