#pragma once
// Every picture the renderer can sample, kept on the CPU. Small pictures share
// atlas pages (page 1 holds a white texel, so untextured shapes batch with text
// and icons); render targets are textures without CPU pixels. Back ends upload
// what changed, by version.

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>
#include "engine/math/rect2.h"
#include "engine/render/atlas_packer.h"
#include "engine/render/image.h"
#include "engine/render/vertex.h"

namespace engine {

/// A rectangle of a texture: uv in [0, 1], size in pixels.
struct TextureRegion {
    TextureId texture = NO_TEXTURE;
    Rect2 uv{0, 0, 1, 1};
    Vec2 size;
    bool valid() const { return texture != NO_TEXTURE; }
};

class TextureStore {
public:
    /// Side of an atlas page. A page costs 4 MB in memory and again on the GPU;
    /// the game's text and icons fit in one or two.
    static constexpr int ATLAS_SIZE = 1024;
    static constexpr int MAX_ATLAS_PICTURE = 256; ///< larger pictures get a texture of their own

    struct Texture {
        int width = 0;
        int height = 0;
        std::vector<std::uint8_t> pixels; ///< premultiplied RGBA; empty for render targets
        bool render_target = false;
        bool atlas = false;
        std::uint32_t version = 1;
        int dirty_top = 0;    ///< rows [dirty_top, dirty_bottom) changed since the last upload
        int dirty_bottom = 0;
    };

    TextureStore();
    TextureStore(const TextureStore&) = delete;
    TextureStore& operator=(const TextureStore&) = delete;

    /// The white texel that untextured shapes sample.
    const TextureRegion& white() const { return white_; }
    /// Adds a picture (into an atlas page when small enough).
    TextureRegion add_image(const Image& image, bool allow_atlas = true);
    /// Adds a picture under a name, for inline images in markup; a second add replaces the name.
    TextureRegion add_named(std::string_view name, const Image& image, bool allow_atlas = true);
    /// The same for a picture drawn finer than it shows: `shown_size` is the size
    /// markup gives it where it names none (and the region's size).
    TextureRegion add_named(std::string_view name, const Image& image, Vec2 shown_size, bool allow_atlas = true);
    /// The region named `name`, or an invalid region.
    TextureRegion find(std::string_view name) const;
    /// Places a glyph's coverage (one byte per pixel) into an atlas page as white.
    TextureRegion add_coverage(int w, int h, const std::uint8_t* coverage);
    /// A texture the renderer draws into; sample it after its pass.
    TextureId create_render_target(int width, int height);
    /// Frees a texture; its id is never handed out again.
    void release(TextureId id);

    /// Null for an unknown or released id.
    const Texture* get(TextureId id) const;
    /// Highest id handed out so far.
    TextureId last_id() const { return TextureId(textures_.size()); }
    /// Back ends call this after uploading: clears the dirty rows.
    void mark_uploaded(TextureId id);

private:
    TextureRegion place_in_atlas(int w, int h, const std::uint8_t* rgba, int stride_bytes, bool coverage);
    TextureId new_texture(Texture t);

    std::vector<Texture> textures_; // id - 1
    std::vector<bool> alive_;
    struct Page { TextureId id; AtlasPacker packer; };
    std::vector<Page> pages_;
    std::unordered_map<std::string, TextureRegion> names_;
    TextureRegion white_;
};

} // namespace engine
