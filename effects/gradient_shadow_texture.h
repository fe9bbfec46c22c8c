#pragma once
// GradientShadowTexture: the screen-wide shadow picture. A rectangle drawn
// with the gradient-shadow material over the picture of the shadow
// canvas's off-screen view, in the SHADOW colour, just below the
// background layer. It is sized to 1.25 times the view and grows as the
// camera zooms out, so the view never shows its edge.

#include "engine/core/object.h"
#include "engine/render/material_params.h"
#include "engine/render/vertex.h"
#include "engine/scene/camera.h"
#include "engine/scene/node2d.h"


class GradientShadowTexture : public engine::Node2D {
    ENGINE_CLASS(GradientShadowTexture, engine::Node2D)

public:
    static constexpr float VIEW_MARGIN_FACTOR = 1.25f;
    static constexpr float DUMMY_OCCLUDER_SIZE = 5.0f;

    GradientShadowTexture();
    /// Makes the dummy occluder, so the lighting always has one.
    void build_scene() override;

    /// The picture drawn (the off-screen view's) and the material that draws it.
    engine::TextureId texture = engine::NO_TEXTURE;
    engine::MaterialId material = engine::NO_MATERIAL;
    /// The picture's size in pixels (the texture's size, before the view fit).
    engine::Vec2 texture_size{512, 512};
    /// Drawn size after the view fit.
    engine::Vec2 size{512, 512};

    /// Places the dummy occluder at the picture's size less (20, 20).
    void setup();
    /// Refits to a view of `view_size` pixels under a camera of `zoom`:
    /// position -(1.25 V) / 2, size 1.25 V / min(1, zoom.x).
    void fit_to_view(engine::Vec2 view_size, engine::Vec2 zoom);
    /// Camera zoom changes (connect the level camera's zoom_changed here).
    void on_camera_zoom_changed(engine::Vec2 zoom);

    engine::LightOccluder* get_dummy_occluder() const { return dummy_.get(); }
    engine::Vec2 get_view_size() const { return view_size_; }

    void _draw(engine::Canvas& canvas) override;

protected:
    void _ready() override;

private:
    void on_shadows_changed(bool enabled);
    void on_display_resized();

    engine::Handle<engine::LightOccluder> dummy_;
    engine::Vec2 view_size_{1280, 720};
    engine::Vec2 zoom_{1, 1};
};
