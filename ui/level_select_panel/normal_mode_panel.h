#pragma once
// NormalModePanel: the NORMAL mode's goals: clear the level, beat its time
// challenge, and complete its level challenge. NORMAL is always open.

#include "ui/level_select_panel/game_mode_panel.h"
#include "ui/level_select_panel/goal_panel.h"

class NormalModePanel : public GameModePanel {
    ENGINE_CLASS(NormalModePanel, GameModePanel)

public:
    explicit NormalModePanel(Services& services);

    void update_goals(LevelType level, Mode current_mode) override;
    bool can_start_game(LevelType) const override { return true; }
    bool can_select_game_mode(LevelType, int) const override { return true; }

    GoalPanel* get_completion_goal() const { return completion_.get(); }
    GoalPanel* get_time_goal() const { return time_.get(); }
    GoalPanel* get_build_goal() const { return build_.get(); }

private:
    engine::Handle<GoalPanel> completion_;
    engine::Handle<GoalPanel> time_;
    engine::Handle<GoalPanel> build_;
};
