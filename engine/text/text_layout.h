#pragma once
// Lays rich text out in lines: shaping per run, breaks only at plain spaces
// (never at U+00A0, never at a space next to U+2060) and at line feeds.

#include <string>
#include <vector>
#include "engine/math/rect2.h"
#include "engine/render/texture_store.h"
#include "engine/text/glyph_cache.h"
#include "engine/text/rich_text.h"
#include "engine/text/text_shaper.h"

namespace engine {

enum class TextAlign { LEFT, CENTER, RIGHT };

struct TextStyle {
    float font_size = 32.0f; ///< pixels
    FontWeight weight = FontWeight::REGULAR;
    FontWeight bold_weight = FontWeight::BOLD; ///< used inside [b]
    Color color;
    TextAlign align = TextAlign::LEFT;
    float line_spacing = 1.0f; ///< factor on the font's line height
};

/// One textured rectangle of laid-out text, relative to the layout's top-left.
struct TextQuad {
    Rect2 rect;
    TextureRegion region;
    Color color;
};

struct TextLine {
    std::string text;  ///< the line's characters (images as U+FFFC), for tests and tools
    float width = 0.0f;
    float top = 0.0f;
    float baseline = 0.0f;
    float height = 0.0f;
};

class TextLayout {
public:
    /// Lays `text` out; `max_width` <= 0 never wraps. Without `glyphs` it only measures;
    /// without `images` inline pictures keep their given size but draw nothing.
    static TextLayout build(const RichText& text, const TextStyle& style, float max_width, TextShaper& shaper,
                            GlyphCache* glyphs, const TextureStore* images);
    /// Width of the widest line and the height of all lines.
    Vec2 size() const { return size_; }
    const std::vector<TextQuad>& quads() const { return quads_; }
    const std::vector<TextLine>& lines() const { return lines_; }

private:
    Vec2 size_;
    std::vector<TextQuad> quads_;
    std::vector<TextLine> lines_;
};

} // namespace engine
