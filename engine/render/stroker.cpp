/*
 * Widens a polyline into triangles. Repeated points are dropped first; then each point gets the
 * edge corners of its joint, with bevel and round corners filled on the spot; then one quad per
 * segment runs from the exit edge of one joint to the entry edge of the next. Round ends come
 * last, as half-circle fans.
 */
#include "engine/render/stroker.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace engine {

int Stroker::round_segments(float radius, float arc_radians) {
    // A full circle gets half the radius in segments, held to 8 to 128, and an arc its share,
    // rounded up. Radius 20 gives 10 a turn, so a quarter turn needs 2.5 and gets 3.
    float full = std::clamp(radius * 0.5f, 8.0f, 128.0f);
    return std::max(2, int(std::ceil(full * std::fabs(arc_radians) / (2.0f * std::numbers::pi_v<float>))));
}

namespace {

// `from` must have unit length; the sign of `sweep` sets the way round.
void fan(MeshBuilder& out, Vec2 center, Vec2 from, float radius, float sweep, Vec2 uv, const Color& color) {
    int segs = Stroker::round_segments(radius, sweep);
    std::uint32_t c = out.add(center, uv, color);
    float a0 = from.angle();
    std::uint32_t prev = out.add(center + from * radius, uv, color);
    for (int i = 1; i <= segs; ++i) {
        float a = a0 + sweep * float(i) / float(segs);
        std::uint32_t v = out.add(center + Vec2::from_angle(a) * radius, uv, color);
        out.triangle(c, prev, v);
        prev = v;
    }
}

} // namespace

