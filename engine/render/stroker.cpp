#include "engine/render/stroker.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace engine {

int Stroker::round_segments(float radius, float arc_radians) {
    float full = std::clamp(radius * 0.5f, 8.0f, 128.0f);
    return std::max(2, int(std::ceil(full * std::fabs(arc_radians) / (2.0f * std::numbers::pi_v<float>))));
}

namespace {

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
    std::vector<Vec2> pts;
    pts.reserve(input.size() + 1);
    for (const Vec2& p : input)
        if (pts.empty() || !pts.back().is_equal_approx(p, 1e-4f)) pts.push_back(p);
    bool closed = style.closed;
    if (closed && pts.size() > 2 && pts.front().is_equal_approx(pts.back(), 1e-4f)) pts.pop_back();
    if (pts.size() < 2) return;
    if (pts.size() < 3) closed = false;
    const float hw = std::max(style.width, 0.0f) * 0.5f;
    if (hw <= 0.0f) return;
    const size_t n = pts.size();
    const size_t segs = closed ? n : n - 1;

    auto dir = [&](size_t s) { return (pts[(s + 1) % n] - pts[s]).normalized(); };

    for (size_t s = 0; s < segs; ++s) {
        Vec2 a = pts[s], b = pts[(s + 1) % n];
        Vec2 d = dir(s);
        Vec2 nrm{-d.y, d.x};
        if (!closed && style.cap == LineCap::SQUARE) {
            if (s == 0) a -= d * hw;
            if (s == segs - 1) b += d * hw;
        }
        std::uint32_t i0 = out.add(a + nrm * hw, uv, color);
        std::uint32_t i1 = out.add(b + nrm * hw, uv, color);
        std::uint32_t i2 = out.add(b - nrm * hw, uv, color);
        std::uint32_t i3 = out.add(a - nrm * hw, uv, color);
        out.quad(i0, i1, i2, i3);
    }

    // Joins fill the wedge on the outer side of each corner.
    const size_t first_join = closed ? 0 : 1;
    const size_t last_join = closed ? n : n - 1;
    for (size_t j = first_join; j < last_join; ++j) {
        Vec2 p = pts[j];
        Vec2 d0 = dir((j + n - 1) % n);
        Vec2 d1 = dir(j);
        float turn = d0.cross(d1);
        if (std::fabs(turn) < 1e-6f && d0.dot(d1) > 0.0f) continue;
        // Outer side: the offset side away from the turn.
        float side = turn > 0.0f ? -1.0f : 1.0f;
        Vec2 n0 = Vec2{-d0.y, d0.x} * side;
        Vec2 n1 = Vec2{-d1.y, d1.x} * side;
        Vec2 o0 = p + n0 * hw, o1 = p + n1 * hw;
        if (style.joint == LineJoint::ROUND) {
            float sweep = std::atan2(n0.cross(n1), n0.dot(n1));
            fan(out, p, n0, hw, sweep, uv, color);
            continue;
        }
        std::uint32_t c = out.add(p, uv, color);
        std::uint32_t a = out.add(o0, uv, color);
        std::uint32_t b = out.add(o1, uv, color);
        if (style.joint == LineJoint::MITER) {
            Vec2 m = (n0 + n1).normalized();
            float cos_half = m.dot(n0);
            if (cos_half > 1e-4f && 1.0f / cos_half <= style.miter_limit) {
                std::uint32_t tip = out.add(p + m * (hw / cos_half), uv, color);
                out.triangle(c, a, tip);
                out.triangle(c, tip, b);
                continue;
            }
        }
        out.triangle(c, a, b);
    }

    if (!closed && style.cap == LineCap::ROUND) {
        Vec2 d0 = dir(0);
        fan(out, pts[0], Vec2{d0.y, -d0.x}, hw, -std::numbers::pi_v<float>, uv, color);
        Vec2 d1 = dir(n - 2);
        fan(out, pts[n - 1], Vec2{-d1.y, d1.x}, hw, -std::numbers::pi_v<float>, uv, color);
    }
}

} // namespace engine
