#pragma once
// What text layout needs from a font service: metrics, shaping, glyph bitmaps
// and outlines. The platform implements it with FreeType and HarfBuzz; all of
// it runs on the CPU, so layout works without a GPU.

#include <cstdint>
#include <string_view>
#include <vector>
#include "engine/math/vec2.h"
#include "engine/text/font_style.h"

namespace engine {

struct ShapedGlyph {
    std::uint32_t face = 0;    ///< shaper's face id (font file and pixel size)
    std::uint32_t glyph = 0;   ///< glyph index in that face
    float advance = 0.0f;      ///< pixels
    Vec2 offset;               ///< pixels, y down
    std::uint32_t cluster = 0; ///< byte offset of the glyph's text in the shaped string
};

/// 8-bit coverage, rows from the top; bearing is from the pen on the baseline to the top-left.
struct GlyphBitmap {
    int width = 0;
    int height = 0;
    int bearing_x = 0;
    int bearing_y = 0;
    std::vector<std::uint8_t> coverage;
};

struct OutlinePoint {
    Vec2 position; ///< pixels, y down, from the pen on the baseline
    bool on_curve = true;
};

/// Contours of a glyph as the font stores them (quadratic off-curve points kept).
struct GlyphOutline {
    std::vector<std::vector<OutlinePoint>> contours;
    float advance = 0.0f;
};

class TextShaper {
public:
    virtual ~TextShaper() = default;
    /// Metrics of the weight's font at `size` pixels.
    virtual FontMetrics metrics(FontWeight weight, float size) = 0;
    /// Shapes UTF-8 text into positioned glyphs, falling back to other fonts for missing characters.
    virtual void shape(std::string_view utf8, FontWeight weight, float size, std::vector<ShapedGlyph>& out) = 0;
    /// Rasterises one glyph; false when the face or glyph is unknown.
    virtual bool rasterize(std::uint32_t face, std::uint32_t glyph, GlyphBitmap& out) = 0;
    /// Outline of the character in the weight's font at `size`; false when it has none.
    virtual bool outline(char32_t character, FontWeight weight, float size, GlyphOutline& out) = 0;
    /// The language texts are written in (a code such as "ja" or "zh_TW"): picks the regional
    /// glyph forms of shared characters and may load that language's fonts ahead of use.
    /// Glyphs shaped before the switch stay valid.
    virtual void set_language(std::string_view code) { (void)code; }
};

} // namespace engine
