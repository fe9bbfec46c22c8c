#pragma once
// DiamondHighlight: the pulsing diamond outline behind an artifact tile that
// can be claimed now. It does not turn; it breathes on the same clock as the
// ring, so every highlight on the screen pulses in step.

#include "engine/core/task.h"
#include "engine/math/color.h"
#include <vector>

#include "engine/scene/node2d.h"

class Transition;

class DiamondHighlight : public engine::Node2D {
    ENGINE_CLASS(DiamondHighlight, engine::Node2D)

public:
    using Node2D::Node2D;
    static constexpr double FADE_TIME = 0.35;
    static constexpr double HIDE_DELAY = 0.5;
    /// The outline: a rounded square of this side and corner radius, turned 45 degrees.
    static constexpr float SIDE = 176.584f;
    static constexpr float CORNER_RADIUS = 20.0f;

    /// The ring's tint (alpha included); the opacity then drives the alpha.
    void set_color(engine::Color color);
    engine::Color get_color() const { return color_; }
    void appear();
    /// Fades out; hidden and idle 0.5 s later.
    void disappear();
    bool is_active() const { return active_; }
    double opacity() const { return opacity_; }

    /// Breath at time `t` seconds since the program started.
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
    std::vector<engine::Vec2> line_;
};
