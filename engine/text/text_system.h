#pragma once
// Text service of a renderer: the font service, the glyph cache and a cache of
// laid-out markup, so a label that does not change costs no shaping per frame.

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include "engine/text/glyph_cache.h"
#include "engine/text/text_layout.h"

namespace engine {

class TextSystem {
public:
    /// Both must outlive the text system.
    TextSystem(TextShaper& shaper, TextureStore& textures);
    /// The layout of `markup`, cached; valid until end_frame() evicts it.
    const TextLayout& layout(std::string_view markup, const TextStyle& style, float max_width = 0.0f);
    /// Lays out without caching.
    TextLayout build(const RichText& text, const TextStyle& style, float max_width = 0.0f);
    /// Size of the laid-out markup, for layout of widgets.
    Vec2 measure(std::string_view markup, const TextStyle& style, float max_width = 0.0f);
    /// Tells the shaper the language of the texts and drops every cached
    /// layout, since shared characters may now take other glyph forms.
    void set_language(std::string_view code);
    /// Drops layouts unused for `max_age` frames.
    void end_frame(int max_age = 120);
    TextShaper& shaper() { return shaper_; }
    GlyphCache& glyphs() { return glyphs_; }
    size_t cached_layouts() const { return cache_.size(); }

private:
    struct Entry {
        std::unique_ptr<TextLayout> layout;
        std::uint64_t last_used = 0;
    };
    TextShaper& shaper_;
    TextureStore& textures_;
    GlyphCache glyphs_;
    std::unordered_map<std::string, Entry> cache_;
    std::uint64_t frame_ = 0;
    std::string key_;
};

} // namespace engine
