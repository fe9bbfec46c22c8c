/*
 * Lays out plain text through the canvas's text system and fills a small triangle sized from a
 * rectangle.
 */
#include "engine/widgets/widget_draw.h"

#include <algorithm>

#include "engine/render/canvas.h"
#include "engine/text/rich_text.h"
#include "engine/text/text_system.h"

namespace engine {

void draw_plain_text(Canvas& canvas, std::string_view text, Vec2 position, float font_size, Color color,
                     float max_width, TextAlign align) {
    if (text.empty() || !canvas.text()) return;
    TextStyle style;
    style.font_size = font_size;
    style.color = color;
    style.align = align;
    TextLayout layout = canvas.text()->build(RichText::plain(text), style, max_width);
    canvas.draw_text(layout, position);
}

// Here s is half the shorter side, giving a triangle 2s wide and s high: a 20 by 10 rectangle
// yields s = 5, so 10 wide and 5 high.
void draw_down_arrow(Canvas& canvas, const Rect2& rect, Color color) {
    float s = std::min(rect.size.x, rect.size.y) * 0.5f;
    Vec2 c = rect.center();
    Vec2 pts[3] = {{c.x - s, c.y - s * 0.5f}, {c.x + s, c.y - s * 0.5f}, {c.x, c.y + s * 0.5f}};
    canvas.draw_polygon(pts, color);
}

} // namespace engine
