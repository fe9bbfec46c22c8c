/*
 * Rectangle arithmetic on a corner and a size, with the far corner derived when needed. The tests
 * and the merging functions assume a size that is not negative and do not check it.
 */
#pragma once
#include <algorithm>
#include "engine/math/vec2.h"

namespace engine {

/// Axis-aligned rectangle: position is the top-left corner, size is non-negative.
struct Rect2 {
    Vec2 position;
    Vec2 size;

    constexpr Rect2() = default;
    constexpr Rect2(Vec2 p, Vec2 s) : position(p), size(s) {}
    constexpr Rect2(float x, float y, float w, float h) : position(x, y), size(w, h) {}

    constexpr Vec2 end() const { return position + size; }
    constexpr Vec2 center() const { return position + size * 0.5f; }
    constexpr bool operator==(const Rect2&) const = default;
    // The left and top edges belong to the rectangle, the right and bottom do not, so tiles placed
    // side by side never share a point.
    constexpr bool has_point(Vec2 p) const {
        return p.x >= position.x && p.y >= position.y && p.x < position.x + size.x && p.y < position.y + size.y;
    }
    // Strict comparisons: rectangles that only share an edge do not intersect.
    constexpr bool intersects(const Rect2& o) const {
        return position.x < o.position.x + o.size.x && o.position.x < position.x + size.x &&
               position.y < o.position.y + o.size.y && o.position.y < position.y + size.y;
    }
    // A zero-sized rectangle still counts as a point, so merging with a default one pulls in (0,
    // 0).
    Rect2 merge(const Rect2& o) const {
        Vec2 a{std::min(position.x, o.position.x), std::min(position.y, o.position.y)};
        Vec2 b{std::max(end().x, o.end().x), std::max(end().y, o.end().y)};
        return {a, b - a};
    }
    Rect2 expand_to(Vec2 p) const {
        Vec2 a{std::min(position.x, p.x), std::min(position.y, p.y)};
        Vec2 b{std::max(end().x, p.x), std::max(end().y, p.y)};
        return {a, b - a};
    }
    // Moves each side by `by`, so the size changes by twice that.
    constexpr Rect2 grow(float by) const {
        return {position - Vec2{by, by}, size + Vec2{2 * by, 2 * by}};
    }
};

} // namespace engine
