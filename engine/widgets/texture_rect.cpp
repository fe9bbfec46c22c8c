/*
 * Works out where a picture goes in the control and which part of it is shown, then draws it. The
 * layout function serves both _draw and get_draw_rect, so the reported rect follows the same rules
 * as the drawn one. It takes the picture as an argument because a named picture is found just
 * while drawing and is never stored in texture_.
 */
#include "engine/widgets/texture_rect.h"

#include <algorithm>
#include <cmath>

#include "engine/render/canvas.h"

namespace engine {

ENGINE_REGISTER_CLASS(TextureRect)

TextureRect::TextureRect() { set_mouse_filter(MouseFilter::PASS); }

void TextureRect::set_texture(const TextureRegion& texture) {
    texture_ = texture;
    update_minimum_size();
}

void TextureRect::set_texture_name(std::string name) {
    texture_name_ = std::move(name);
    queue_redraw();
}

void TextureRect::set_ignore_texture_size(bool ignore) {
    ignore_size_ = ignore;
    update_minimum_size();
}

Vec2 TextureRect::get_minimum_size() const { return ignore_size_ || !texture_.valid() ? Vec2{} : texture_.size; }

void TextureRect::get_draw_rect(Rect2& rect, Rect2& uv) const { layout(texture_, rect, uv); }

void TextureRect::layout(const TextureRegion& picture, Rect2& rect, Rect2& uv) const {
    Vec2 size = get_size();
    Vec2 tex = picture.size;
    uv = picture.uv;
    rect = {{}, size};
    switch (stretch_) {
        case StretchMode::SCALE: break;
        case StretchMode::KEEP: rect = {{}, tex}; break;
        // Rounded down to whole units: a 50 wide picture in a 101 wide control starts at 25, not
        // 25.5. A picture larger than the control gets a negative offset.
        case StretchMode::KEEP_CENTERED: rect = {{std::floor((size.x - tex.x) * 0.5f), std::floor((size.y - tex.y) * 0.5f)}, tex}; break;
        case StretchMode::KEEP_ASPECT:
        case StretchMode::KEEP_ASPECT_CENTERED: {
            // Avoids dividing by zero; rect stays the whole control.
            if (tex.x <= 0 || tex.y <= 0) break;
            // The smaller ratio fits both sides. A 50x50 picture in a 200x100 control gets s = 2,
            // so it is 100x100, and centred it starts at (50, 0).
            float s = std::min(size.x / tex.x, size.y / tex.y);
            Vec2 fit = tex * s;
            Vec2 pos = stretch_ == StretchMode::KEEP_ASPECT_CENTERED ? (size - fit) * 0.5f : Vec2{};
            rect = {pos, fit};
            break;
        }
        case StretchMode::KEEP_ASPECT_COVERED: {
            if (tex.x <= 0 || tex.y <= 0 || size.x <= 0 || size.y <= 0) break;
            // Fill the rect and crop the picture's overflow through the uv.
            float s = std::max(size.x / tex.x, size.y / tex.y);
            // The share of the scaled picture that fits. For the same 50x50 picture in 200x100, s
            // = 4 and shown is (1, 0.5), so the middle half of its height is drawn.
            Vec2 shown{size.x / (tex.x * s), size.y / (tex.y * s)};
            uv = {{picture.uv.position.x + picture.uv.size.x * (1 - shown.x) * 0.5f,
                   picture.uv.position.y + picture.uv.size.y * (1 - shown.y) * 0.5f},
                  {picture.uv.size.x * shown.x, picture.uv.size.y * shown.y}};
            break;
        }
    }
    // Starts at the far edge and runs backwards. Done after the switch, so that a cropped part is
    // mirrored in place.
    if (flip_h_) uv = {{uv.position.x + uv.size.x, uv.position.y}, {-uv.size.x, uv.size.y}};
    if (flip_v_) uv = {{uv.position.x, uv.position.y + uv.size.y}, {uv.size.x, -uv.size.y}};
}

void TextureRect::_draw(Canvas& canvas) {
    TextureRegion region = texture_;
    if (!region.valid() && !texture_name_.empty()) region = canvas.textures().find(texture_name_);
    if (!region.valid()) return;
    Rect2 rect, uv;
    layout(region, rect, uv);
    region.uv = uv;
    canvas.draw_texture_rect(region, rect);
}

} // namespace engine
