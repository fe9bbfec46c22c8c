#pragma once
// TowerOutline: the outline shapes the tower kinds share: a convex polygon
// grown outward with rounded joins (the fire tower's hexagon, the lightning
// tower's triangle).

#include <vector>

#include "engine/math/vec2.h"

class TowerOutline {
public:
    TowerOutline() = delete;

    /// `polygon` (convex, either winding, no repeated last point) moved outward by `by` units,
    /// each corner rounded by an arc of `arc_segments` steps.
    static std::vector<engine::Vec2> grown_convex(const std::vector<engine::Vec2>& polygon, float by,
                                                  int arc_segments = 6);
};
