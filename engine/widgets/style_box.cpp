/*
 * Computes the margins of a styled box and paints it in layers: shadow first, then the fill, then
 * the border. Margins, minimum size and content rectangle all rest on get_margin, so layout and
 * content placement agree.
 */
#include "engine/widgets/style_box.h"

#include <algorithm>

#include "engine/render/canvas.h"

namespace engine {

float StyleBox::get_margin(Side side) const {
    // An empty style ignores its border widths, so the default -1 gives 0 here; an explicit
    // positive margin still counts.
    if (empty) return std::max(0.0f, content_margin[side]);
    float m = content_margin[side];
    return m >= 0.0f ? m : border_width[side];
}

Vec2 StyleBox::get_minimum_size() const {
    return {get_margin(SIDE_LEFT) + get_margin(SIDE_RIGHT), get_margin(SIDE_TOP) + get_margin(SIDE_BOTTOM)};
}

Rect2 StyleBox::content_rect(const Rect2& rect) const {
    Vec2 off = get_offset();
    Vec2 size = rect.size - get_minimum_size();
    // A box smaller than its margins gets an empty content area: width 10 with margins 8 and 8
    // gives 0, not -6.
    return {rect.position + off, {std::max(0.0f, size.x), std::max(0.0f, size.y)}};
}

void StyleBox::draw(Canvas& canvas, const Rect2& rect) const {
    if (empty || rect.size.x <= 0.0f || rect.size.y <= 0.0f) return;
    // A soft shadow from a few widening, faint layers.
    if (shadow_size > 0.0f && shadow_color.a > 0.0f) {
        constexpr int LAYERS = 4;
        Color layer = shadow_color.with_alpha(shadow_color.a / LAYERS);
        for (int i = LAYERS; i >= 1; --i) {
            // A shadow size of 8 gives rectangles grown by 8, 6, 4 and 2, each with a quarter of
            // the alpha. They overlap toward the box, so the shadow is faintest at its outer edge.
            float grow = shadow_size * static_cast<float>(i) / LAYERS;
            Rect2 r{rect.position + shadow_offset - Vec2{grow, grow}, rect.size + Vec2{2 * grow, 2 * grow}};
            canvas.draw_rounded_rect(r, corner_radius + grow, layer);
        }
    }
    const float l = border_width[SIDE_LEFT], t = border_width[SIDE_TOP];
    const float r = border_width[SIDE_RIGHT], b = border_width[SIDE_BOTTOM];
    const bool bordered = (l > 0 || t > 0 || r > 0 || b > 0) && border_color.a > 0.0f;
    Rect2 inner{rect.position + Vec2{l, t}, {std::max(0.0f, rect.size.x - l - r), std::max(0.0f, rect.size.y - t - b)}};
    if (draw_center && bg_color.a > 0.0f) {
        float inner_radius = std::max(0.0f, corner_radius - std::max(std::max(l, r), std::max(t, b)));
        // With a visible border the fill stays inside it, so a translucent border doesn't mix with
        // the fill colour. The inner radius shrinks by the widest side: radius 10 and border 4
        // leave 6.
        if (bordered) canvas.draw_rounded_rect(inner, inner_radius, bg_color);
        else canvas.draw_rounded_rect(rect, corner_radius, bg_color);
    }
    if (!bordered) return;
    if (l == t && t == r && r == b) {
        // The line runs along the middle of the border, so it is inset by half the width: a 4
        // pixel border is inset by 2, and its outer edge meets the box.
        Rect2 mid{rect.position + Vec2{l * 0.5f, l * 0.5f}, rect.size - Vec2{l, l}};
        canvas.draw_rounded_rect(mid, std::max(0.0f, corner_radius - l * 0.5f), border_color, false, l);
        return;
    }
    // Uneven borders: four straight bands.
    if (t > 0) canvas.draw_rect({rect.position, {rect.size.x, t}}, border_color);
    if (b > 0) canvas.draw_rect({{rect.position.x, rect.end().y - b}, {rect.size.x, b}}, border_color);
    // Side bands run only between the top and bottom ones, so a translucent border isn't painted
    // twice at the corners.
    if (l > 0) canvas.draw_rect({{rect.position.x, rect.position.y + t}, {l, rect.size.y - t - b}}, border_color);
    if (r > 0) canvas.draw_rect({{rect.end().x - r, rect.position.y + t}, {r, rect.size.y - t - b}}, border_color);
}

} // namespace engine
