/*
 * Turns a polygon outline, with or without holes, into triangle indices appended to the caller's
 * vector. A convex outline of up to 4096 points without holes becomes a fan. Other input is copied
 * into a Ring, bridge_hole splices the holes in, and clip_ears cuts the resulting single loop into
 * triangles. The outline must have positive signed area and the holes negative before bridging,
 * because the corner tests go by the sign alone.
 */
#include "engine/render/triangulator.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

namespace {

// Both vectors run in step, one id per position. A bridge stores its two end points twice with the
// same ids, so triangles on either side share the caller's vertices.
struct Ring {
    std::vector<Vec2> pos;          // ring order, bridge points repeated
    std::vector<std::uint32_t> ids; // index into the caller's layout
};

float cross3(Vec2 a, Vec2 b, Vec2 c) { return (b - a).cross(c - b); }

// Points on an edge count as inside. The corners must have positive winding, or inner points would
// fail the tests.
bool in_triangle(Vec2 a, Vec2 b, Vec2 c, Vec2 p) {
    return (b - a).cross(p - a) >= 0.0f && (c - b).cross(p - b) >= 0.0f && (a - c).cross(p - c) >= 0.0f;
}

// Links a hole into the ring through a bridge to a vertex visible from the
// hole's rightmost point, so the result is one simple (weakly) polygon.
bool bridge_hole(Ring& ring, const std::vector<Vec2>& hole, std::uint32_t first_id) {
    size_t m = 0;
    for (size_t i = 1; i < hole.size(); ++i)
        if (hole[i].x > hole[m].x) m = i;
    const Vec2 mp = hole[m];
    const size_t n = ring.pos.size();
    float best_x = std::numeric_limits<float>::infinity();
    size_t best = n;
    for (size_t i = 0; i < n; ++i) {
        Vec2 a = ring.pos[i], b = ring.pos[(i + 1) % n];
        if ((a.y > mp.y) == (b.y > mp.y) && a.y != mp.y && b.y != mp.y) continue;
        // A level edge would divide by zero below. If it lies on the ray, its nearer end is the
        // candidate.
        if (a.y == b.y) {
            if (a.y != mp.y) continue;
            float x = std::min(a.x, b.x);
            if (x >= mp.x && x < best_x) { best_x = x; best = a.x < b.x ? i : (i + 1) % n; }
            continue;
        }
        // Finds where the edge crosses the ray going right from the hole. For a = (10, 0), b =
        // (14, 8) and mp.y = 2, t is 0.25 and x is 11; b has the larger x and becomes the
        // candidate.
        float t = (mp.y - a.y) / (b.y - a.y);
        if (t < 0.0f || t > 1.0f) continue;
        float x = a.x + t * (b.x - a.x);
        if (x >= mp.x && x < best_x) {
            best_x = x;
            best = a.x > b.x ? i : (i + 1) % n;
        }
    }
    if (best == n) return false;
    // A reflex vertex inside the triangle (M, hit point, candidate) may hide the
    // candidate; take the one closest in angle to the ray instead.
    Vec2 hit{best_x, mp.y};
    Vec2 cand = ring.pos[best];
    if (cand != hit) {
        float best_tan = std::numeric_limits<float>::infinity();
        Vec2 ta = mp, tb = hit, tc = cand;
        // in_triangle needs positive winding, and the candidate may lie on either side of the ray.
        if ((tb - ta).cross(tc - ta) < 0.0f) std::swap(tb, tc);
        for (size_t i = 0; i < n; ++i) {
            Vec2 p = ring.pos[i];
            if (i == best || p.x < mp.x || p == ta) continue;
            if (!in_triangle(ta, tb, tc, p)) continue;
            float tan = std::fabs(p.y - mp.y) / std::max(p.x - mp.x, 1e-9f);
            if (tan < best_tan || (tan == best_tan && p.x < ring.pos[best].x)) {
                best_tan = tan;
                best = i;
            }
        }
    }
    Ring out;
    out.pos.reserve(n + hole.size() + 2);
    out.ids.reserve(n + hole.size() + 2);
    // The new order is the ring up to the bridge vertex, the hole once round from m back to m,
    // then the bridge vertex again and the rest. An outline of 4 and a hole of 3 give 4 + 3 + 2 =
    // 9 entries.
    for (size_t i = 0; i <= best; ++i) { out.pos.push_back(ring.pos[i]); out.ids.push_back(ring.ids[i]); }
    for (size_t k = 0; k <= hole.size(); ++k) {
        size_t h = (m + k) % hole.size();
        out.pos.push_back(hole[h]);
        out.ids.push_back(first_id + std::uint32_t(h));
    }
    for (size_t i = best; i < n; ++i) { out.pos.push_back(ring.pos[i]); out.ids.push_back(ring.ids[i]); }
    ring = std::move(out);
    return true;
}

// Works on a linked list of the corners still left, held as index arrays so that a removal moves
// no points. The ring must have positive area, since only a corner with a positive cross product
// can be an ear.
void clip_ears(const Ring& ring, std::vector<std::uint32_t>& out) {
    const size_t n = ring.pos.size();
    if (n < 3) return;
    thread_local std::vector<std::uint32_t> prev, next;
    prev.resize(n);
    next.resize(n);
    for (size_t i = 0; i < n; ++i) {
        prev[i] = std::uint32_t((i + n - 1) % n);
        next[i] = std::uint32_t((i + 1) % n);
    }
    size_t remaining = n;
    std::uint32_t i = 0;
    size_t misses = 0;
    auto emit = [&](std::uint32_t a, std::uint32_t b, std::uint32_t c) {
        out.push_back(ring.ids[a]);
        out.push_back(ring.ids[b]);
        out.push_back(ring.ids[c]);
    };
    auto remove = [&](std::uint32_t v) {
        next[prev[v]] = next[v];
        prev[next[v]] = prev[v];
        --remaining;
    };
    while (remaining > 3) {
        std::uint32_t p = prev[i], nx = next[i];
        Vec2 a = ring.pos[p], b = ring.pos[i], c = ring.pos[nx];
        float cr = cross3(a, b, c);
        bool ear = false;
        if (cr == 0.0f) {
            // Zero-area corner (collinear or a spike): drop it, nothing to fill.
            remove(i);
            i = nx;
            misses = 0;
            continue;
        }
        if (cr > 0.0f) {
            ear = true;
            for (std::uint32_t v = next[nx]; v != p; v = next[v]) {
                Vec2 q = ring.pos[v];
                // Bridge ends occur twice in the ring. A copy sits exactly on a corner, which
                // in_triangle counts as inside, so it would block the ears beside the bridge.
                if (q == a || q == b || q == c) continue;
                if (in_triangle(a, b, c, q)) { ear = false; break; }
            }
        }
        if (ear || misses > remaining) {
            // After a full lap without an ear the input is not simple; clipping
            // anyway keeps the loop finite.
            if (cr > 0.0f) emit(p, i, nx);
            remove(i);
            i = nx;
            misses = 0;
        } else {
            i = nx;
            ++misses;
        }
    }
    std::uint32_t p = prev[i], nx = next[i];
    if (cross3(ring.pos[p], ring.pos[i], ring.pos[nx]) > 0.0f) emit(p, i, nx);
}

} // namespace

