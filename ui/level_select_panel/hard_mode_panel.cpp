/*
 * Shows the HARD completion goal and the requirement to clear the earlier levels. The texts and
 * the reward are fixed, so update_goals() mainly recomputes the two statuses from the campaign
 * progress. It asks can_start_game() for the second one, which keeps the red tint in step with the
 * start button.
 */
#include "ui/level_select_panel/hard_mode_panel.h"

#include "levels/levels.h"
#include "ui/dialog_widgets.h"
#include "ui/level_select_panel/goal_panel.h"

ENGINE_REGISTER_CLASS(HardModePanel)

using Status = GoalPanel::StatusType;

HardModePanel::HardModePanel(Services& services) : GameModePanel(services, Mode::HARD, "MODE_HARD") {
    set_name("HardModePanel");
    completion_ = add_goal("CompletionGoalPanel", "GOAL_COMPLETION_TITLE");
    completion_->description = "HARD_MODE_COMPLETION_DESCRIPTION";
    completion_->reward_tokens = {Tokens::Types::STAR};
    requirements_ = DialogWidgets::box(goal_container_.get(), "RequirementsPanel", true, 8);
    requirements_goal_ = DialogWidgets::named<GoalPanel>(requirements_.get(), "RequirementsGoalPanel");
}

bool HardModePanel::can_start_game(LevelType level) const {
    const CampaignProgress& p = levels().progress();
    // The level at order 5 needs a HARD count of at least 4, and the first level needs 0, so it is
    // open as soon as the mode is.
    return p.has_unlocked_hard_mode() &&
           p.get_completed_levels_for_mode(Mode::HARD) >= Levels::get_level_order(level) - 1;
}

bool HardModePanel::can_select_game_mode(LevelType level, int) const {
    // Selecting is looser than starting: a level whose predecessors are not cleared can still be
    // viewed in HARD, with its requirement marked INVALID.
    return levels().get_level_config(level).has_mode(Mode::HARD) && levels().progress().has_unlocked_hard_mode();
}

void HardModePanel::update_goals(LevelType level, Mode) {
    const CampaignProgress& p = levels().progress();
    // The first level has no predecessor, so the requirement is hidden there.
    requirements_->set_visible(Levels::get_level_order(level) >= 2);
    completion_->status = !p.has_unlocked_hard_mode()              ? Status::LOCKED
                          : p.has_completed_level(level, Mode::HARD) ? Status::COMPLETED
                                                                     : Status::NORMAL;
    completion_->update();
    requirements_goal_->title = "";
    requirements_goal_->description = "HARD_MODE_REQUIREMENTS_DESCRIPTION";
    requirements_goal_->status = can_start_game(level) ? Status::NORMAL : Status::INVALID;
    requirements_goal_->update();
}
