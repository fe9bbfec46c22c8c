/*
 * Moves the level's view through two springs on the camera's own properties, one on the offset and
 * one on the zoom. A shake only adds velocity to them, while a new zoom moves the zoom spring
 * along with the property. Zoom and pan apply at once, but their signals follow a frame later from
 * detached tasks.
 */
#include "gameplay/level/level_camera.h"

#include "effects/gradient_shadow_texture.h"
#include "effects/offscreen_view.h"
#include "effects/shadow_canvas.h"
#include "effects/spring.h"
#include "engine/scene/scene_tree.h"
#include "utilities/services.h"
#include "utilities/settings.h"
#include "utilities/user_preferences.h"

ENGINE_REGISTER_CLASS(LevelCamera)

namespace {
bool camera_shake_enabled() {
    Services* s = Services::current();
    Settings* settings = s ? s->find<Settings>() : nullptr;
    // Without settings or loaded preferences, shaking counts as enabled.
    return !settings || !settings->user_prefs || settings->user_prefs->camera_shake;
}
} // namespace

LevelCamera::LevelCamera() { set_name("LevelCamera"); }
LevelCamera::~LevelCamera() = default;

void LevelCamera::_enter_tree() { make_springs(); }

void LevelCamera::make_springs() {
    // Callers may come before the tree is entered or repeatedly; a live offset spring means both
    // exist.
    if (shake_spring_) return;
    SpringOptions shake_options;
    shake_options.add_to = this;
    shake_options.animated_node = {engine::Handle<engine::Object>(this)};
    shake_options.animated_prop = "offset";
    // Start equals target, so the spring rests until a shake pushes it.
    shake_options.start = offset;
    shake_options.target = offset;
    shake_options.stiffness = SHAKE_STIFFNESS;
    shake_options.damping = SHAKE_DAMPING;
    shake_options.interpolate = false;
    shake_spring_ = Spring::create(shake_options);

    SpringOptions zoom_options = shake_options;
    zoom_options.animated_prop = "zoom";
    zoom_options.start = zoom;
    zoom_options.target = zoom;
    shake_zoom_spring_ = Spring::create(zoom_options);
}

Spring* LevelCamera::get_shake_spring() const { return shake_spring_.get(); }
Spring* LevelCamera::get_shake_zoom_spring() const { return shake_zoom_spring_.get(); }

void LevelCamera::shake(engine::Vec2 direction, double intensity) {
    if (!camera_shake_enabled()) return;
    make_springs();
    const float i = float(intensity);
    // Direction is not normalised: (3, 0) at intensity 2 adds velocity (6, 0), and the zoom gets
    // -2 / ZOOM_SHAKE_DIVISOR on both axes.
    if (Spring* s = shake_spring_.get()) s->add_velocity(direction * i);
    if (Spring* s = shake_zoom_spring_.get()) s->add_velocity(engine::Vec2{-1, -1} * float(intensity / ZOOM_SHAKE_DIVISOR));
}

void LevelCamera::zoom_to(double zoom_factor) {
    const engine::Vec2 z{float(zoom_factor), float(zoom_factor)};
    make_springs();
    // The spring's target must follow, or a later shake would settle back at the former zoom.
    if (Spring* s = shake_zoom_spring_.get()) s->skip_to(z);
    zoom = z;  // at once, whether or not the spring wrote it
    engine::detach(announce_zoom(z));
}

void LevelCamera::pan_to(engine::Vec2 pos) {
    set_position(pos);
    engine::detach(announce_pan());
}

engine::Task<> LevelCamera::announce_zoom(engine::Vec2 z) {
    co_await engine::next_frame();
    zoom_changed.emit(z);
    // The screen-wide shadow picture grows as the current camera zooms out.
    if (current)
        if (ShadowCanvas* canvas = ShadowCanvas::active_shadow_canvas.get())
            if (GradientShadowTexture* texture = canvas->get_shadow_texture()) texture->on_camera_zoom_changed(z);
}

engine::Task<> LevelCamera::announce_pan() {
    co_await engine::next_frame();
    // Read after the wait, so two pans in one frame both report the last position, whereas each
    // zoom reports its own value.
    pan_changed.emit(get_position());
}
