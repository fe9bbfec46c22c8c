/*
 * Paints a square centred on the node from three colours kept by name: an optional gap fill first,
 * then diagonal stripes, then the border over the stripe ends. Setting a colour queues a redraw,
 * so _draw picks up the new value.
 */
#include "entities/tower/bank_tower/tripwire_stripes.h"

#include <algorithm>

#include "engine/render/canvas.h"

ENGINE_REGISTER_CLASS(TripwireStripes)

using engine::Vec2;

TripwireStripes::TripwireStripes() : engine::Node2D("Stripes") {
    params_.set_color("color_stripe", {1, 1, 1, 0.4f})
        .set_color("border_color", {1, 1, 1, 0.4f})
        .set_color("color_gap", {0, 0, 0, 0});
}

void TripwireStripes::set_color(const char* name, engine::Color color) {
    params_.set_color(name, color);
    queue_redraw();
}

engine::Color TripwireStripes::get_color(const char* name) const {
    for (const engine::MaterialParam& p : params_.values)
        if (p.name == name) return {p.value[0], p.value[1], p.value[2], p.value[3]};
    // An unknown name reads as fully transparent, which for color_gap also skips the fill.
    return {0, 0, 0, 0};
}

void TripwireStripes::_draw(engine::Canvas& canvas) {
    const float h = size / 2.0f;
    const engine::Rect2 square({-h, -h}, {size, size});
    const engine::Color gap = get_color("color_gap");
    if (gap.a > 0.0f) canvas.draw_rect(square, gap);
    // Stripes along x − y = c, cut to the square; every other band is a gap.
    const engine::Color stripe = get_color("color_stripe");
    // The line x − y = c lies c/√2 from the centre, so a 9-unit stripe plus a 9-unit gap, 18
    // across, needs c to advance by about 25.46.
    const float step = STRIPE_WIDTH * 2.0f * 1.41421356f;
    for (float c = -2.0f * h + step / 2.0f; c < 2.0f * h; c += step) {
        // Where x − y = c meets the square's edges.
        const float x0 = std::max(-h, c - h), x1 = std::min(h, c + h);
        if (x1 - x0 < 1.0f) continue;
        canvas.draw_line({x0, x0 - c}, {x1, x1 - c}, stripe, STRIPE_WIDTH);
    }
    canvas.draw_rect(square, get_color("border_color"), false, BORDER_WIDTH);
}
