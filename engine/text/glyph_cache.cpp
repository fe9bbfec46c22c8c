/*
 * Looks glyphs up by face id and glyph index packed into one 64-bit key, and fills the map on a
 * miss.
 */
#include "engine/text/glyph_cache.h"

namespace engine {

GlyphCache::GlyphCache(TextShaper& shaper, TextureStore& textures) : shaper_(shaper), textures_(textures) {}

const GlyphCache::Glyph& GlyphCache::get(std::uint32_t face, std::uint32_t glyph) {
    std::uint64_t key = (std::uint64_t(face) << 32) | glyph;
    auto it = glyphs_.find(key);
    if (it != glyphs_.end()) return it->second;
    Glyph g;
    GlyphBitmap bm;
    if (shaper_.rasterize(face, glyph, bm) && bm.width > 0 && bm.height > 0 &&
        bm.coverage.size() >= size_t(bm.width) * size_t(bm.height)) {
        g.region = textures_.add_coverage(bm.width, bm.height, bm.coverage.data());
        g.bearing = {float(bm.bearing_x), float(-bm.bearing_y)};
    }
    // A glyph that failed or has no pixels is stored too, without a region, so later calls skip
    // the shaper.
    return glyphs_.emplace(key, g).first->second;
}

} // namespace engine