float Triangulator::signed_area(std::span<const Vec2> points) {
    // Summed in double so that less precision is lost when large products cancel. The square
    // (0,0), (1,0), (1,1), (0,1) sums to 2 and gives 1; an empty span gives 0.
    double sum = 0.0;
    const size_t n = points.size();
    for (size_t i = 0; i < n; ++i) {
        const Vec2& a = points[i];
        const Vec2& b = points[(i + 1) % n];
        sum += double(a.x) * b.y - double(b.x) * a.y;
    }
    return float(sum * 0.5);
}

bool Triangulator::is_convex(std::span<const Vec2> points) {
    const size_t n = points.size();
    if (n < 3) return false;
    int sign = 0;
    for (size_t i = 0; i < n; ++i) {
        float cr = cross3(points[i], points[(i + 1) % n], points[(i + 2) % n]);
        if (cr == 0.0f) continue;
        int s = cr > 0.0f ? 1 : -1;
        if (sign == 0) sign = s;
        else if (s != sign) return false;
    }
    // The sign stays 0 when all corners are collinear, so a straight line does not count as
    // convex.
    return sign != 0;
}

bool Triangulator::triangulate(std::span<const Vec2> points, std::vector<std::uint32_t>& out) {
    return triangulate_with_holes(points, {}, out);
}

