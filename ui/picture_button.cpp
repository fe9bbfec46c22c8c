/*
 * Draws a texture as a button and animates its scale with a spring. `_ready` creates the spring
 * and then connects the pointer signals, whose handlers only change the spring's target or
 * velocity; the spring's callback writes the scale back to the button.
 */
#include "ui/picture_button.h"

#include "engine/render/canvas.h"

ENGINE_REGISTER_CLASS(PictureButton)

using engine::Vec2;

PictureButton::PictureButton() {
    set_name("PictureButton");
    set_flat(true);
    set_focus_mode(FocusMode::NONE);
}

void PictureButton::_ready() {
    set_pivot_offset(get_size() * 0.5f);
    // The pivot is an absolute offset, so it must follow each resize to keep the scaling centred.
    resized.connect([this] { set_pivot_offset(get_size() * 0.5f); }, this);
    engine::Handle<PictureButton> self(this);
    scale_spring_ = Spring::create({.add_to = this,
                                    .animated_callback =
                                        [self](const AnimatedValue& v) {
                                            if (PictureButton* b = self.get()) b->set_scale(v.as_vec2());
                                        },
                                    .start = Vec2{1, 1},
                                    .target = Vec2{1, 1},
                                    .stiffness = 300.0,
                                    .damping = 15.0});
    mouse_entered.connect(this, &PictureButton::on_mouse_entered);
    mouse_exited.connect(this, &PictureButton::on_mouse_exited);
    pressed.connect(this, &PictureButton::on_pressed);
}

void PictureButton::on_mouse_entered() {
    if (Spring* s = scale_spring_.get()) s->set_target(Vec2{0.95f, 0.95f});
}

void PictureButton::on_mouse_exited() {
    if (Spring* s = scale_spring_.get()) s->set_target(Vec2{1, 1});
}

void PictureButton::on_pressed() {
    // Only the velocity changes, so the button dips and then settles back at its current target,
    // 0.95 while hovered or 1 otherwise.
    if (Spring* s = scale_spring_.get()) s->add_velocity(Vec2{-0.05f, -0.05f});
    // Runs last, so nothing here touches the button after a subclass has acted.
    on_click();
}

void PictureButton::_draw(engine::Canvas& canvas) {
    if (picture.valid()) canvas.draw_texture_rect(picture, engine::Rect2({}, get_size()));
}
