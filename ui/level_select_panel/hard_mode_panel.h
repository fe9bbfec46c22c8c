#pragma once
// HardModePanel: HARD opens with the whole campaign cleared (never in the
// demo), and each level needs the one before it cleared in HARD.

#include "ui/level_select_panel/game_mode_panel.h"
#include "ui/level_select_panel/goal_panel.h"

class HardModePanel : public GameModePanel {
    ENGINE_CLASS(HardModePanel, GameModePanel)

public:
    explicit HardModePanel(Services& services);

    void update_goals(LevelType level, Mode current_mode) override;
    bool can_start_game(LevelType level) const override;
    bool can_select_game_mode(LevelType level, int position) const override;

    GoalPanel* get_completion_goal() const { return completion_.get(); }
    GoalPanel* get_requirements_goal() const { return requirements_goal_.get(); }
    engine::Control* get_requirements_panel() const { return requirements_.get(); }

private:
    engine::Handle<GoalPanel> completion_;
    engine::Handle<engine::Control> requirements_;
    engine::Handle<GoalPanel> requirements_goal_;
};
