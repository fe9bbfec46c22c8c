#pragma once
#include <cstdint>
#include <unordered_map>
#include "engine/render/texture_store.h"
#include "engine/text/text_shaper.h"

namespace engine {

/// Rasterises glyphs once, on the CPU, into the atlas pages of a TextureStore.
class GlyphCache {
public:
    struct Glyph {
        TextureRegion region; ///< invalid for blank glyphs (spaces)
        Vec2 bearing;         ///< from the pen to the bitmap's top-left, y down
    };

    GlyphCache(TextShaper& shaper, TextureStore& textures);
    /// The cached glyph, rasterising it on first use.
    const Glyph& get(std::uint32_t face, std::uint32_t glyph);
    size_t size() const { return glyphs_.size(); }

private:
    TextShaper& shaper_;
    TextureStore& textures_;
    std::unordered_map<std::uint64_t, Glyph> glyphs_;
};

} // namespace engine
