#pragma once
// TextureRect: a picture in a control's rect, stretched, kept at its size,
// or scaled keeping its aspect. The picture is a region, or a name looked up
// in the drawing canvas's store each frame (the game's named pictures).

#include <string>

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
    /// Shows the picture registered under `name` (a region set with set_texture wins).
    /// Its size is not known before drawing: give the control a minimum size.
    void set_texture_name(std::string name);
    const std::string& get_texture_name() const { return texture_name_; }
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
    void layout(const TextureRegion& texture, Rect2& rect, Rect2& uv) const;

    TextureRegion texture_;
    std::string texture_name_;
    StretchMode stretch_ = StretchMode::SCALE;
    bool ignore_size_ = false;
    bool flip_h_ = false;
    bool flip_v_ = false;
};

} // namespace engine
