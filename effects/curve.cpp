/*
 * Sorts the points once, so that sampling can find its segment by binary search.
 */
#include "effects/curve.h"

#include <algorithm>

Curve Curve::linear(float from, float to) { return Curve({{0.0f, from}, {1.0f, to}}); }

Curve::Curve(std::vector<engine::Vec2> points) : points_(std::move(points)) {
    // Stable, so points with equal x keep their given order.
    std::stable_sort(points_.begin(), points_.end(), [](engine::Vec2 a, engine::Vec2 b) { return a.x < b.x; });
}

float Curve::sample(float x) const {
    if (points_.empty()) return 0.0f;
    if (x <= points_.front().x) return points_.front().y;
    if (x >= points_.back().x) return points_.back().y;
    // The checks above leave x strictly between the ends, so both neighbours exist. Between (0, 0)
    // and (1, 2), x = 0.25 gives 0.5.
    auto hi = std::upper_bound(points_.begin(), points_.end(), x,
                               [](float v, engine::Vec2 p) { return v < p.x; });
    auto lo = hi - 1;
    const float span = hi->x - lo->x;
    if (span <= 0.0f) return hi->y;
    return lo->y + (hi->y - lo->y) * ((x - lo->x) / span);
}
