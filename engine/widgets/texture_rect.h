#pragma once
// TextureRect: a picture in a control's rect, stretched, kept at its size,
// or scaled keeping its aspect.

#include "engine/render/texture_store.h"
#include "engine/widgets/control.h"

namespace engine {

class TextureRect : public Control {
    ENGINE_CLASS(TextureRect, Control)

public:
    enum class StretchMode { SCALE, KEEP, KEEP_CENTERED, KEEP_ASPECT, KEEP_ASPECT_CENTERED, KEEP_ASPECT_COVERED };

    TextureRect();

    void set_texture(const TextureRegion& texture);
    const TextureRegion& get_texture() const { return texture_; }
    void set_stretch_mode(StretchMode mode) { stretch_ = mode; queue_redraw(); }
    StretchMode get_stretch_mode() const { return stretch_; }
    /// Ignore the picture's size for the minimum size (so it can shrink).
    void set_ignore_texture_size(bool ignore);
    void set_flip_h(bool flip) { flip_h_ = flip; queue_redraw(); }
    void set_flip_v(bool flip) { flip_v_ = flip; queue_redraw(); }

    /// Where the picture is drawn, in local coordinates, and which part of it (uv).
    void get_draw_rect(Rect2& rect, Rect2& uv) const;

    Vec2 get_minimum_size() const override;
    void _draw(Canvas& canvas) override;

private:
    TextureRegion texture_;
    StretchMode stretch_ = StretchMode::SCALE;
    bool ignore_size_ = false;
    bool flip_h_ = false;
    bool flip_v_ = false;
};

} // namespace engine
