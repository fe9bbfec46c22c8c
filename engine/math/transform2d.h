/*
 * Builds, combines and inverts 2D transforms. Points go through xform(), which adds the origin;
 * directions and sizes go through basis_xform(), which leaves it out.
 */
#pragma once
#include <cmath>
#include "engine/math/vec2.h"

namespace engine {

/// 2D affine transform: columns x and y are the basis, origin the translation.
struct Transform2D {
    Vec2 x{1, 0};
    Vec2 y{0, 1};
    Vec2 origin{0, 0};

    constexpr Transform2D() = default;
    constexpr Transform2D(Vec2 x_, Vec2 y_, Vec2 o) : x(x_), y(y_), origin(o) {}
    static Transform2D make(Vec2 position, float rotation, Vec2 scale = {1, 1}) {
        // Skips the trigonometry and keeps the off-axis terms exactly zero.
        if (rotation == 0.0f) return {Vec2{scale.x, 0}, Vec2{0, scale.y}, position};
        float c = std::cos(rotation), s = std::sin(rotation);
        return {Vec2{c, s} * scale.x, Vec2{-s, c} * scale.y, position};
    }
    constexpr Vec2 xform(Vec2 v) const { return {x.x * v.x + y.x * v.y + origin.x, x.y * v.x + y.y * v.y + origin.y}; }
    constexpr Vec2 basis_xform(Vec2 v) const { return {x.x * v.x + y.x * v.y, x.y * v.x + y.y * v.y}; }
    // The right-hand transform is applied first: (a * b).xform(v) matches a.xform(b.xform(v)) up
    // to rounding.
    constexpr Transform2D operator*(const Transform2D& o) const {
        return {basis_xform(o.x), basis_xform(o.y), xform(o.origin)};
    }
    constexpr float determinant() const { return x.x * y.y - x.y * y.x; }
    Transform2D affine_inverse() const {
        float det = determinant();
        // A transform with no inverse gives an all-zero one, which maps every point to (0, 0)
        // instead of producing infinities.
        float idet = det != 0.0f ? 1.0f / det : 0.0f;
        Transform2D inv{{y.y * idet, -x.y * idet}, {-y.x * idet, x.x * idet}, {}};
        // Needs the inverted basis filled in above. For scale 2 and origin (10, 0) the basis is
        // 0.5 and the origin becomes (-5, 0), so (12, 0) maps back to (1, 0).
        inv.origin = -inv.basis_xform(origin);
        return inv;
    }
    // Lengths are never negative, so a mirrored axis loses its sign here.
    Vec2 get_scale() const { return {x.length(), y.length()}; }
    float get_rotation() const { return std::atan2(x.y, x.x); }
};

} // namespace engine
