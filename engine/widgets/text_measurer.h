#pragma once
// TextMeasurer: how widgets learn the size of a text. The renderer's text
// system provides the real one; without it a fixed advance per character
// keeps layout working (and predictable in tests).

#include <string_view>
#include <vector>

#include "engine/math/vec2.h"

namespace engine {

class TextMeasurer {
public:
    virtual ~TextMeasurer() = default;
    /// Size of `text` at `font_size` pixels, wrapped at `max_width` (<= 0 never wraps).
    /// With `markup`, tags are read as styling instead of text.
    virtual Vec2 measure(std::string_view text, float font_size, float max_width, bool markup) const = 0;
    /// Caret x positions of plain one-line text: one per character boundary (size = characters + 1).
    virtual std::vector<float> caret_stops(std::string_view text, float font_size) const = 0;
    /// Height of one line at `font_size`.
    virtual float line_height(float font_size) const = 0;
};

} // namespace engine
