#pragma once
// Curve: a value over x in [0, 1], given as points joined by straight lines.
// Effects read their scale and fade shapes from one.

#include <vector>

#include "engine/math/vec2.h"

class Curve {
public:
    /// A straight line from (0, `from`) to (1, `to`).
    static Curve linear(float from, float to);

    Curve() = default;
    /// Points in any order; they are sorted by x.
    explicit Curve(std::vector<engine::Vec2> points);

    /// The value at `x`; outside the points, the nearest end's value; 0 without points.
    float sample(float x) const;
    const std::vector<engine::Vec2>& points() const { return points_; }

private:
    std::vector<engine::Vec2> points_;
};
