#include "engine/widgets/style_box.h"

#include <algorithm>

namespace engine {

float StyleBox::get_margin(Side side) const {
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
    return {rect.position + off, {std::max(0.0f, size.x), std::max(0.0f, size.y)}};
}

void StyleBox::draw(Canvas& canvas, const Rect2& rect) const {
    // Drawing lands with the renderer; until then a style box only lays out.
    (void)canvas;
    (void)rect;
}

} // namespace engine
