#include "entities/tower/tower_outline.h"

#include <cmath>
#include <numbers>

using engine::Vec2;

std::vector<Vec2> TowerOutline::grown_convex(const std::vector<Vec2>& polygon, float by, int arc_segments) {
    std::vector<Vec2> points = polygon;
    if (points.size() > 1 && points.front() == points.back()) points.pop_back();
    const size_t n = points.size();
    if (n < 3 || by <= 0.0f) return points;
    float area = 0.0f;
    for (size_t i = 0; i < n; ++i) area += points[i].cross(points[(i + 1) % n]);
    // For a positive sum (clockwise on screen, y down) the outward normal of an edge is (d.y, −d.x).
    const float side = area > 0.0f ? 1.0f : -1.0f;
    auto outward = [&](Vec2 a, Vec2 b) {
        const Vec2 d = (b - a).normalized();
        return Vec2{d.y, -d.x} * side;
    };
    std::vector<Vec2> out;
    out.reserve(n * size_t(arc_segments + 1));
    for (size_t i = 0; i < n; ++i) {
        const Vec2 prev = points[(i + n - 1) % n];
        const Vec2 here = points[i];
        const Vec2 next = points[(i + 1) % n];
        const float from = outward(prev, here).angle();
        float to = outward(here, next).angle();
        // Turn the short way round the corner, in the polygon's own direction.
        float sweep = to - from;
        while (sweep > std::numbers::pi_v<float>) sweep -= 2.0f * std::numbers::pi_v<float>;
        while (sweep < -std::numbers::pi_v<float>) sweep += 2.0f * std::numbers::pi_v<float>;
        for (int s = 0; s <= arc_segments; ++s) {
            const float a = from + sweep * float(s) / float(arc_segments);
            out.push_back(here + Vec2{std::cos(a), std::sin(a)} * by);
        }
    }
    return out;
}
