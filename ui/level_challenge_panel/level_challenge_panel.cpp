/*
 * Builds a small star-and-text panel with a hover tooltip, then keeps it in step with one
 * challenge. setup() must run before the panel can show anything: it stores a handle to the
 * challenge, fills the tooltip and connects two signals. Both signals lead to update(), which
 * reads the challenge's strings and colours afresh and turns the state into text, tint and
 * opacity. Movement and tint go through bump_, which is tied to the panel and its label in the
 * constructor.
 */
#include "ui/level_challenge_panel/level_challenge_panel.h"

#include "effects/spring.h"
#include "effects/transition.h"
#include "engine/scene/scene_tree.h"
#include "engine/text/translation.h"
#include "engine/widgets/h_box_container.h"
#include "engine/widgets/label.h"
#include "engine/widgets/rich_text_label.h"
#include "engine/widgets/v_box_container.h"
#include "gameplay/level/level.h"
#include "levels/prop_value.h"
#include "ui/hud/hud_icon.h"
#include "ui/panel_bump.h"
#include "ui/project_colors.h"
#include "ui/tooltip.h"
#include "utilities/services.h"
#include "utilities/string_utils.h"
#include "utilities/window_manager.h"

ENGINE_REGISTER_CLASS(LevelChallengePanel)

using State = LevelChallenge::State;

LevelChallengePanel::LevelChallengePanel() {
    set_name("LevelChallengePanel");
    add_theme_stylebox_override("panel", engine::StyleBox::make_flat(ProjectColors::DARK_BACKGROUND.with_alpha(0.85f), 12, 10));
    auto* row = make_child<engine::HBoxContainer>();
    row->set_mouse_filter(MouseFilter::IGNORE);
    row->add_theme_constant_override("separation", 10);
    auto* icon = row->make_child<HudIcon>(HudIcon::Shape::STAR, engine::Vec2{30, 30});
    icon->set_color(ProjectColors::LEVEL_CHALLENGE_COLOR);
    icon->set_v_size_flags(SIZE_SHRINK_CENTER);
    icon_ = engine::Handle<HudIcon>(icon);
    auto* label = row->make_child<engine::Label>();
    label->set_name("LevelChallengeLabel");
    label->set_mouse_filter(MouseFilter::IGNORE);
    label->add_theme_font_size_override("font_size", 22);
    label->set_v_size_flags(SIZE_SHRINK_CENTER);
    label_ = engine::Handle<engine::Label>(label);

    // The hover tooltip: its one child is the content panel.
    auto* tooltip = make_child<Tooltip>();
    tooltip->set_name("Tooltip");
    tooltip->hover_node = engine::Handle<engine::Control>(this);
    tooltip->direction = Tooltip::Direction::LEFT;
    tooltip_ = engine::Handle<Tooltip>(tooltip);
    auto* content = tooltip->make_child<engine::PanelContainer>();
    content->set_name("ChallengeTooltip");
    content->add_theme_stylebox_override("panel", engine::StyleBox::make_flat(ProjectColors::DARK_BACKGROUND, 12, 16));
    // Hidden until setup() has text for it, so hovering an unused panel does not bring up an empty
    // box.
    content->set_visible(false);
    auto* column = content->make_child<engine::VBoxContainer>();
    tooltip_title_ = engine::Handle<engine::Label>(column->make_child<engine::Label>());
    tooltip_title_->set_name("TooltipTitleLabel");
    auto* text = column->make_child<engine::RichTextLabel>();
    text->set_name("TooltipLabel");
    text->set_fit_content(true);
    text->set_custom_minimum_size({380, 0});
    tooltip_label_ = engine::Handle<engine::RichTextLabel>(text);

    // Made last because it needs the finished label: the panel is what gets pushed, the label is
    // what gets tinted.
    bump_ = PanelBump::make(*this, *label);
}

void LevelChallengePanel::_enter_tree() { set_process_mode(ProcessMode::ALWAYS); }

void LevelChallengePanel::_ready() {
    // Nothing waits for the pivot task, so it is detached and _ready() goes on at once.
    engine::detach(center_pivot_next_step());
    Services* s = Services::current();
    WindowManager* wm = s ? s->find<WindowManager>() : nullptr;
    if (wm && wm->is_portrait()) set_portrait_styles();
}

engine::Task<> LevelChallengePanel::center_pivot_next_step() {
    // The size is read a physics frame later, when layout has had a chance to run; read in
    // _ready() it could still be unset and the pivot would land in a corner. A panel of 200 by 50
    // gets the pivot (100, 25), so bumps scale it about its middle.
    co_await engine::next_physics_frame();
    set_pivot_offset(get_size() * 0.5f);
}

void LevelChallengePanel::set_portrait_styles() {
    if (Tooltip* t = tooltip_.get()) {
        t->set_direction(Tooltip::Direction::DOWN);
        t->set_alignment(Tooltip::Alignment::BEGIN);
    }
}

