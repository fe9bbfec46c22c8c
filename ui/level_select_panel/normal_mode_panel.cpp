/*
 * Fills the three goals of the NORMAL mode for whichever level is shown. The constructor builds
 * the goal widgets once and fixes the rewards that don't depend on the level. update_goals() then
 * rewrites the rest from the level's config row, the campaign progress and the upgrade values, so
 * one panel serves level after level.
 */
#include "ui/level_select_panel/normal_mode_panel.h"

#include <cmath>

#include "engine/text/translation.h"
#include "gameplay/challenges/level_challenge.h"
#include "levels/levels.h"
#include "ui/level_select_panel/goal_panel.h"
#include "utilities/upgrade_values.h"

ENGINE_REGISTER_CLASS(NormalModePanel)

using Status = GoalPanel::StatusType;

NormalModePanel::NormalModePanel(Services& services) : GameModePanel(services, Mode::NORMAL, "MODE_NORMAL") {
    set_name("NormalModePanel");
    completion_ = add_goal("CompletionGoalPanel", "GOAL_COMPLETION_TITLE");
    time_ = add_goal("TimeGoalPanel", "GOAL_TIME_TITLE");
    // The time and build rewards are the same on every level, so they are set once here; the
    // completion reward is chosen in update_goals().
    time_->reward_tokens = {Tokens::Types::TIME};
    build_ = add_goal("BuildGoalPanel", "GOAL_LEVEL_CHALLENGE_TITLE");
    build_->reward_tokens = {Tokens::Types::CHALLENGE};
}

// Goal fields are plain data, so each shown goal is filled first and update() is called last.
// Optional goals set their visibility both ways, since the previous level may have hidden them.
void NormalModePanel::update_goals(LevelType level, Mode) {
    const Levels& lv = levels();
    const CampaignProgress& progress = lv.progress();
    const LevelConfig& row = lv.get_level_config(level);

    completion_->status = progress.has_completed_level(level, Mode::NORMAL) ? Status::COMPLETED : Status::NORMAL;
    completion_->description = level == LevelType::LEVEL_10 ? "SURVIVE" : "LEVEL_COMPLETION_DESCRIPTION";
    if (level == LevelType::LEVEL_10) completion_->set_visible(true);
    completion_->reward_tokens = {lv.is_artifact_level(level) ? Tokens::Types::ARTIFACT : Tokens::Types::STAR};
    completion_->update();

    if (!row.time_challenge_duration) {
        time_->set_visible(false);
    } else {
        time_->set_visible(true);
        // Fractions of a second are dropped: 90.9 reads as 90.
        const auto seconds = static_cast<long long>(std::floor(*row.time_challenge_duration));
        time_->description = engine::tr_format("TIME_CHALLENGE_DESCRIPTION", {{"time", std::to_string(seconds)}});
        // The lock is tested first, so at upgrade level 0 the goal reads LOCKED even if the
        // challenge was already completed.
        time_->status = upgrade_values().get_current_level(UpgradeId::TIME_CHALLENGE_UNLOCK) == 0 ? Status::LOCKED
                        : progress.has_completed_time_challenge(level)                            ? Status::COMPLETED
                                                                                                   : Status::NORMAL;
        time_->update();
    }

    // A row with no challenge and one that names NO_CHALLENGE end the same way: the goal is
    // hidden.
    const auto challenge =
        row.challenge ? LevelChallenge::challenge_type_from_name(*row.challenge) : std::nullopt;
    if (!challenge || *challenge == LevelChallenge::ChallengeType::NO_CHALLENGE) {
        build_->set_visible(false);
    } else {
        build_->set_visible(true);
        build_->description = LevelChallenge::get_description(*challenge, row.challenge_props);
        build_->status = upgrade_values().get_current_level(UpgradeId::LEVEL_CHALLENGE_UNLOCK) == 0 ? Status::LOCKED
                         : progress.has_completed_level_challenge(level)                             ? Status::COMPLETED
                                                                                                      : Status::NORMAL;
        build_->update();
    }
}
