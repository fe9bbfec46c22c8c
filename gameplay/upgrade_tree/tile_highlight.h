#pragma once
// TileHighlight: the pulsing outline behind an upgrade tile that can be
// claimed now. It fades in and out, breathes (and, for some shapes, turns) on
// the program's clock, so every highlight on the screen pulses in step
// whenever it appeared. Subclasses give the shape and its motion.

#include <optional>

#include "engine/core/task.h"
#include "engine/math/color.h"
#include "engine/scene/node2d.h"

class Transition;

class TileHighlight : public engine::Node2D {
    ENGINE_CLASS(TileHighlight, engine::Node2D)

public:
    using Node2D::Node2D;
    static constexpr double FADE_TIME = 0.35;
    static constexpr double HIDE_DELAY = 0.5;

    /// The outline's tint (alpha included); the opacity then drives the alpha.
    void set_color(engine::Color color);
    engine::Color get_color() const { return color_; }
    void appear();
    /// Fades out; hidden and idle 0.5 s later.
    void disappear();
    bool is_active() const { return active_; }
    double opacity() const { return opacity_; }

    void _draw(engine::Canvas& canvas) override;

protected:
    void _ready() override;
    void _physics_process(double delta) override;

    /// The scale at time `t` seconds since the program started.
    virtual float breath(double t) const = 0;
    /// The turn at time `t`; none for a shape that stays still.
    virtual std::optional<float> turn(double) const { return std::nullopt; }
    /// Called as the highlight starts to appear.
    virtual void on_appear() {}
    /// Draws the outline in `color` (already faded).
    virtual void draw_shape(engine::Canvas& canvas, engine::Color color) const = 0;

private:
    engine::Task<> hide_later(int nonce);
    void fade_to(double target);

    engine::Color color_{1, 1, 1, 1};
    double opacity_ = 0.0;
    bool active_ = false;
    int nonce_ = 0;
    engine::Handle<Transition> fade_;
};
