#pragma once
// Exact overlap and ray tests on shapes already placed in world space.
// Internal to the physics world; tests may call them directly.
//
// Contact rule: circles count when the other shape comes closer than their
// radius (tangent circles do not overlap); polygons and segments count as soon
// as they share a point, edges included.

#include <span>

#include "engine/math/vec2.h"
#include "engine/physics/shape.h"

namespace engine::collision {

/// A shape in world space: a circle (center, radius), a closed outline
/// (rectangle or polygon) or an open two-point segment.
struct ShapeView {
    ShapeType type = ShapeType::EMPTY;
    Vec2 center;
    float radius = 0.0f;
    std::span<const Vec2> points;
};

struct RayContact {
    float fraction = 0.0f;  // 0 at the ray start, 1 at its end
    Vec2 normal;            // unit, facing the ray; the reverse ray direction when the ray starts inside
};

/// Even-odd point-in-outline test; points on an edge may go either way.
bool point_in_outline(std::span<const Vec2> outline, Vec2 p);
/// Squared distance from `p` to the segment a-b.
float distance_squared_to_segment(Vec2 p, Vec2 a, Vec2 b);
/// Whether segments a-b and c-d share a point (touching and collinear overlap count).
bool segments_intersect(Vec2 a, Vec2 b, Vec2 c, Vec2 d);

/// Whether the shapes overlap under the contact rule above.
bool overlap(const ShapeView& a, const ShapeView& b);
/// Whether `p` lies inside the shape (on a polygon edge counts; on a circle's rim does not).
bool contains_point(const ShapeView& s, Vec2 p);
/// First contact of the segment from `from` to `to` with the shape. A ray that
/// starts inside a circle or closed outline hits it at fraction 0.
bool ray_cast(const ShapeView& s, Vec2 from, Vec2 to, RayContact& out);

} // namespace engine::collision
