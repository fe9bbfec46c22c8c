/*
 * Turns markup into laid-out text and keeps the results between frames. A request becomes a byte
 * key; a hit returns the stored layout, a miss parses and builds one through the shared shaper,
 * glyph cache and textures. Each request stamps its entry with the current frame, and the
 * end-of-frame sweep drops entries by that stamp.
 */
#include "engine/text/text_system.h"

#include <cstring>

namespace engine {

TextSystem::TextSystem(TextShaper& shaper, TextureStore& textures)
    : shaper_(shaper), textures_(textures), glyphs_(shaper, textures) {}

TextLayout TextSystem::build(const RichText& text, const TextStyle& style, float max_width) {
    return TextLayout::build(text, style, max_width, shaper_, &glyphs_, &textures_);
}

const TextLayout& TextSystem::layout(std::string_view markup, const TextStyle& style, float max_width) {
    // Key: the style's bytes, the width, then the markup.
    key_.clear();
    // The fields before the markup have a fixed total length, so two different markups cannot run
    // into the style bytes and give the same key.
    key_.append(reinterpret_cast<const char*>(&style.font_size), sizeof(float));
    key_.push_back(char(style.weight));
    key_.push_back(char(style.bold_weight));
    key_.append(reinterpret_cast<const char*>(&style.color), sizeof(Color));
    key_.push_back(char(style.align));
    key_.append(reinterpret_cast<const char*>(&style.line_spacing), sizeof(float));
    key_.append(reinterpret_cast<const char*>(&max_width), sizeof(float));
    key_.append(markup);
    auto it = cache_.find(key_);
    if (it == cache_.end()) {
        Entry e;
        e.layout = std::make_unique<TextLayout>(build(RichText::parse(markup), style, max_width));
        // emplace copies key_, which stays behind as a buffer to be reused by the next call.
        it = cache_.emplace(key_, std::move(e)).first;
    }
    it->second.last_used = frame_;
    return *it->second.layout;
}

Vec2 TextSystem::measure(std::string_view markup, const TextStyle& style, float max_width) {
    // Goes through the cache, so drawing the same markup with the same style and width afterwards
    // reuses this layout.
    return layout(markup, style, max_width).size();
}

void TextSystem::set_language(std::string_view code) {
    shaper_.set_language(code);
    // This also ends every reference that layout() has handed out.
    cache_.clear();
}

void TextSystem::end_frame(int max_age) {
    // Counting up first makes a layout used in the frame just ended one frame old. With max_age
    // 120, an entry stamped 0 survives while frame_ is at most 120 and goes at 121; max_age 0
    // empties the cache.
    ++frame_;
    for (auto it = cache_.begin(); it != cache_.end();) {
        if (frame_ - it->second.last_used > std::uint64_t(max_age)) it = cache_.erase(it);
        else ++it;
    }
}

} // namespace engine
