#pragma once
// Definitions, filters, hits and events of the PhysicsWorld.
//
// Result order (every query, every run, fixed by the filter's `order`):
// - NEAREST_FIRST: overlap hits by the squared distance from the query
//   position to the body position, ties by creation order (older first). A
//   limit keeps the nearest hits, so a capped query is stable while bodies
//   move around. It sorts: ask for it only where nearness decides something.
// - GRID: the grid's walk order (spatial_grid.h): bodies too large or too far
//   for the grid first, then the cells row by row from the top, each row left
//   to right, and within a cell in the order the bodies came into it (made
//   there or moved in; moving inside a cell keeps the place). A limit keeps
//   the first hits of that walk and ends it there. No sorting: the same
//   sequence of calls gives the same order on every run.
// Ray hits always come by distance along the ray, ties by creation order.

#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/object_id.h"
#include "engine/math/vec2.h"
#include "engine/physics/body_id.h"
#include "engine/physics/shape.h"

namespace engine {

/// Layer bits 0..31; a body is on the layers set in `layers`.
using LayerMask = std::uint32_t;
inline constexpr LayerMask ALL_LAYERS = 0xFFFFFFFFu;
inline constexpr int DEFAULT_MAX_RESULTS = 32;

/// Solid bodies stop rays; areas only report overlaps (and, with a mask, detect others).
enum class BodyKind { BODY, AREA };

/// The order of overlap hits (see the top of this file).
enum class QueryOrder { NEAREST_FIRST, GRID };

/// Everything a new body needs; the world copies it and keeps no reference.
struct BodyDef {
    BodyKind kind = BodyKind::BODY;
    Vec2 position;
    float rotation = 0.0f;  ///< radians, positive is clockwise on screen
    LayerMask layers = 1;   ///< layers this body is on
    LayerMask mask = 0;     ///< layers an area detects (enter/exit events); stored for bodies
    ObjectId owner = INVALID_OBJECT_ID;
    std::int64_t user_data = 0;
    bool enabled = true;  ///< disabled bodies are never hit and detect nothing
    std::vector<Shape> shapes;
};

/// Filter of overlap queries: bodies and areas both count by default.
struct QueryFilter {
    LayerMask mask = ALL_LAYERS;        ///< hit only bodies on one of these layers; 0 matches nothing
    std::span<const BodyId> exclude{};  ///< never hit these; stale ids are ignored
    int max_results = DEFAULT_MAX_RESULTS;
    bool hit_bodies = true;
    bool hit_areas = true;
    QueryOrder order = QueryOrder::NEAREST_FIRST;
};

/// Filter of ray queries: only solid bodies count by default.
struct RayFilter {
    LayerMask mask = ALL_LAYERS;
    std::span<const BodyId> exclude{};
    int max_results = DEFAULT_MAX_RESULTS;  ///< for ray_cast_all
    bool hit_bodies = true;
    bool hit_areas = false;
};

/// One body found by an overlap query (a body with several shapes is reported
/// once, with its lowest overlapping shape index).
struct OverlapHit {
    BodyId body;
    ObjectId owner = INVALID_OBJECT_ID;
    std::int64_t user_data = 0;
    int shape_index = 0;
};

/// One body found by a grid-order query: its owner and its slot, the index of
/// the body in dense per-body arrays (slots are reused once a body is removed).
struct SlotHit {
    ObjectId owner = INVALID_OBJECT_ID;
    std::uint32_t slot = 0;
};

/// One body struck by a ray (its nearest shape).
struct RayHit {
    BodyId body;
    ObjectId owner = INVALID_OBJECT_ID;
    std::int64_t user_data = 0;
    int shape_index = 0;
    Vec2 point;             ///< world point of contact
    Vec2 normal;            ///< unit surface normal facing the ray
    float distance = 0.0f;  ///< from the ray start to `point`
    float fraction = 0.0f;  ///< distance / ray length, 0..1
};

/// A pair that began or stopped overlapping: `area` detects `other`. Owners and
/// user data are copied so the event stays readable after either is removed.
struct AreaEvent {
    BodyId area;
    BodyId other;
    ObjectId area_owner = INVALID_OBJECT_ID;
    ObjectId other_owner = INVALID_OBJECT_ID;
    std::int64_t area_user_data = 0;
    std::int64_t other_user_data = 0;
};

} // namespace engine
