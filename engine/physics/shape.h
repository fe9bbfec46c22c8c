#pragma once
// Collision shape in its body's local frame. Made by the factories below;
// bad input (negative or non-finite sizes, fewer than three distinct polygon
// points) logs a warning and gives an empty shape that overlaps nothing.

#include <span>
#include <vector>

#include "engine/math/rect2.h"
#include "engine/math/vec2.h"

namespace engine {

enum class ShapeType { EMPTY, CIRCLE, RECTANGLE, POLYGON, SEGMENT };

class Shape {
public:
    /// The empty shape: no area, never hit.
    Shape() = default;

    /// Circle of `radius` (>= 0) around `center`.
    static Shape circle(float radius, Vec2 center = {});
    /// Rectangle reaching `half_extents` to each side of `center`, turned by
    /// `rotation` radians about its centre (positive is clockwise on screen).
    static Shape rectangle(Vec2 half_extents, Vec2 center = {}, float rotation = 0.0f);
    /// Any simple polygon, convex or concave, in either winding. A closing point
    /// equal to the first is dropped, as are repeated points. Self-crossing
    /// outlines are read by the even-odd rule (a ring with a bridge has a hole).
    static Shape polygon(std::span<const Vec2> points);
    /// Line segment from `a` to `b` (no area).
    static Shape segment(Vec2 a, Vec2 b);

    ShapeType type() const { return type_; }
    bool is_empty() const { return type_ == ShapeType::EMPTY; }
    /// Circle and rectangle centre.
    Vec2 center() const { return center_; }
    float radius() const { return radius_; }
    Vec2 half_extents() const { return half_extents_; }
    float rotation() const { return rotation_; }
    /// Outline (rectangle corners, cleaned polygon points without the closing
    /// repeat) or the two segment ends; empty for circles.
    const std::vector<Vec2>& points() const { return points_; }
    /// True for circles, rectangles, segments and convex polygons.
    bool is_convex() const { return convex_; }
    /// Bounds in the local frame; an empty rect for the empty shape.
    Rect2 local_bounds() const;

private:
    ShapeType type_ = ShapeType::EMPTY;
    Vec2 center_;
    float radius_ = 0.0f;
    Vec2 half_extents_;
    float rotation_ = 0.0f;
    std::vector<Vec2> points_;
    bool convex_ = false;
};

} // namespace engine
