#pragma once
// Wide polylines: one quad per segment plus join and cap geometry.

#include <span>
#include "engine/render/mesh_builder.h"

namespace engine {

enum class LineJoint { MITER, BEVEL, ROUND };
enum class LineCap { BUTT, SQUARE, ROUND };

struct LineStyle {
    float width = 2.0f;
    LineJoint joint = LineJoint::MITER;
    LineCap cap = LineCap::BUTT;
    bool closed = false;
    float miter_limit = 4.0f; ///< in widths; sharper corners fall back to a bevel
};

class Stroker {
public:
    /// Appends the triangles of a wide polyline, all vertices at `uv` and `color`.
    /// Repeated points are skipped; fewer than two distinct points draw nothing.
    static void stroke(std::span<const Vec2> points, const LineStyle& style, const Color& color, Vec2 uv,
                       MeshBuilder& out);
    /// Segment count for a round shape of `radius` pixels: fine enough to look round.
    static int round_segments(float radius, float arc_radians);
};

} // namespace engine
