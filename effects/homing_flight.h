#pragma once
// HomingFlight: how a homing shot flies. A position spring pulls the shot
// after its aim point and a scale spring, kicked at launch, stretches it
// along its length (never squashing it below its size). The shot owns one,
// starts it when it is ready, launches it once and steers it every physics
// step; what it aims at and what happens on arrival are the shot's own.

#include "engine/core/object.h"
#include "engine/math/vec2.h"

class Spring;
namespace engine {
class Node2D;
}

class HomingFlight {
public:
    struct Tuning {
        double position_stiffness = 125.0;
        double position_damping = 15.0;
        double scale_stiffness = 200.0;
        double scale_damping = 15.0;
    };

    /// Makes both springs under `shot`, at rest where it stands (world).
    void start(engine::Node2D& shot, const Tuning& tuning);
    /// Faces `target` (world), springs towards it and kicks the stretch.
    void launch(engine::Node2D& shot, engine::Vec2 target) const;
    /// One step: stretches along the flight, faces `aim` and springs towards it.
    void steer(engine::Node2D& shot, engine::Vec2 aim) const;

    /// The point `beyond` units past `target` seen from `here`, so that the
    /// shot flies through rather than stopping short.
    static engine::Vec2 aim_past(engine::Vec2 here, engine::Vec2 target, float beyond);

private:
    engine::Handle<Spring> position_spring_;
    engine::Handle<Spring> scale_spring_;
};
