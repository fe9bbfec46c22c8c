/*
 * Stores pictures as premultiplied RGBA, either packed into shared atlas pages or as textures of
 * their own, and hands out regions that say where each one lies. Writes to a page widen its range
 * of dirty rows, which mark_uploaded empties again. Ids are vector positions plus one, and
 * released slots stay in place, so ids never shift or repeat.
 */
#include "engine/render/texture_store.h"

#include <algorithm>
#include "engine/core/log.h"

namespace engine {

TextureStore::TextureStore() {
    // The white texel is a 4x4 block so bilinear filtering never reaches a neighbour.
    std::uint8_t white[4 * 4];
    std::fill(std::begin(white), std::end(white), std::uint8_t(255));
    TextureRegion r = add_coverage(4, 4, white);
    Vec2 texel = Vec2{1.0f, 1.0f} / float(ATLAS_SIZE);
    // One and a half texels in is the centre of the block's second texel, so a bilinear read stays
    // inside the block. The zero-sized rectangle gives every corner that same point.
    white_ = {r.texture, Rect2(r.uv.position + texel * 1.5f, {0, 0}), {1, 1}};
}

TextureId TextureStore::new_texture(Texture t) {
    textures_.push_back(std::move(t));
    alive_.push_back(true);
    return TextureId(textures_.size());
}

// The pointer holds only until the next texture is added, since the vector may then move its
// elements.
const TextureStore::Texture* TextureStore::get(TextureId id) const {
    if (id == NO_TEXTURE || id > textures_.size() || !alive_[id - 1]) return nullptr;
    return &textures_[id - 1];
}

void TextureStore::mark_uploaded(TextureId id) {
    if (id == NO_TEXTURE || id > textures_.size()) return;
    textures_[id - 1].dirty_top = textures_[id - 1].dirty_bottom = 0;
}

void TextureStore::release(TextureId id) {
    if (id == NO_TEXTURE || id > textures_.size() || !alive_[id - 1]) return;
    // A page is shared by many regions, the white texel among them.
    if (textures_[id - 1].atlas) {
        log_warning("TextureStore: an atlas page cannot be released");
        return;
    }
    alive_[id - 1] = false;
    textures_[id - 1].pixels.clear();
    // clear() alone would keep the memory reserved.
    textures_[id - 1].pixels.shrink_to_fit();
}

TextureRegion TextureStore::place_in_atlas(int w, int h, const std::uint8_t* src, int stride, bool coverage) {
    Vec2i at;
    Page* page = nullptr;
    for (Page& p : pages_)
        if (p.packer.pack(w, h, at)) { page = &p; break; }
    if (!page) {
        Texture t;
        t.width = t.height = ATLAS_SIZE;
        t.atlas = true;
        t.pixels.assign(size_t(ATLAS_SIZE) * ATLAS_SIZE * 4, 0);
        pages_.push_back({new_texture(std::move(t)), AtlasPacker(ATLAS_SIZE, 1)});
        page = &pages_.back();
        // Does not fit even an empty page; add_image then falls back on a separate texture.
        if (!page->packer.pack(w, h, at)) return {};
    }
    // Taken only now, because new_texture above can move the elements of textures_.
    Texture& tex = textures_[page->id - 1];
    for (int y = 0; y < h; ++y) {
        std::uint8_t* dst = &tex.pixels[(size_t(at.y + y) * ATLAS_SIZE + size_t(at.x)) * 4];
        const std::uint8_t* row = src + size_t(y) * size_t(stride);
        for (int x = 0; x < w; ++x) {
            if (coverage) {
                std::uint8_t a = row[x];
                // White premultiplied by its coverage has the same value in all four channels.
                dst[x * 4 + 0] = dst[x * 4 + 1] = dst[x * 4 + 2] = dst[x * 4 + 3] = a;
            } else {
                const std::uint8_t* s = row + x * 4;
                unsigned a = s[3];
                // Adding 127 rounds to the nearest value: 101 at alpha 128 is 50.7 and becomes 51,
                // where plain division would give 50.
                dst[x * 4 + 0] = std::uint8_t((s[0] * a + 127) / 255);
                dst[x * 4 + 1] = std::uint8_t((s[1] * a + 127) / 255);
                dst[x * 4 + 2] = std::uint8_t((s[2] * a + 127) / 255);
                dst[x * 4 + 3] = std::uint8_t(a);
            }
        }
    }
    // Equal bounds mean nothing is pending. Taking the minimum with a clean page's 0 would stretch
    // the range up to the top row. With rows 40 to 50 pending, a picture on rows 100 to 120 makes
    // it 40 to 120.
    if (tex.dirty_bottom == tex.dirty_top) {
        tex.dirty_top = at.y;
        tex.dirty_bottom = at.y + h;
    } else {
        tex.dirty_top = std::min(tex.dirty_top, at.y);
        tex.dirty_bottom = std::max(tex.dirty_bottom, at.y + h);
    }
    ++tex.version;
    const float s = 1.0f / float(ATLAS_SIZE);
    return {page->id, Rect2(float(at.x) * s, float(at.y) * s, float(w) * s, float(h) * s), {float(w), float(h)}};
}

TextureRegion TextureStore::add_coverage(int w, int h, const std::uint8_t* coverage) {
    if (w <= 0 || h <= 0 || !coverage) return {};
    return place_in_atlas(w, h, coverage, w, true);
}

TextureRegion TextureStore::add_image(const Image& image, bool allow_atlas) {
    // The loops below trust width and height, so a short buffer must stop here. Multiplying as
    // size_t keeps large sizes from overflowing int.
    if (image.empty() || image.pixels.size() < size_t(image.width) * size_t(image.height) * 4) {
        log_warning("TextureStore: empty or truncated picture ignored");
        return {};
    }
    if (allow_atlas && image.width <= MAX_ATLAS_PICTURE && image.height <= MAX_ATLAS_PICTURE) {
        TextureRegion r = place_in_atlas(image.width, image.height, image.pixels.data(), image.width * 4, false);
        if (r.valid()) return r;
    }
    Texture t;
    t.width = image.width;
    t.height = image.height;
    t.pixels.resize(image.pixels.size());
    for (size_t i = 0; i + 3 < image.pixels.size(); i += 4) {
        unsigned a = image.pixels[i + 3];
        for (int c = 0; c < 3; ++c) t.pixels[i + c] = std::uint8_t((image.pixels[i + c] * a + 127) / 255);
        t.pixels[i + 3] = std::uint8_t(a);
    }
    t.dirty_top = 0;
    t.dirty_bottom = t.height;
    return {new_texture(std::move(t)), Rect2(0, 0, 1, 1), {float(image.width), float(image.height)}};
}

TextureRegion TextureStore::add_named(std::string_view name, const Image& image, bool allow_atlas) {
    TextureRegion r = add_image(image, allow_atlas);
    // A failed add leaves the name's earlier region in place.
    if (r.valid()) names_[std::string(name)] = r;
    return r;
}

TextureRegion TextureStore::add_named(std::string_view name, const Image& image, Vec2 shown_size, bool allow_atlas) {
    TextureRegion r = add_image(image, allow_atlas);
    if (!r.valid()) return r;
    // Changes only the reported size, not the uv: a 64-pixel picture can show at 32 and keep its
    // detail.
    if (shown_size.x > 0.0f && shown_size.y > 0.0f) r.size = shown_size;
    names_[std::string(name)] = r;
    return r;
}

TextureRegion TextureStore::find(std::string_view name) const {
    auto it = names_.find(std::string(name));
    return it == names_.end() ? TextureRegion{} : it->second;
}

TextureId TextureStore::create_render_target(int width, int height) {
    if (width <= 0 || height <= 0 || width > 16384 || height > 16384) {
        log_warning("TextureStore: render target size out of range");
        return NO_TEXTURE;
    }
    // Pixels stay empty and no rows are dirty, as there is nothing on the CPU to upload.
    Texture t;
    t.width = width;
    t.height = height;
    t.render_target = true;
    return new_texture(std::move(t));
}

} // namespace engine
