/*
 * Builds the diamond's outline once in on_appear and strokes that stored line on each draw, while
 * the breath comes from the clock.
 */
#include "gameplay/upgrade_tree/diamond_highlight.h"

#include <cmath>
#include <numbers>

#include "engine/render/canvas.h"
#include "utilities/shapes.h"

ENGINE_REGISTER_CLASS(DiamondHighlight)

float DiamondHighlight::scale_at(double t) { return static_cast<float>(0.9 + 0.075 * std::sin(std::numbers::pi * t)); }

void DiamondHighlight::on_appear() {
    line_ = Shapes::rotate(Shapes::rounded_rectangle(SIDE, SIDE, CORNER_RADIUS, 6), std::numbers::pi_v<float> / 4);
}

void DiamondHighlight::draw_shape(engine::Canvas& canvas, engine::Color c) const {
    // Until on_appear has filled the line there is nothing to stroke.
    if (line_.size() < 2) return;
    canvas.draw_polyline(line_, c, engine::LineStyle{.width = 6.0f, .closed = true});
}
