#pragma once
// CirclePulse: an expanding, fading ring (a filled disc and its border).
// configure() builds the ring from the settings, hidden; pulse() plays one
// expansion over `duration` seconds of game time. The border keeps its
// on-screen width as the ring grows.

#include "effects/curve.h"
#include "engine/core/object.h"
#include "engine/math/color.h"
#include "engine/scene/node2d.h"

class PolygonNode;
class LineNode;

class CirclePulse : public engine::Node2D {
    ENGINE_CLASS_WITH_PROPERTIES(CirclePulse, engine::Node2D)

public:
    static constexpr int SEGMENTS = 128;

    using Scene = engine::PackedScene<CirclePulse>;

    CirclePulse();

    /// Makes the `Fill` and `Border` children.
    void build_scene() override;

    /// Rebuilds both shapes from the current settings and hides them (opacity and scale 0).
    void configure();
    /// Rebuilds both shapes at `new_radius`.
    void set_radius(float new_radius);
    /// Plays one pulse from the start (also when one is running).
    void pulse();

    engine::Color fill_color{1, 1, 1, 1};
    engine::Color border_color{1, 1, 1, 1};
    float border_width = 10.0f;
    float radius = 2400.0f;
    /// Seconds of game time per pulse.
    double duration = 1.0;
    /// Scale and opacity of the ring over the progress 0..1.
    Curve scale_curve = Curve::linear(0.0f, 1.0f);
    Curve fade_curve = Curve::linear(1.0f, 0.0f);

    /// 0 at the start of a pulse, 1 at rest.
    double progress = 1.0;
    bool is_pulsing() const { return progress < 1.0; }

    /// The filled disc and the ring (null before build_scene).
    PolygonNode* get_fill() const;
    LineNode* get_border() const;

protected:
    void _ready() override;
    void _physics_process(double delta) override;

private:
    void rebuild_shapes();
    void apply_progress();

    engine::Handle<PolygonNode> fill_;
    engine::Handle<LineNode> border_;
    bool reset_smoothing_ = false;
};