bool Triangulator::triangulate_with_holes(std::span<const Vec2> outer, std::span<const std::vector<Vec2>> holes,
                                          std::vector<std::uint32_t>& out) {
    const size_t n = outer.size();
    if (n < 3) return false;
    if (holes.empty() && n <= 4096 && is_convex(outer)) {
        // Fan; the winding is fixed up so every triangle faces the same way.
        bool flip = signed_area(outer) < 0.0f;
        // Four points give 0 1 2 and 0 2 3, or 0 2 1 and 0 3 2 when flipped.
        for (std::uint32_t i = 1; i + 1 < n; ++i) {
            out.push_back(0);
            out.push_back(flip ? i + 1 : i);
            out.push_back(flip ? i : i + 1);
        }
        return true;
    }
    thread_local Ring ring;
    ring.pos.assign(outer.begin(), outer.end());
    ring.ids.resize(n);
    for (std::uint32_t i = 0; i < n; ++i) ring.ids[i] = i;
    if (signed_area(outer) < 0.0f) {
        // Positions and ids turn together, so each id still names the caller's point.
        std::reverse(ring.pos.begin(), ring.pos.end());
        std::reverse(ring.ids.begin(), ring.ids.end());
    }
    // Holes wind the other way; bridge them rightmost first so later bridges
    // never cross earlier ones.
    struct HoleRef { size_t index; std::uint32_t first_id; float max_x; };
    std::vector<HoleRef> order;
    std::uint32_t next_id = std::uint32_t(n);
    for (size_t h = 0; h < holes.size(); ++h) {
        float mx = -std::numeric_limits<float>::infinity();
        for (const Vec2& p : holes[h]) mx = std::max(mx, p.x);
        // Holes of fewer than three points are not cut out, but still count in next_id. With 4
        // outer points and holes of 2 and 3, the second hole starts at id 6.
        if (holes[h].size() >= 3) order.push_back({h, next_id, mx});
        next_id += std::uint32_t(holes[h].size());
    }
    std::sort(order.begin(), order.end(), [](const HoleRef& a, const HoleRef& b) { return a.max_x > b.max_x; });
    for (const HoleRef& ref : order) {
        std::vector<Vec2> hole = holes[ref.index];
        bool reversed = signed_area(hole) > 0.0f;
        if (reversed) std::reverse(hole.begin(), hole.end());
        // A hole with no ring edge to its right is left out and its area stays filled; the call
        // still returns true.
        if (!bridge_hole(ring, hole, ref.first_id)) continue;
        if (reversed) {
            // bridge_hole numbered the reversed points; map them back.
            const std::uint32_t count = std::uint32_t(hole.size());
            // The whole ring is scanned because the hole's bridge point occurs twice. With
            // first_id 4 and count 3, id 4 becomes 6, 5 stays and 6 becomes 4.
            for (std::uint32_t& id : ring.ids)
                if (id >= ref.first_id && id < ref.first_id + count)
                    id = ref.first_id + (count - 1 - (id - ref.first_id));
        }
    }
    clip_ears(ring, out);
    return true;
}

} // namespace engine
