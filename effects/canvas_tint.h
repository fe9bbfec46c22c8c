#pragma once
// CanvasTint: a colour multiplied into everything drawn on its canvas layer
// (above 1 brightens). The scene painter reads it each frame.

#include "engine/math/color.h"
#include "engine/scene/node.h"

class CanvasTint : public engine::Node {
    ENGINE_CLASS_WITH_PROPERTIES(CanvasTint, engine::Node)

public:
    using Node::Node;
    engine::Color color{1, 1, 1, 1};
};
