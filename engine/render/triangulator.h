#pragma once
// Ear-clipping triangulation of simple polygons, concave ones and ones with holes.

#include <cstdint>
#include <span>
#include <vector>
#include "engine/math/vec2.h"

namespace engine {

class Triangulator {
public:
    /// Signed area (positive when the points turn clockwise on screen, y down).
    static float signed_area(std::span<const Vec2> points);
    /// True when every turn has the same direction (collinear points allowed).
    static bool is_convex(std::span<const Vec2> points);
    /// Appends triangle indices (into `points`) to `out`. Returns false for fewer
    /// than 3 points; a self-intersecting polygon still gives triangles, never hangs.
    static bool triangulate(std::span<const Vec2> points, std::vector<std::uint32_t>& out);
    /// Triangulates `outer` minus `holes`. Indices refer to the points of `outer`
    /// followed by each hole's points in order (the caller's vertex layout).
    static bool triangulate_with_holes(std::span<const Vec2> outer, std::span<const std::vector<Vec2>> holes,
                                       std::vector<std::uint32_t>& out);
};

} // namespace engine
