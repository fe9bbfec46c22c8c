#pragma once
// The shielder's shield as drawn: a disc of the shielded colour over the
// area it covers; its node's scale and opacity do the animation.

#include "engine/scene/node2d.h"

class ShieldSprite : public engine::Node2D {
    ENGINE_CLASS(ShieldSprite, engine::Node2D)

public:
    ShieldSprite();
    float radius = 96.0f;
    void _draw(engine::Canvas& canvas) override;
};
