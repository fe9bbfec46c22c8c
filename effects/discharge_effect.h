#pragma once
// DischargeEffect: shown on an enemy when its shock discharges. Its look is
// the scene's; it frees itself after LIFETIME seconds of game time.

#include "engine/core/task.h"
#include "engine/scene/node.h"
#include "engine/scene/node2d.h"

class DischargeEffect : public engine::Node2D {
    ENGINE_CLASS(DischargeEffect, engine::Node2D)

public:
    using Scene = engine::PackedScene<DischargeEffect>;
    static constexpr double LIFETIME = 2.0;

    DischargeEffect();
    /// Makes the `SpriteContainer` child that holds its look.
    void build_scene() override;

protected:
    void _ready() override;

private:
    engine::Task<> expire();
};