void Stroker::stroke(std::span<const Vec2> input, const LineStyle& style, const Color& color, Vec2 uv,
                     MeshBuilder& out) {
    thread_local std::vector<Vec2> pts;
    pts.clear();
    // Compares with the last point kept, so a run of tiny steps still adds up.
    for (const Vec2& p : input)
        if (pts.empty() || !pts.back().is_equal_approx(p, 1e-4f)) pts.push_back(p);
    bool closed = style.closed;
    // A first point repeated at the end would make a closing segment without length or direction.
    if (closed && pts.size() > 2 && pts.front().is_equal_approx(pts.back(), 1e-4f)) pts.pop_back();
    if (pts.size() < 2) return;
    if (pts.size() < 3) closed = false;
    const float hw = std::max(style.width, 0.0f) * 0.5f;
    // Negated so that a NaN width stops here too.
    if (!(hw > 0.0f)) return;
    const size_t n = pts.size();
    const size_t segs = closed ? n : n - 1;
    auto dir = [&](size_t s) { return (pts[(s + 1) % n] - pts[s]).normalized(); };
    auto seg_len = [&](size_t s) { return pts[s].distance_to(pts[(s + 1) % n]); };
    auto normal = [](Vec2 d) { return Vec2{-d.y, d.x}; };

    // Each point has the edge where its incoming segment ends and the edge where
    // the outgoing one starts, on the +normal and -normal sides. Segments are
    // quads between them, so nothing overlaps (translucent lines stay even).
    struct Joint { Vec2 entry_plus, entry_minus, exit_plus, exit_minus; };
    thread_local std::vector<Joint> joints;
    joints.assign(n, Joint{});
    for (size_t i = 0; i < n; ++i) {
        const Vec2 p = pts[i];
        const bool first = !closed && i == 0, last = !closed && i == n - 1;
        if (first || last) {
            Vec2 d = dir(first ? 0 : n - 2);
            Vec2 e = p;
            if (style.cap == LineCap::SQUARE) e += d * (first ? -hw : hw);
            Joint& j = joints[i];
            j.entry_plus = j.exit_plus = e + normal(d) * hw;
            j.entry_minus = j.exit_minus = e - normal(d) * hw;
            continue;
        }
        const size_t in = (i + n - 1) % n, outs = i;
        Vec2 d0 = dir(in), d1 = dir(outs);
        Vec2 n0 = normal(d0), n1 = normal(d1);
        // Two unit normals sum to a length of 2·cos(half the turn), which nears zero on a reversal
        // and could not be normalised.
        Vec2 m = n0 + n1;
        Joint& j = joints[i];
        float ml = m.length();
        if (ml < 1e-4f) {
            // Turning straight back: square off.
            j.entry_plus = p + n0 * hw;
            j.entry_minus = p - n0 * hw;
            j.exit_plus = p + n1 * hw;
            j.exit_minus = p - n1 * hw;
            continue;
        }
        m = m / ml;
        // One over this is the miter length in half widths: 1.41 for a right-angle turn. The
        // default limit of 4 is passed when the line turns by more than about 151 degrees.
        const float cos_half = std::max(m.dot(n0), 1e-4f);
        float len = hw / cos_half;
        const float turn = d0.cross(d1);
        if (std::fabs(turn) < 1e-6f || (style.joint == LineJoint::MITER && 1.0f / cos_half <= style.miter_limit)) {
            j.entry_plus = j.exit_plus = p + m * len;
            j.entry_minus = j.exit_minus = p - m * len;
            continue;
        }
        // The inner side meets at the miter point (kept within the shorter segment).
        const float limit = std::min(seg_len(in), seg_len(outs)) / std::max(std::sqrt(1.0f - cos_half * cos_half), 1e-4f);
        // A miter point lies its length times sin(half turn) back along the segments, hence the
        // sine in `limit`. The cut stops at the half width.
        const float inner_len = std::min(len, std::max(limit, hw));
        const float side = turn > 0.0f ? -1.0f : 1.0f; // +1: the outer side is +normal
        const Vec2 inner = p - m * side * inner_len;
        const Vec2 e0 = p + n0 * side * hw, e1 = p + n1 * side * hw;
        if (side > 0.0f) {
            j.entry_plus = e0;
            j.exit_plus = e1;
            j.entry_minus = j.exit_minus = inner;
        } else {
            j.entry_minus = e0;
            j.exit_minus = e1;
            j.entry_plus = j.exit_plus = inner;
        }
        std::uint32_t ii = out.add(inner, uv, color);
        std::uint32_t a = out.add(e0, uv, color);
        std::uint32_t b = out.add(e1, uv, color);
        if (style.joint == LineJoint::ROUND) {
            // The fan is centred on the point, so two triangles fill the corner up to it; one from
            // edge to edge would overlap the fan.
            std::uint32_t c = out.add(p, uv, color);
            out.triangle(ii, a, c);
            out.triangle(ii, c, b);
            Vec2 from = n0 * side, to = n1 * side;
            fan(out, p, from, hw, std::atan2(from.cross(to), from.dot(to)), uv, color);
        } else {
            out.triangle(ii, a, b);
        }
    }

    for (size_t s = 0; s < segs; ++s) {
        const Joint& a = joints[s];
        const Joint& b = joints[(s + 1) % n];
        std::uint32_t i0 = out.add(a.exit_plus, uv, color);
        std::uint32_t i1 = out.add(b.entry_plus, uv, color);
        std::uint32_t i2 = out.add(b.entry_minus, uv, color);
        std::uint32_t i3 = out.add(a.exit_minus, uv, color);
        out.quad(i0, i1, i2, i3);
    }

    if (!closed && style.cap == LineCap::ROUND) {
        Vec2 d0 = dir(0);
        // From the -normal side a negative half turn passes behind the start: for a line along +x,
        // from -90 through -180 to -270 degrees. The end cap starts on the +normal side and so
        // swings ahead.
        fan(out, pts[0], Vec2{d0.y, -d0.x}, hw, -std::numbers::pi_v<float>, uv, color);
        Vec2 d1 = dir(n - 2);
        fan(out, pts[n - 1], Vec2{-d1.y, d1.x}, hw, -std::numbers::pi_v<float>, uv, color);
    }
}

} // namespace engine
