/*
 * Plays two timed captions and then moves on to the upgrade tree, unless the player skips first.
 * build_scene places the captions fully transparent; _ready starts the music and one task per
 * caption, and each task waits, fades and raises its own label. The second task also leaves the
 * screen at the end. The skipped flag links the two ways out: it stops the timed exit after a skip
 * and selects the shorter transition.
 */
#include "ui/shell/intro.h"

#include "effects/music_player.h"
#include "effects/spring.h"
#include "effects/transition.h"
#include "engine/scene/scene_tree.h"
#include "engine/text/translation.h"
#include "ui/project_colors.h"
#include "ui/shell/shell_layout.h"
#include "utilities/input_actions.h"
#include "utilities/router.h"
#include "utilities/services.h"

ENGINE_REGISTER_CLASS(Intro)

Intro::Intro() : engine::Control("Intro") {
    set_anchors_and_offsets_preset(LayoutPreset::FULL_RECT);
    set_mouse_filter(MouseFilter::IGNORE);
}

void Intro::build_scene() {
    // Guards against a second set of captions, as _ready calls this again.
    if (get_child_count() > 0) return;
    ShellLayout::background(*this, ProjectColors::DARK_BACKGROUND);
    const char* keys[2] = {"INTRO_CAPTION_1", "INTRO_CAPTION_2"};
    for (int i = 0; i < 2; ++i) {
        engine::Label* caption = ShellLayout::label(*this, "IntroLabel" + std::to_string(i + 1), engine::tr(keys[i]), 72);
        // Across the whole width, one above the middle and one below it.
        caption->set_anchor(SIDE_LEFT, 0.0f);
        caption->set_anchor(SIDE_RIGHT, 1.0f);
        caption->set_anchor(SIDE_TOP, 0.5f);
        caption->set_anchor(SIDE_BOTTOM, 0.5f);
        caption->set_offset(SIDE_LEFT, 0.0f);
        caption->set_offset(SIDE_RIGHT, 0.0f);
        // The first caption spans -140 to -40 from the middle and the second 40 to 140, so both
        // are 100 high and lie evenly about the centre.
        caption->set_offset(SIDE_TOP, -140.0f + 180.0f * float(i));
        caption->set_offset(SIDE_BOTTOM, -40.0f + 180.0f * float(i));
        caption->set_modulate(engine::Color(1, 1, 1, 0));
    }
}

void Intro::_ready() {
    build_scene();
    if (MusicPlayer* music = services().find<MusicPlayer>()) music->set_to_credits(true);
    set_process_unhandled_input(true);
    // The tasks run side by side, so each one's delay counts from this moment and not from the end
    // of the other.
    for (int i = 0; i < 2; ++i) engine::detach(show_caption(i));
}

engine::Task<> Intro::show_caption(int index) {
    auto* caption = static_cast<engine::Control*>(find_child("IntroLabel" + std::to_string(index + 1)));
    if (!caption) co_return;
    // The resting offsets are read before the label is pushed down by RISE. The spring later runs
    // from 50 to 0 on top of them, so the caption ends exactly where it was laid out.
    const float rest = caption->get_offset(SIDE_TOP);
    const float rest_bottom = caption->get_offset(SIDE_BOTTOM);
    caption->set_offset(SIDE_TOP, rest + RISE);
    caption->set_offset(SIDE_BOTTOM, rest_bottom + RISE);
    co_await engine::wait_seconds(FIRST_CAPTION_AT + CAPTION_SPACING * index);
    // The callbacks below outlast this step, so they hold a handle and do nothing once the caption
    // is gone.
    engine::Handle<engine::Control> target(caption);
    TransitionOptions fade;
    fade.add_to = this;
    fade.start = 0.0;
    fade.target = 1.0;
    fade.duration = 1.0;
    fade.animated_callback = [target](const AnimatedValue& v) {
        if (engine::Control* c = target.get()) c->set_modulate(engine::Color(1, 1, 1, float(v.as_number())));
    };
    Transition::create(fade);
    SpringOptions rise;
    rise.add_to = this;
    rise.start = double(RISE);
    rise.target = 0.0;
    rise.stiffness = 100.0;
    rise.damping = 60.0;
    rise.animated_callback = [target, rest, rest_bottom](const AnimatedValue& v) {
        if (engine::Control* c = target.get()) {
            c->set_offset(SIDE_TOP, rest + float(v.as_number()));
            c->set_offset(SIDE_BOTTOM, rest_bottom + float(v.as_number()));
        }
    };
    Spring::create(rise);
    // Just the second caption's task goes on to leave; otherwise both would navigate.
    if (index != 1) co_return;
    co_await engine::wait_seconds(LEAVE_AFTER_LAST);
    // After a skip the navigation is already under way, so the timed one is dropped.
    if (!skipped) go_to_upgrade_tree();
}

void Intro::_unhandled_input(const engine::InputEvent& event) {
    // Once skipped, a further press is not marked as handled and stays free for others.
    if (!event.is_action_pressed(InputActions::PAUSE) || skipped) return;
    if (engine::SceneTree* tree = get_tree()) tree->set_input_as_handled();
    skip();
}

void Intro::skip() {
    if (skipped) return;
    // Set before leaving, because go_to_upgrade_tree reads it to choose the durations and the
    // waiting caption task checks it.
    skipped = true;
    go_to_upgrade_tree();
}

void Intro::go_to_upgrade_tree() {
    Router* router = services().find<Router>();
    if (!router) return;
    // The timed exit leaves skipped false and takes 1.5 and 0.75; a skip takes 0.5 and 0.25.
    router->navigate_to_route(RouterService::Route::UPGRADE_TREE, {},
                              {{"screen_transition_color", ProjectColors::DARK_BACKGROUND},
                               {"screen_transition_enter_duration", skipped ? 0.5 : 1.5},
                               {"screen_transition_exit_duration", skipped ? 0.25 : 0.75}});
}
