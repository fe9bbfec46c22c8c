/*
 * Draws a ring with four dashes around it; turn and size depend on the clock alone, with no stored
 * state.
 */
#include "gameplay/upgrade_tree/circle_highlight.h"

#include <cmath>
#include <numbers>

#include "engine/render/canvas.h"

ENGINE_REGISTER_CLASS(CircleHighlight)

float CircleHighlight::rotation_at(double t) { return static_cast<float>(std::numbers::pi / 2 * t); }
// Swings between 0.925 and 1.075 every two seconds: t = 0.5 gives 1.075, t = 1.5 gives 0.925.
float CircleHighlight::scale_at(double t) { return static_cast<float>(1.0 + 0.075 * std::sin(std::numbers::pi * t)); }

void CircleHighlight::draw_shape(engine::Canvas& canvas, engine::Color c) const {
    canvas.draw_circle_outline({}, RADIUS, c, 6.0f, 48);
    // Four short dashes outside the ring show the turn.
    for (int i = 0; i < 4; ++i) {
        const float a = std::numbers::pi_v<float> / 2 * static_cast<float>(i);
        canvas.draw_arc({}, RADIUS + 12.0f, a, a + 0.5f, c, engine::LineStyle{.width = 5.0f}, 8);
    }
}
