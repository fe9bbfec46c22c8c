#pragma once
#include <vector>
#include "engine/math/color.h"
#include "engine/math/vec2.h"

namespace engine {

/// A point light of the lit layers: smooth falloff to 0 at `radius`.
struct PointLight2D {
    Vec2 position;
    float radius = 256.0f;
    Color color;
    float energy = 1.0f;
    bool shadows = true; ///< occluders cast hard shadows from this light
};

/// A closed polygon that blocks light, in the coordinates of the target.
struct LightOccluder2D {
    std::vector<Vec2> polygon;
};

} // namespace engine
