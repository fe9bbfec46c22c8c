#pragma once
// LightOccluder: a closed polygon that blocks light, placed by its own
// transform. The scene painter adds it to the frame each frame, so moving
// the node moves the shadow.

#include <vector>

#include "engine/scene/node2d.h"

class LightOccluder : public engine::Node2D {
    ENGINE_CLASS(LightOccluder, engine::Node2D)

public:
    using Node2D::Node2D;

    std::vector<engine::Vec2> polygon;
};
