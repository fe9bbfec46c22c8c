/*
 * Shows the challenge's clock and outcome by listening to two of its signals. The time state
 * switches physics processing on and off, and while it is on each physics step copies the
 * formatted time into the label. The completion state drives the spring and the tint held in
 * bump_.
 */
#include "ui/time_challenge/time_challenge_panel.h"

#include "effects/spring.h"
#include "effects/transition.h"
#include "engine/scene/scene_tree.h"
#include "engine/widgets/h_box_container.h"
#include "engine/widgets/label.h"
#include "ui/hud/hud_icon.h"
#include "ui/panel_bump.h"
#include "ui/project_colors.h"

ENGINE_REGISTER_CLASS(TimeChallengePanel)

TimeChallengePanel::TimeChallengePanel() {
    set_name("TimeChallengePanel");
    add_theme_stylebox_override("panel", engine::StyleBox::make_flat(ProjectColors::DARK_BACKGROUND.with_alpha(0.85f), 12, 10));
    auto* row = make_child<engine::HBoxContainer>();
    row->set_mouse_filter(MouseFilter::IGNORE);
    row->add_theme_constant_override("separation", 10);
    auto* icon = row->make_child<HudIcon>(HudIcon::Shape::CLOCK, engine::Vec2{30, 30});
    icon->set_color(ProjectColors::TIME_CHALLENGE_COLOR);
    icon->set_v_size_flags(SIZE_SHRINK_CENTER);
    auto* label = row->make_child<engine::Label>();
    label->set_name("TimeChallengeLabel");
    label->set_mouse_filter(MouseFilter::IGNORE);
    label->add_theme_font_size_override("font_size", 22);
    label->set_v_size_flags(SIZE_SHRINK_CENTER);
    label_ = engine::Handle<engine::Label>(label);

    bump_ = PanelBump::make(*this, *label);
}

// Without this mode a pause would stop _physics_process, and the clock text with it.
void TimeChallengePanel::_enter_tree() { set_process_mode(ProcessMode::ALWAYS); }

void TimeChallengePanel::_ready() {
    refreshing_ = false;
    // No per-step work until a state handler turns it on.
    set_physics_process(false);
    // The pivot is set one physics step later by a detached task, because it is half of the
    // panel's size and has to be read after that step.
    engine::detach(center_pivot_next_step());
}

engine::Task<> TimeChallengePanel::center_pivot_next_step() {
    co_await engine::next_physics_frame();
    set_pivot_offset(get_size() * 0.5f);
}

engine::Color TimeChallengePanel::get_target_color() const {
    return bump_.target_color();
}

void TimeChallengePanel::setup(TimeChallenge& challenge) {
    time_challenge_ = engine::Handle<TimeChallenge>(&challenge);
    // A challenge already under way shows its time at once instead of waiting for the next physics
    // step.
    if (challenge.get_time_state() != TimeState::STOPPED) label_->set_text(challenge.get_formatted_time_elapsed());
    completion_connection_ = challenge.time_challenge_completion_state_changed.connect_scoped(
        [this](CompletionState s) { time_challenge_completion_state_changed(s); }, this);
    time_connection_ = challenge.time_challenge_time_state_changed.connect_scoped(
        [this](TimeState s) { _on_time_challenge_time_state_changed(s); }, this);
}

void TimeChallengePanel::_on_time_challenge_time_state_changed(TimeState state) {
    // Any state other than these two leaves refreshing_ as it was.
    if (state == TimeState::IN_PROGRESS) refreshing_ = true;
    else if (state == TimeState::STOPPED) refreshing_ = false;
    set_physics_process(refreshing_);
}

void TimeChallengePanel::_physics_process(double) {
    TimeChallenge* c = time_challenge_.get();
    // The handle is tested each step, so an empty one merely leaves the last text standing.
    if (c && c->has_started()) label_->set_text(c->get_formatted_time_elapsed());
}

void TimeChallengePanel::time_challenge_completion_state_changed(CompletionState state) {
    switch (state) {
        case CompletionState::TIME_CHALLENGE_NOT_COMPLETED: break;
        case CompletionState::TIME_CHALLENGE_COMPLETED: complete(); break;
        case CompletionState::TIME_CHALLENGE_FAILED: fail(); break;
        // A challenge beaten earlier keeps its clock counting, but takes the success colour
        // without a bump and is drawn at half opacity.
        case CompletionState::TIME_CHALLENGE_ALREADY_COMPLETED:
            refreshing_ = true;
            set_physics_process(true);
            complete(false);
            set_modulate(get_modulate().with_alpha(0.5f));
            break;
    }
}

void TimeChallengePanel::bump() {
    // Adds velocity rather than setting a scale, so bumps in quick succession add up and the
    // spring settles by itself.
    if (Spring* s = bump_.scale.get()) s->add_velocity(engine::Vec2{float(BUMP), float(BUMP)});
}

void TimeChallengePanel::fail() {
    bump();
    if (Transition* t = bump_.tint.get()) t->set_target(ProjectColors::FAIL_FOREGROUND);
}

void TimeChallengePanel::complete(bool animate) {
    Transition* t = bump_.tint.get();
    // Without a tint transition there is no bump either, unlike in fail().
    if (!t) return;
    if (animate) {
        bump();
        t->set_target(ProjectColors::SUCCESS_FOREGROUND);
    } else {
        // Jumps straight to the colour; setting the same target afterwards leaves nothing to
        // animate.
        t->skip_to(ProjectColors::SUCCESS_FOREGROUND);
        t->set_target(ProjectColors::SUCCESS_FOREGROUND);
    }
}
