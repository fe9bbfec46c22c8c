#pragma once
// Font service on FreeType and HarfBuzz: Inter in six weights, then DejaVu Sans
// and Noto Sans CJK for what Inter lacks. Each cluster of the text takes the
// first font of that chain that has all its characters, and runs of one font
// are shaped together. The CJK collection is large, so it is opened only when
// a CJK language is chosen or a character needs it, and read from its file
// on demand rather than loaded whole. CPU only; needs no window.

#include <memory>
#include <string>
#include "engine/text/text_shaper.h"

namespace engine {

class FreeTypeShaper final : public TextShaper {
public:
    struct FontFiles {
        std::string regular, medium, semibold, bold, extra_bold, black;
        std::string fallback_regular, fallback_bold;
        /// Font collections holding Japanese, Korean, simplified and traditional Chinese faces.
        std::string cjk_regular, cjk_bold;
    };
    /// The system's Inter, DejaVu and Noto CJK files.
    static FontFiles default_files();

    /// Loads the files; a missing one is logged and replaced by another weight.
    explicit FreeTypeShaper(const FontFiles& files = default_files());
    ~FreeTypeShaper() override;
    FreeTypeShaper(const FreeTypeShaper&) = delete;
    FreeTypeShaper& operator=(const FreeTypeShaper&) = delete;

    /// False when no font at all could be loaded (text then measures as empty).
    bool ok() const;
    FontMetrics metrics(FontWeight weight, float size) override;
    void shape(std::string_view utf8, FontWeight weight, float size, std::vector<ShapedGlyph>& out) override;
    bool rasterize(std::uint32_t face, std::uint32_t glyph, GlyphBitmap& out) override;
    bool outline(char32_t character, FontWeight weight, float size, GlyphOutline& out) override;
    void set_language(std::string_view code) override;
    /// Whether a CJK collection has been opened so far (they open lazily).
    bool cjk_loaded() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace engine
