#pragma once
// HudIcon: the heads-up display's small pictures drawn with the game's own
// shapes (no picture files): play, fast-forward, the gem, a clock and the
// challenge star, centred in the control's rect in its colour.

#include "engine/math/color.h"
#include "engine/widgets/control.h"

class HudIcon : public engine::Control {
    ENGINE_CLASS(HudIcon, engine::Control)

public:
    enum class Shape { PLAY, FAST_FORWARD, GEM, CLOCK, STAR };

    explicit HudIcon(Shape shape = Shape::PLAY, engine::Vec2 size = {40, 40});

    void set_shape(Shape shape);
    Shape get_shape() const { return shape_; }
    void set_color(engine::Color color);
    engine::Color get_color() const { return color_; }

    void _draw(engine::Canvas& canvas) override;

private:
    Shape shape_;
    engine::Color color_;
};
