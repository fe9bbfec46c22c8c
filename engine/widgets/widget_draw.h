#pragma once
// Drawing helpers shared by the widgets.

#include <string_view>

#include "engine/math/color.h"
#include "engine/math/rect2.h"
#include "engine/text/text_layout.h"

namespace engine {

class Canvas;

/// Plain text (brackets are characters) with its top-left at `position`; wraps at
/// `max_width` when above 0. Draws nothing without a text system.
void draw_plain_text(Canvas& canvas, std::string_view text, Vec2 position, float font_size, Color color,
                     float max_width = 0.0f, TextAlign align = TextAlign::LEFT);

/// A small triangle pointing down, centred in `rect` (option buttons).
void draw_down_arrow(Canvas& canvas, const Rect2& rect, Color color);

} // namespace engine
