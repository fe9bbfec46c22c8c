/*
 * Builds validated collision shapes in a body's local frame. Each factory checks its input first,
 * and on failure logs a warning and returns a default Shape, so a shape with a type other than
 * EMPTY holds finite values. Rectangles, polygons and segments store ready outline points, which
 * local_bounds folds into a box, while circles keep only centre and radius.
 */
#include "engine/physics/shape.h"

#include <cmath>
#include <numbers>
#include <string>

#include "engine/core/log.h"

namespace engine {

namespace {

bool finite(Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

// Convex when every turn has the same sign and the turns add up to one full
// revolution; a star has same-sign turns too but winds more than once.
bool outline_is_convex(const std::vector<Vec2>& p) {
    // A square turns four times by pi/2, total 2 pi, and passes. A five-pointed star turns five
    // times by 144 degrees, total 4 pi, and fails although its signs agree. Straight-on points
    // have a zero cross product and are allowed.
    const size_t n = p.size();
    int sign = 0;
    double total = 0.0;
    for (size_t i = 0; i < n; ++i) {
        Vec2 e0 = p[(i + 1) % n] - p[i];
        Vec2 e1 = p[(i + 2) % n] - p[(i + 1) % n];
        float c = e0.cross(e1);
        int s = c > 0.0f ? 1 : (c < 0.0f ? -1 : 0);
        if (s != 0) {
            if (sign != 0 && s != sign) return false;
            sign = s;
        } else if (e0.dot(e1) < 0.0f) {
            return false;  // the outline folds back on itself
        }
        total += std::atan2(static_cast<double>(c), static_cast<double>(e0.dot(e1)));
    }
    return sign != 0 && std::fabs(std::fabs(total) - 2.0 * std::numbers::pi) < 1e-3;
}

} // namespace

Shape Shape::circle(float radius, Vec2 center) {
    // Written as a negated comparison so that NaN is refused too; a radius of 0 is accepted.
    if (!(radius >= 0.0f) || !std::isfinite(radius) || !finite(center)) {
        log_warning("Physics shape: circle with a bad radius or centre is left empty");
        return {};
    }
    Shape s;
    s.type_ = ShapeType::CIRCLE;
    s.center_ = center;
    s.radius_ = radius;
    s.convex_ = true;
    return s;
}

Shape Shape::rectangle(Vec2 half_extents, Vec2 center, float rotation) {
    if (!(half_extents.x >= 0.0f) || !(half_extents.y >= 0.0f) || !finite(half_extents) || !finite(center) ||
        !std::isfinite(rotation)) {
        log_warning("Physics shape: rectangle with bad extents, centre or rotation is left empty");
        return {};
    }
    Shape s;
    s.type_ = ShapeType::RECTANGLE;
    s.center_ = center;
    s.half_extents_ = half_extents;
    s.rotation_ = rotation;
    s.convex_ = true;
    const float c = std::cos(rotation), sn = std::sin(rotation);
    const Vec2 corners[4] = {{-half_extents.x, -half_extents.y},
                             {half_extents.x, -half_extents.y},
                             {half_extents.x, half_extents.y},
                             {-half_extents.x, half_extents.y}};
    // Points already include centre and rotation: half extents (2, 1) turned by pi/2 put corner
    // (2, 1) at centre + (-1, 2).
    for (Vec2 k : corners) s.points_.push_back(center + Vec2{k.x * c - k.y * sn, k.x * sn + k.y * c});
    return s;
}

Shape Shape::polygon(std::span<const Vec2> points) {
    std::vector<Vec2> clean;
    clean.reserve(points.size());
    for (Vec2 p : points) {
        if (!finite(p)) {
            log_warning("Physics shape: polygon with a non-finite point is left empty");
            return {};
        }
        // Only neighbouring repeats go, so A, A, B, C, A becomes A, B, C once the closing point is
        // dropped below. Repeats further apart stay, as a bridged ring needs them.
        if (clean.empty() || !(clean.back() == p)) clean.push_back(p);
    }
    while (clean.size() > 1 && clean.front() == clean.back()) clean.pop_back();
    if (clean.size() < 3) {
        log_warning("Physics shape: polygon needs at least three distinct points, got " +
                    std::to_string(clean.size()) + "; left empty");
        return {};
    }
    Shape s;
    s.type_ = ShapeType::POLYGON;
    s.points_ = std::move(clean);
    // Reads s.points_ because clean has been moved from.
    s.convex_ = outline_is_convex(s.points_);
    return s;
}

Shape Shape::segment(Vec2 a, Vec2 b) {
    if (!finite(a) || !finite(b)) {
        log_warning("Physics shape: segment with a non-finite end is left empty");
        return {};
    }
    Shape s;
    s.type_ = ShapeType::SEGMENT;
    s.points_ = {a, b};
    s.convex_ = true;
    return s;
}

Rect2 Shape::local_bounds() const {
    switch (type_) {
    case ShapeType::EMPTY: return {};
    case ShapeType::CIRCLE: return {center_ - Vec2{radius_, radius_}, Vec2{2 * radius_, 2 * radius_}};
    default: break;
    }
    // Starts at the first point, not the origin, so a distant outline gets tight bounds. The
    // factories guarantee points for each type that reaches here.
    Rect2 r{points_[0], {}};
    for (Vec2 p : points_) r = r.expand_to(p);
    return r;
}

} // namespace engine
