/*
 * Turns a press into a timed hold. on_button_down starts it, each physics step raises the progress
 * spring's target and copies the spring's value into the bar, and the hold ends in complete_hold
 * or on_hold_released. Both ends clear is_held, so whichever comes first decides the outcome.
 */
#include "ui/hold_button.h"

#include <algorithm>

ENGINE_REGISTER_CLASS_WITH_PROPERTIES(HoldButton)

void HoldButton::bind_properties(engine::ClassBuilder<HoldButton>& b) {
    b.property("hold_time_to_trigger", &HoldButton::hold_time_to_trigger);
}

HoldButton::HoldButton() { set_name("HoldButton"); }

HoldButton::HoldButton(std::string text) : ProjectButton(std::move(text)) { set_name("HoldButton"); }

void HoldButton::build_scene() {
    ProjectButton::build_scene();
    // _ready calls this as well, so the check keeps a second call from adding another bar.
    if (progress_bar_.is_valid()) return;
    auto* bar = make_child<engine::ProgressBar>();
    bar->set_name("ProgressBar");
    bar->set_min(0.0);
    bar->set_max(1.0);
    bar->set_step(0.0);
    bar->set_mouse_filter(MouseFilter::IGNORE);
    bar->set_anchors_and_offsets_preset(LayoutPreset::BOTTOM_WIDE);
    progress_bar_ = bar;
}

void HoldButton::_ready() {
    build_scene();
    ProjectButton::_ready();
    if (!progress_spring_.is_valid()) {
        progress_spring_ = Spring::create(
            {.add_to = this, .start = 0.0, .target = 0.0, .stiffness = 800.0, .damping = 50.0});
        // A second release handler beside the one of ProjectButton.
        button_up.connect(this, &HoldButton::on_hold_released);
    }
    set_physics_process(true);
}

void HoldButton::on_button_down() {
    // The shortcut reaches here even for a disabled button.
    if (is_disabled()) return;
    is_held = true;
    play_click();
    center_pivot();
    if (Spring* s = scale_spring()) s->set_target(engine::Vec2{0.95f, 0.95f});
    held_time = 0.0;
}

void HoldButton::_physics_process(double delta) {
    Spring* spring = progress_spring_.get();
    if (!spring) return;
    if (is_held) {
        held_time += delta;
        // A hold time of 0 or less counts as full at once, which also avoids dividing by zero.
        const double fill = hold_time_to_trigger > 0.0 ? std::clamp(held_time / hold_time_to_trigger, 0.0, 1.0) : 1.0;
        // Halfway through a 1 second hold the target is 0.25 + 0.75 * 0.5 = 0.625.
        spring->set_target(0.25 + 0.75 * fill);
        // The spring's value is tested, not held_time, so the action fires when the bar looks
        // full.
        if (spring->get_value().as_number() >= COMPLETE_AT) complete_hold();
        held_time_progress.emit(spring->get_value().as_number());
    }
    // Runs whether or not the button is held, so the bar follows the spring back down after either
    // ending.
    if (engine::ProgressBar* bar = progress_bar_.get()) bar->set_value(spring->get_value().as_number());
}

void HoldButton::complete_hold() {
    play_click(COMPLETE_PITCH);
    engine::Handle<HoldButton> self(this);
    hold_pressed.emit();
    if (!self) return;
    is_held = false;
    held_time = 0.0;
    if (Spring* s = progress_spring_.get()) s->set_target(0.0);
    if (Spring* s = scale_spring()) {
        s->set_target(engine::Vec2{1, 1});
        s->add_velocity(engine::Vec2{-0.1f, -0.1f});
    }
}

void HoldButton::on_hold_released() {
    // A completed hold has nothing left to undo.
    if (!is_held) return;
    is_held = false;
    held_time = 0.0;
    if (Spring* s = progress_spring_.get()) s->set_target(0.0);
    held_time_progress.emit(0.0);
    if (Spring* s = scale_spring()) s->set_target(engine::Vec2{1, 1});
}
