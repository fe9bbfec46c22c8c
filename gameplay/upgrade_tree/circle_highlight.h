#pragma once
// CircleHighlight: the pulsing, turning ring behind a milestone tile that can
// be claimed now. All highlights pulse on the program's clock, so they stay
// in step whenever they appeared.

#include "engine/core/task.h"
#include "engine/math/color.h"
#include "engine/scene/node2d.h"

class Transition;

class CircleHighlight : public engine::Node2D {
    ENGINE_CLASS(CircleHighlight, engine::Node2D)

public:
    using Node2D::Node2D;
    static constexpr double FADE_TIME = 0.35;
    static constexpr double HIDE_DELAY = 0.5;
    static constexpr float RADIUS = 92.0f;

    /// The ring's tint (alpha included); the opacity then drives the alpha.
    void set_color(engine::Color color);
    engine::Color get_color() const { return color_; }
    void appear();
    /// Fades out; hidden and idle 0.5 s later.
    void disappear();
    bool is_active() const { return active_; }
    double opacity() const { return opacity_; }

    /// Turn and breath at time `t` seconds since the program started.
    static float rotation_at(double t);
    static float scale_at(double t);

    void _draw(engine::Canvas& canvas) override;

protected:
    void _ready() override;
    void _physics_process(double delta) override;

private:
    engine::Task<> hide_later(int nonce);
    void fade_to(double target);

    engine::Color color_{1, 1, 1, 1};
    double opacity_ = 0.0;
    bool active_ = false;
    int nonce_ = 0;
    engine::Handle<Transition> fade_;
};
