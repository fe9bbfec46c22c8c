#pragma once
// StyleBox: how a panel-like rectangle looks (fill, border, round corners,
// drop shadow) and how far its content sits from its edges.

#include "engine/math/color.h"
#include "engine/math/rect2.h"

namespace engine {

class Canvas;

struct StyleBox {
    enum Side { SIDE_LEFT, SIDE_TOP, SIDE_RIGHT, SIDE_BOTTOM };

    Color bg_color{0.2f, 0.2f, 0.2f, 1.0f};
    bool draw_center = true;
    /// Border widths in pixels, by side (left, top, right, bottom).
    float border_width[4] = {0, 0, 0, 0};
    Color border_color{0.8f, 0.8f, 0.8f, 1.0f};
    float corner_radius = 0.0f;
    float shadow_size = 0.0f;
    Color shadow_color{0, 0, 0, 0.6f};
    Vec2 shadow_offset;
    /// Space between the edges and the content, by side; -1 uses the border width.
    float content_margin[4] = {-1, -1, -1, -1};
    /// An empty style draws nothing and has no margins (a "no style" box).
    bool empty = false;

    static StyleBox make_empty() {
        StyleBox s;
        s.empty = true;
        s.draw_center = false;
        return s;
    }
    static StyleBox make_flat(Color bg, float corner_radius = 0.0f, float content_margin = 0.0f) {
        StyleBox s;
        s.bg_color = bg;
        s.corner_radius = corner_radius;
        s.set_content_margin_all(content_margin);
        return s;
    }

    void set_border_width_all(float w) { for (float& b : border_width) b = w; }
    void set_content_margin_all(float m) { for (float& c : content_margin) c = m; }

    /// The content margin of one side, in pixels.
    float get_margin(Side side) const;
    /// Left + right and top + bottom margins: the least size of the box.
    Vec2 get_minimum_size() const;
    /// Offset of the content from the box's top-left corner.
    Vec2 get_offset() const { return {get_margin(SIDE_LEFT), get_margin(SIDE_TOP)}; }
    /// The part of `rect` left for the content.
    Rect2 content_rect(const Rect2& rect) const;

    /// Draws the box over `rect` in the canvas's current item coordinates.
    void draw(Canvas& canvas, const Rect2& rect) const;
};

} // namespace engine
