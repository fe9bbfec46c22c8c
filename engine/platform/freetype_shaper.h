#pragma once
// Font service on FreeType and HarfBuzz: Inter in six weights, DejaVu Sans for
// characters Inter lacks. CPU only; needs no window.

#include <memory>
#include <string>
#include "engine/text/text_shaper.h"

namespace engine {

class FreeTypeShaper final : public TextShaper {
public:
    struct FontFiles {
        std::string regular, medium, semibold, bold, extra_bold, black;
        std::string fallback_regular, fallback_bold;
    };
    /// The system's Inter and DejaVu files.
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

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace engine
