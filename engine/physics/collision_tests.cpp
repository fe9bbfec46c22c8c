/*
 * Answers overlap, point and ray queries between circles, segments and closed outlines. The public
 * functions pick a path by shape type, handle circles by distance, and reduce the rest to edge
 * tests plus a point-in-outline test for the case where no edge is met. Nothing is stored between
 * calls. Border contact is treated by kind: circles need real penetration to overlap, while edges
 * that merely touch already count.
 */
#include "engine/physics/collision_tests.h"

#include <algorithm>
#include <cmath>

namespace engine::collision {

namespace {

bool is_outline(ShapeType t) { return t == ShapeType::RECTANGLE || t == ShapeType::POLYGON; }

int sign_of(float v) { return v > 0.0f ? 1 : (v < 0.0f ? -1 : 0); }

// Sign of the turn a -> b -> c.
int orient(Vec2 a, Vec2 b, Vec2 c) { return sign_of((b - a).cross(c - a)); }

// For a point already known to be collinear with a-b.
bool within_box(Vec2 p, Vec2 a, Vec2 b) {
    return p.x >= std::min(a.x, b.x) && p.x <= std::max(a.x, b.x) && p.y >= std::min(a.y, b.y) &&
           p.y <= std::max(a.y, b.y);
}

// A closed outline has one edge per point, the last leading back to the first; a segment has one
// fewer. The zero check keeps n - 1 from wrapping around.
size_t edge_count(const ShapeView& s) {
    const size_t n = s.points.size();
    return is_outline(s.type) ? n : (n > 0 ? n - 1 : 0);
}

// Stands in as the normal when a ray starts inside a shape and crosses no surface; a zero-length
// ray gives the zero vector.
Vec2 reverse_direction(Vec2 from, Vec2 to) { return (from - to).normalized(); }

bool circle_touches(Vec2 c, float r, const ShapeView& s) {
    // A small circle deep inside an outline is near no edge, so the centre is tested first.
    if (is_outline(s.type) && point_in_outline(s.points, c)) return true;
    const float r2 = r * r;
    const size_t n = s.points.size(), edges = edge_count(s);
    for (size_t i = 0; i < edges; ++i)
        if (distance_squared_to_segment(c, s.points[i], s.points[(i + 1) % n]) < r2) return true;
    return false;
}

bool outlines_touch(const ShapeView& a, const ShapeView& b) {
    const size_t na = a.points.size(), nb = b.points.size();
    const size_t ea = edge_count(a), eb = edge_count(b);
    for (size_t i = 0; i < ea; ++i) {
        Vec2 p0 = a.points[i], p1 = a.points[(i + 1) % na];
        for (size_t j = 0; j < eb; ++j)
            if (segments_intersect(p0, p1, b.points[j], b.points[(j + 1) % nb])) return true;
    }
    // No boundaries cross: either one lies wholly inside the other or they are apart.
    if (is_outline(b.type) && point_in_outline(b.points, a.points[0])) return true;
    // With no crossing, one point speaks for the whole shape: if it is inside, all of it is. Two
    // segments skip both checks.
    if (is_outline(a.type) && point_in_outline(a.points, b.points[0])) return true;
    return false;
}

// Solves p + t*d = a + u*e, with t along the ray and u along the segment. For a ray from (0, 0) to
// (10, 0) and a segment from (4, -1) to (4, 1), denom is 20, t is 8/20 = 0.4 and u is 10/20 = 0.5.
bool ray_vs_segment(Vec2 p, Vec2 d, Vec2 a, Vec2 b, RayContact& out) {
    const Vec2 e = b - a;
    const float denom = d.cross(e);
    const Vec2 ap = a - p;
    // Zero when the two are parallel or when either has no length; the divisions below need it
    // non-zero.
    if (denom == 0.0f) {
        if (ap.cross(d) != 0.0f) return false;  // parallel, apart
        const float dd = d.dot(d);
        if (dd == 0.0f) {
            // A zero-length ray is a point.
            if (!within_box(p, a, b) || e.cross(p - a) != 0.0f) return false;
            out = {0.0f, {}};
            return true;
        }
        // Both ends as fractions of the ray: a collinear segment from x = 4 to 6 on a ray from 0
        // to 10 spans 0.4 to 0.6 and is hit at 0.4. A start within the segment gives a negative
        // `lo`, raised to 0.
        float ta = ap.dot(d) / dd, tb = (b - p).dot(d) / dd;
        float lo = std::min(ta, tb), hi = std::max(ta, tb);
        if (hi < 0.0f || lo > 1.0f) return false;
        out = {std::max(lo, 0.0f), (-d).normalized()};
        return true;
    }
    const float t = ap.cross(e) / denom;
    const float u = ap.cross(d) / denom;
    if (t < 0.0f || t > 1.0f || u < 0.0f || u > 1.0f) return false;
    Vec2 n = e.orthogonal().normalized();
    // The side the perpendicular falls on depends on the order of the end points, so it is turned
    // to face the ray's start.
    if (n.dot(d) > 0.0f) n = -n;
    out = {t, n};
    return true;
}

} // namespace

// Counts the edges crossed by a line going right from `p`; an odd number means inside. Border
// points are not treated evenly: in a square from 0 to 10, (0, 5) is inside and (10, 5) is not, so
// callers that need the border test the edges as well.
bool point_in_outline(std::span<const Vec2> pts, Vec2 p) {
    bool inside = false;
    const size_t n = pts.size();
    for (size_t i = 0, j = n - 1; i < n; j = i++) {
        Vec2 a = pts[i], b = pts[j];
        // Counting an end level with `p` on one side only means a shared corner is not counted
        // twice. It also skips horizontal edges, so the division below is never by zero.
        if ((a.y > p.y) != (b.y > p.y)) {
            float x = a.x + (b.x - a.x) * (p.y - a.y) / (b.y - a.y);
            if (p.x < x) inside = !inside;
        }
    }
    return inside;
}

float distance_squared_to_segment(Vec2 p, Vec2 a, Vec2 b) {
    const Vec2 e = b - a;
    const float len2 = e.length_squared();
    // The clamp keeps the nearest point between the ends; a segment of no length is measured from
    // `a`.
    float t = len2 > 0.0f ? std::clamp((p - a).dot(e) / len2, 0.0f, 1.0f) : 0.0f;
    return (a + e * t).distance_squared_to(p);
}

bool segments_intersect(Vec2 a, Vec2 b, Vec2 c, Vec2 d) {
    const int o1 = orient(a, b, c), o2 = orient(a, b, d);
    const int o3 = orient(c, d, a), o4 = orient(c, d, b);
    // A proper crossing: each segment has its ends on opposite sides of the other.
    if (o1 * o2 < 0 && o3 * o4 < 0) return true;
    // A zero turn means an end lies on the other's line, and the box check then decides whether it
    // is on the segment. This also covers collinear overlap: (0, 0)-(4, 0) and (2, 0)-(6, 0) meet
    // through c.
    if (o1 == 0 && within_box(c, a, b)) return true;
    if (o2 == 0 && within_box(d, a, b)) return true;
    if (o3 == 0 && within_box(a, c, d)) return true;
    if (o4 == 0 && within_box(b, c, d)) return true;
    return false;
}

bool overlap(const ShapeView& a, const ShapeView& b) {
    if (a.type == ShapeType::EMPTY || b.type == ShapeType::EMPTY) return false;
    if (a.type == ShapeType::CIRCLE && b.type == ShapeType::CIRCLE) {
        const float r = a.radius + b.radius;
        // Strict, so circles that just touch do not overlap: radii 2 and 3 at distance 5 compare
        // 25 < 25.
        return a.center.distance_squared_to(b.center) < r * r;
    }
    if (a.type == ShapeType::CIRCLE) return circle_touches(a.center, a.radius, b);
    if (b.type == ShapeType::CIRCLE) return circle_touches(b.center, b.radius, a);
    return outlines_touch(a, b);
}

bool contains_point(const ShapeView& s, Vec2 p) {
    switch (s.type) {
    case ShapeType::EMPTY: return false;
    case ShapeType::CIRCLE: return s.center.distance_squared_to(p) < s.radius * s.radius;
    case ShapeType::SEGMENT: {
        Vec2 a = s.points[0], b = s.points[1];
        return (b - a).cross(p - a) == 0.0f && within_box(p, a, b);
    }
    default: break;
    }
    // The outline test alone would miss part of the border, so the edges are checked afterwards
    // and the whole border counts as contained. A circle's rim does not.
    if (point_in_outline(s.points, p)) return true;
    const size_t n = s.points.size();
    for (size_t i = 0; i < n; ++i) {
        Vec2 a = s.points[i], b = s.points[(i + 1) % n];
        if ((b - a).cross(p - a) == 0.0f && within_box(p, a, b)) return true;
    }
    return false;
}

bool ray_cast(const ShapeView& s, Vec2 from, Vec2 to, RayContact& out) {
    const Vec2 d = to - from;
    switch (s.type) {
    case ShapeType::EMPTY: return false;
    case ShapeType::CIRCLE: {
        const Vec2 m = from - s.center;
        const float c = m.length_squared() - s.radius * s.radius;
        if (c < 0.0f) {
            out = {0.0f, reverse_direction(from, to)};
            return true;
        }
        const float a = d.length_squared();
        // A zero-length ray that is not inside cannot hit, and `a` is a divisor below.
        if (a == 0.0f) return false;
        const float b = m.dot(d);
        const float disc = b * b - a * c;
        if (disc < 0.0f) return false;
        // The smaller root is where the ray enters. From (0, 0) to (10, 0) with a circle of radius
        // 2 at (5, 0): a = 100, b = -50, c = 21, disc = 400, so t = (50 - 20) / 100 = 0.3. A
        // negative t means the circle lies behind the start.
        const float t = (-b - std::sqrt(disc)) / a;
        if (t < 0.0f || t > 1.0f) return false;
        out = {t, (m + d * t).normalized()};
        return true;
    }
    case ShapeType::SEGMENT: return ray_vs_segment(from, d, s.points[0], s.points[1], out);
    default: break;
    }
    if (point_in_outline(s.points, from)) {
        out = {0.0f, reverse_direction(from, to)};
        return true;
    }
    bool hit = false;
    const size_t n = s.points.size();
    for (size_t i = 0; i < n; ++i) {
        RayContact c;
        // Keeps the nearest edge hit; on equal fractions, as at a corner, the earlier edge and its
        // normal win. `out` is read only after a first hit has filled it.
        if (ray_vs_segment(from, d, s.points[i], s.points[(i + 1) % n], c) && (!hit || c.fraction < out.fraction)) {
            out = c;
            hit = true;
        }
    }
    return hit;
}

} // namespace engine::collision
