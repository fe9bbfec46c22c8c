/*
 * Fits one textured rectangle around the camera view and draws it through a material. _ready sets
 * the layer, then takes the shadows preference and the display size. Later resizes and zoom
 * changes both end in fit_to_view, which stores the view size and the zoom so that either can
 * change alone.
 */
#include "effects/gradient_shadow_texture.h"

#include <algorithm>

#include "engine/scene/camera.h"
#include "engine/render/canvas.h"
#include "ui/project_colors.h"
#include "utilities/display.h"
#include "utilities/services.h"
#include "utilities/settings.h"
#include "utilities/shapes.h"
#include "utilities/z_index.h"

ENGINE_REGISTER_CLASS(GradientShadowTexture)

GradientShadowTexture::GradientShadowTexture() : Node2D("GradientShadowTexture") {}

void GradientShadowTexture::build_scene() {
    if (dummy_.is_valid()) return;
    dummy_ = make_child<engine::LightOccluder>("DummyOccluder");
    dummy_->polygon = Shapes::rectangle(DUMMY_OCCLUDER_SIZE, DUMMY_OCCLUDER_SIZE);
}

void GradientShadowTexture::_ready() {
    build_scene();
    ZIndex::set_layer(*this, ZIndex::BACKGROUND, -1);
    setup();
    if (Services* s = Services::current()) {
        if (Settings* settings = s->find<Settings>()) {
            set_visible(settings->user_prefs ? settings->user_prefs->shadows : true);
            settings->shadows_changed.connect(this, &GradientShadowTexture::on_shadows_changed);
        }
        Display& display = s->display();
        view_size_ = display.get_size();
        display.size_changed.connect(this, &GradientShadowTexture::on_display_resized);
    }
    // Also runs without services, and then uses the stored view size, 1280 by 720 by default.
    fit_to_view(view_size_, zoom_);
}

void GradientShadowTexture::setup() {
    build_scene();
    // The default picture of 512 by 512 puts the occluder at (492, 492).
    dummy_->set_position(texture_size - engine::Vec2{20, 20});
}

void GradientShadowTexture::fit_to_view(engine::Vec2 view_size, engine::Vec2 zoom) {
    view_size_ = view_size;
    zoom_ = zoom;
    const engine::Vec2 v = view_size * VIEW_MARGIN_FACTOR;
    // Zooming out widens the view; zooming in never shrinks the picture below the view.
    const float z = std::max(std::min(1.0f, zoom.x), 0.001f);
    set_position(v * -0.5f);
    // A 1280 by 720 view gives v = (1600, 900): zoom 0.5 doubles that to 3200 by 1800, and zoom 2
    // counts as 1 and leaves it. The floor of 0.001 keeps the division finite at zoom 0.
    size = v / z;
    queue_redraw();
}

void GradientShadowTexture::on_camera_zoom_changed(engine::Vec2 zoom) { fit_to_view(view_size_, zoom); }

void GradientShadowTexture::on_display_resized() {
    if (Services* s = Services::current()) fit_to_view(s->display().get_size(), zoom_);
}

void GradientShadowTexture::on_shadows_changed(bool enabled) { set_visible(enabled); }

void GradientShadowTexture::_draw(engine::Canvas& canvas) {
    if (texture == engine::NO_TEXTURE) return;  // the view has not drawn yet
    canvas.set_material(material, engine::MaterialParams().set_color("u_color", ProjectColors::SHADOW));
    engine::TextureRegion region;
    region.texture = texture;
    region.uv = engine::Rect2(0, 0, 1, 1);
    region.size = texture_size;
    canvas.draw_texture_rect(region, engine::Rect2({}, size));
    // Cleared so that later drawing on this canvas does not go through the shadow material.
    canvas.set_material(engine::NO_MATERIAL);
}
