/*
 * Supplies the float vector used for positions and directions, and an integer vector for cells
 * with an ordering and a hash for use in containers. Operations return new values, apart from the
 * compound assignments, which change the vector in place. The angle functions all use radians and
 * share one turning direction, so from_angle(), angle() and rotated() can be combined freely.
 */
#pragma once
// 2D vector in screen coordinates: x grows to the right, y downward.
// A positive angle turns clockwise on the screen.

#include <cmath>
#include <functional>

namespace engine {

struct Vec2 {
    float x = 0.0f;
    float y = 0.0f;

    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}

    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator*(Vec2 o) const { return {x * o.x, y * o.y}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    constexpr Vec2 operator/(Vec2 o) const { return {x / o.x, y / o.y}; }
    constexpr Vec2& operator+=(Vec2 o) { x += o.x; y += o.y; return *this; }
    constexpr Vec2& operator-=(Vec2 o) { x -= o.x; y -= o.y; return *this; }
    constexpr Vec2& operator*=(float s) { x *= s; y *= s; return *this; }
    constexpr Vec2& operator/=(float s) { x /= s; y /= s; return *this; }
    // Exact comparison of both floats; is_equal_approx() is the one that tolerates rounding.
    constexpr bool operator==(const Vec2&) const = default;

    constexpr float dot(Vec2 o) const { return x * o.x + y * o.y; }
    // Positive when `o` lies clockwise of this vector on the screen, zero when they are parallel:
    // (1, 0) cross (0, 1) is 1.
    constexpr float cross(Vec2 o) const { return x * o.y - y * o.x; }
    constexpr float length_squared() const { return x * x + y * y; }
    float length() const { return std::sqrt(length_squared()); }
    float distance_to(Vec2 o) const { return (o - *this).length(); }
    // Spares the square root; compare it with a squared distance.
    constexpr float distance_squared_to(Vec2 o) const { return (o - *this).length_squared(); }
    /// Unit vector in the same direction; the zero vector stays zero.
    Vec2 normalized() const {
        float l = length();
        return l > 0.0f ? Vec2{x / l, y / l} : Vec2{};
    }
    /// Angle in radians from the +x axis (clockwise on screen).
    float angle() const { return std::atan2(y, x); }
    // Treats both vectors as positions and gives the direction from this one to `to`, not the
    // angle between them.
    float angle_to_point(Vec2 to) const { return (to - *this).angle(); }
    // A quarter turn takes (1, 0) to (0, 1), which points down on the screen.
    Vec2 rotated(float radians) const {
        float c = std::cos(radians), s = std::sin(radians);
        return {x * c - y * s, x * s + y * c};
    }
    /// The perpendicular of (x, y) is (y, -x).
    constexpr Vec2 orthogonal() const { return {y, -x}; }
    // `t` is not clamped, so values outside 0 to 1 go past the ends.
    constexpr Vec2 lerp(Vec2 to, float t) const { return {x + (to.x - x) * t, y + (to.y - y) * t}; }
    Vec2 move_toward(Vec2 to, float delta) const {
        Vec2 d = to - *this;
        float l = d.length();
        // Landing exactly on `to` once it is within reach prevents overshoot, and the tiny limit
        // avoids dividing by a zero length. From (0, 0) to (10, 0) a delta of 3 gives (3, 0).
        return (l <= delta || l <= 1e-6f) ? to : *this + d / l * delta;
    }
    bool is_equal_approx(Vec2 o, float eps = 1e-5f) const {
        return std::fabs(x - o.x) <= eps && std::fabs(y - o.y) <= eps;
    }
    static Vec2 from_angle(float radians) { return {std::cos(radians), std::sin(radians)}; }
};

constexpr Vec2 operator*(float s, Vec2 v) { return {v.x * s, v.y * s}; }

struct Vec2i {
    int x = 0;
    int y = 0;
    constexpr Vec2i() = default;
    constexpr Vec2i(int x_, int y_) : x(x_), y(y_) {}
    constexpr Vec2i operator+(Vec2i o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2i operator-(Vec2i o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2i operator*(int s) const { return {x * s, y * s}; }
    constexpr bool operator==(const Vec2i&) const = default;
    /// Row-major order (y, then x): the fixed cell order of tile layers.
    constexpr bool operator<(const Vec2i& o) const { return y != o.y ? y < o.y : x < o.x; }
    // Floats hold whole numbers exactly only up to 2^24, so larger cells may be rounded.
    constexpr Vec2 to_vec2() const { return {float(x), float(y)}; }
};

} // namespace engine

template <>
struct std::hash<engine::Vec2i> {
    size_t operator()(const engine::Vec2i& v) const noexcept {
        // x fills the high half and y the low half. The unsigned cast stops a negative y from
        // spreading its sign bits over x.
        return std::hash<long long>()((static_cast<long long>(v.x) << 32) ^ static_cast<unsigned>(v.y));
    }
};
