/*
 * Answers size queries by laying the text out with the text system and reading the size of the
 * result. Each query starts from a default TextStyle in which just the font size is changed.
 */
#include "engine/widgets/text_system_measurer.h"

#include "engine/text/rich_text.h"
#include "engine/text/text_system.h"

namespace engine {

Vec2 TextSystemMeasurer::measure(std::string_view text, float font_size, float max_width, bool markup) const {
    TextStyle style;
    style.font_size = font_size;
    if (markup) return text_.measure(text, style, max_width);
    // Plain text: brackets are characters, not tags.
    return text_.build(RichText::plain(text), style, max_width).size();
}

std::vector<float> TextSystemMeasurer::caret_stops(std::string_view text, float font_size) const {
    TextStyle style;
    style.font_size = font_size;
    std::vector<float> stops{0.0f};
    // Prefix widths: exact with kerning and shaping; line edits hold short texts.
    for (size_t i = 1; i <= text.size(); ++i) {
        // UTF-8 continuation bytes have the form 10xxxxxx, and cutting there would split a
        // character. A two-byte character therefore skips i = 1 and adds one stop at i = 2.
        if (i < text.size() && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) continue;
        stops.push_back(text_.build(RichText::plain(text.substr(0, i)), style, 0.0f).size().x);
    }
    return stops;
}

float TextSystemMeasurer::line_height(float font_size) const {
    TextStyle style;
    style.font_size = font_size;
    return text_.build(RichText::plain("Ag"), style, 0.0f).size().y;
}

} // namespace engine
