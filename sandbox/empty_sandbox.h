#pragma once
// An empty scene, for trying a piece in isolation by adding it by hand.

#include "engine/scene/node.h"

class EmptySandbox : public engine::Node {
    ENGINE_CLASS(EmptySandbox, engine::Node)

public:
    EmptySandbox() : engine::Node("EmptySandbox") {}
};
