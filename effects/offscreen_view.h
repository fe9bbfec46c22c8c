#pragma once
// OffscreenView: a canvas layer whose subtree is drawn into a picture of its
// own instead of the screen. The drawer makes the picture on the first frame
// that draws the view (and again after a resize) and announces it through
// `offscreen_texture_changed`; get_texture() gives it, none until then.

#include "engine/math/vec2.h"
#include "engine/render/vertex.h"
#include "engine/scene/canvas_item.h"

class OffscreenView : public engine::CanvasLayer {
    ENGINE_CLASS(OffscreenView, engine::CanvasLayer)

public:
    static constexpr engine::Vec2 DEFAULT_SIZE{512, 512};

    OffscreenView();
    explicit OffscreenView(std::string name);

    /// Picture size in pixels.
    engine::Vec2 get_size() const { return offscreen_size; }
    void set_size(engine::Vec2 size) { offscreen_size = size; }
    engine::TextureId get_texture() const { return get_offscreen_texture(); }
};