engine::Color LevelChallengePanel::get_target_color() const {
    return bump_.target_color();
}

void LevelChallengePanel::setup(LevelChallenge& challenge) {
    // Only a handle is kept, so the panel does not own the challenge; later uses test the handle
    // before reading from it.
    level_challenge_ = engine::Handle<LevelChallenge>(&challenge);
    if (engine::Control* content = tooltip_->content.get()) content->set_visible(true);
    tooltip_title_->set_text(engine::tr(thumbnail_title));
    // The level's challenge properties become the placeholders of the description, under their own
    // keys. With no active level the list stays empty and the text is formatted without values.
    engine::Placeholders values;
    if (Level* level = Level::get_active_level())
        for (const auto& [key, value] : level->level_config().challenge_props) values.emplace_back(key, prop_value_text(value));
    const std::string key = LevelChallenge::get_tooltip_description_key(challenge.get_challenge_type());
    // Placeholders are filled in first and the markup is formatted second, so inserted values pass
    // through the formatter too.
    tooltip_label_->set_text(StringUtils::format_bbcode(engine::tr_format(key, values)));
    // From here on changes arrive by signal. setup() itself leaves the status label alone; that
    // text is written by update().
    state_connection_ = challenge.challenge_state_changed.connect_scoped(
        [this](State state) { _on_level_challenge_state_changed(state); }, this);
    progress_connection_ = challenge.challenge_progress_updated.connect_scoped(
        [this] { _on_level_challenge_progress_updated(); }, this);
}

void LevelChallengePanel::bump(double amount) {
    // Adds velocity and leaves the spring's target as it is, so the panel swings out and comes
    // back to its resting scale. A state change pushes with 0.05, five times the 0.01 of a
    // progress step.
    if (Spring* s = bump_.scale.get()) s->add_velocity(engine::Vec2{float(amount), float(amount)});
}

void LevelChallengePanel::_on_level_challenge_state_changed(State state) {
    // NOT_STARTED and IN_PROGRESS are left out: they redraw the panel without a push.
    if (state == State::CHALLENGE_COMPLETED || state == State::CHALLENGE_FAILED ||
        state == State::CHALLENGE_COMPLETED_IF_LEVEL_COMPLETED || state == State::CHALLENGE_ALREADY_COMPLETED)
        bump(STATE_BUMP);
    update(state);
}

void LevelChallengePanel::_on_level_challenge_progress_updated() {
    bump(PROGRESS_BUMP);
    // The progress signal carries no state, so the current one is asked from the challenge.
    if (LevelChallenge* c = level_challenge_.get()) update(c->get_challenge_state());
}

void LevelChallengePanel::update(State state) {
    LevelChallenge* c = level_challenge_.get();
    if (!c) return;
    // Full opacity is restored before the switch, because two of the states dim the panel to half
    // and a later state must not inherit that.
    set_modulate(get_modulate().with_alpha(1.0f));
    const std::optional<std::string> progress = c->get_progress_string();
    // Sets only the goal of the tint transition, so the label eases to the colour. A state that
    // does not call this keeps the colour aimed at before.
    auto aim = [this](engine::Color color) {
        if (Transition* t = bump_.tint.get()) t->set_target(color);
    };
    switch (state) {
        case State::CHALLENGE_NOT_STARTED:
        case State::CHALLENGE_IN_PROGRESS:
            // A challenge with its own progress text shows that; others get the general
            // in-progress line.
            label_->set_text(progress ? *progress : engine::tr("CHALLENGE_IN_PROGRESS"));
            if (auto color = c->get_progress_color()) aim(*color);
            break;
        // The challenge is met but still depends on finishing the level, so the text stays that of
        // a challenge in progress and only the opacity drops to 0.5.
        case State::CHALLENGE_COMPLETED_IF_LEVEL_COMPLETED:
            label_->set_text(progress ? *progress : engine::tr("CHALLENGE_IN_PROGRESS"));
            set_modulate(get_modulate().with_alpha(0.5f));
            break;
        case State::CHALLENGE_FAILED:
            // Without a failed string the label keeps its last text and the colour alone tells the
            // outcome. The completed case works the same way.
            if (auto failed = c->get_failed_string()) label_->set_text(engine::tr(*failed));
            aim(ProjectColors::FAIL_FOREGROUND);
            break;
        case State::CHALLENGE_COMPLETED:
            if (auto done = c->get_completed_string()) label_->set_text(engine::tr(*done));
            aim(ProjectColors::SUCCESS_FOREGROUND);
            break;
        case State::CHALLENGE_ALREADY_COMPLETED:
            // This state has no general text to fall back on: without a progress string the label
            // is left unchanged.
            if (progress) label_->set_text(*progress);
            aim(ProjectColors::SUCCESS_FOREGROUND);
            set_modulate(get_modulate().with_alpha(0.5f));
            break;
    }
}
