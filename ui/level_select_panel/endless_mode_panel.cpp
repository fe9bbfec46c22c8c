/*
 * Builds and refreshes the goals shown for a level's endless run. The constructor creates the
 * widgets once, and update_goals() then refills them for each level from the level's ENDLESS
 * configuration and the campaign progress. It writes the public fields of the two GoalPanels and
 * calls their update(), so a changed field shows only after that call. A click on the tick box
 * leaves through unrestricted_toggled, and LevelSelectPanel answers it by changing the mode, while
 * this panel changes just the opacity of its requirements.
 */
#include "ui/level_select_panel/endless_mode_panel.h"

#include "engine/text/translation.h"
#include "levels/levels.h"
#include "ui/dialog_widgets.h"
#include "ui/level_select_panel/goal_panel.h"
#include "ui/level_select_panel/token_requirements_panel.h"
#include "ui/project_colors.h"
#include "utilities/tokens.h"

ENGINE_REGISTER_CLASS(EndlessModePanel)

using Status = GoalPanel::StatusType;

// The order of creation is the order from top to bottom in goal_container_: completion goal, tick
// box, requirements heading, requirements goal.
EndlessModePanel::EndlessModePanel(Services& services) : GameModePanel(services, Mode::ENDLESS, "MODE_ENDLESS") {
    set_name("EndlessModePanel");
    completion_ = add_goal("CompletionGoalPanel", "GOAL_ENDLESS_TITLE");
    checkbox_ = DialogWidgets::named<engine::CheckBox>(goal_container_.get(), "UnrestrictedEndlessCheckbox",
                                                        engine::tr("UNRESTRICTED_ENDLESS_TOGGLE"));
    checkbox_->add_theme_font_size_override("font_size", 30);
    requirements_title_ = DialogWidgets::label(goal_container_.get(), "RequirementsTitleLabel",
                                               engine::tr("REQUIREMENTS"), 32, ProjectColors::SUBTLE_FOREGROUND);
    // The empty title makes GoalPanel hide its title label, since the separate heading above
    // already names the section.
    requirements_goal_ = add_goal("TokenRequirementsParentPanel", "");
    requirements_goal_->description = "ENDLESS_REQUIREMENTS_DESCRIPTION";
    auto* panel = DialogWidgets::named<TokenRequirementsPanel>(requirements_goal_->get_content_container(),
                                                             "TokenRequirementsPanel", tokens());
    requirements_ = panel;
}

void EndlessModePanel::_ready() {
    mode = Mode::ENDLESS;
    checkbox_->toggled.connect(
        [this](bool on) {
            unrestricted_toggled.emit(on);
            dim_requirements(on);
        },
        this);
    // Connecting does not replay the box's present state, so the opacity is matched to it once by
    // hand.
    dim_requirements(checkbox_->is_pressed());
}

void EndlessModePanel::dim_requirements(bool dim) {
    const engine::Color c(1, 1, 1, dim ? DIMMED : 1.0f);
    requirements_title_->set_modulate(c);
    requirements_goal_->set_modulate(c);
}

bool EndlessModePanel::can_select_game_mode(LevelType level, int) const {
    return levels().progress().has_completed_normal_mode() && levels().has_level_endless_mode(level);
}

// A level without an ENDLESS block, or a game without a Tokens service, has no limit to check and
// may start. Otherwise a single overspent kind is enough to refuse. LevelSelectPanel::can_start()
// answers for UNRESTRICTED_ENDLESS before it gets here.
bool EndlessModePanel::can_start_game(LevelType level) const {
    const LevelConfig& row = levels().get_level_config(level);
    if (!row.has_mode(Mode::ENDLESS)) return true;
    const Tokens* wallet = tokens();
    if (!wallet) return true;
    for (const auto& [kind, limit] : row.mode.at(Mode::ENDLESS).max_tokens)
        if (wallet->check_overspent_tokens(kind, static_cast<int>(limit))) return false;
    return true;
}

void EndlessModePanel::update_unrestricted_checkbox(LevelType level, bool enabled) {
    const bool shown = levels().has_level_unrestricted_endless_mode(level);
    checkbox_->set_visible(shown);
    // An ordinary press would emit toggled and travel on to
    // LevelSelectPanel::toggle_unrestricted(), which changes and saves the mode during a mere
    // redraw.
    if (shown) checkbox_->set_pressed_no_signal(enabled);
}

void EndlessModePanel::update_goals(LevelType level, Mode current_mode) {
    const Levels& lv = levels();
    const CampaignProgress& p = lv.progress();
    // The lock is tested first, so a locked mode never shows a level as completed.
    completion_->status = !p.has_unlocked_endless_mode()               ? Status::LOCKED
                          : p.has_completed_level(level, Mode::ENDLESS) ? Status::COMPLETED
                                                                        : Status::NORMAL;
    const bool unrestricted = current_mode == Mode::UNRESTRICTED_ENDLESS;
    update_unrestricted_checkbox(level, unrestricted);

    const LevelConfig& row = lv.get_level_config(level);
    // Stands in for a level without an ENDLESS block. It must outlive the reference below, which
    // binds to it or to the configuration without a copy.
    const ModeConfig empty;
    const ModeConfig& block = row.has_mode(Mode::ENDLESS) ? row.mode.at(Mode::ENDLESS) : empty;
    // The goal is reused from level to level, so without clearing, the kinds of the last level
    // would stay in the list.
    completion_->reward_tokens.clear();
    for (const auto& [kind, amount] : block.reward_tokens) completion_->reward_tokens.push_back(kind);
    completion_->description = engine::tr_format(
        "ENDLESS_COMPLETION_DESCRIPTION", {{"wave_to_reach", std::to_string(block.wave_to_reach_or_default())}});
    completion_->update();

    requirements_->set_tokens(block.max_tokens);
    const bool hide = block.hide_requirements_panel;
    requirements_->set_visible(!hide);
    requirements_goal_->set_visible(!hide);
    requirements_title_->set_visible(!hide);
    requirements_goal_->status = requirements_->is_invalid() ? Status::INVALID : Status::NORMAL;
    requirements_goal_->update();
    dim_requirements(unrestricted);  // after the goal's redraw, which sets its own opacity
}

void EndlessModePanel::apply_portrait_layout() {
    // The tick box and the requirements' heading stay above the row of goals.
    checkbox_->reparent(this);
    // The title is child 0, so the box lands at 1 and the heading at 2, ahead of the scroll area.
    // Both leave goal_container_ because the base class turns that container into a sideways
    // scrolling row.
    move_child(checkbox_.get(), title_label_->get_index() + 1);
    requirements_title_->reparent(this);
    move_child(requirements_title_.get(), checkbox_->get_index() + 1);
    GameModePanel::apply_portrait_layout();
    checkbox_->add_theme_font_size_override("font_size", 48);
    requirements_title_->add_theme_font_size_override("font_size", 48);
    requirements_->get_grid()->set_columns(3);
}
