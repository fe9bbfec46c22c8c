#pragma once
// TokenLimitModePanel: play a level having spent no more tokens of each kind
// than its TOKEN_LIMIT block allows. Opens with the whole campaign cleared,
// never in the demo.

#include "ui/level_select_panel/game_mode_panel.h"
#include "ui/level_select_panel/goal_panel.h"

#include "ui/level_select_panel/token_requirements_panel.h"

class TokenLimitModePanel : public GameModePanel {
    ENGINE_CLASS(TokenLimitModePanel, GameModePanel)

public:
    explicit TokenLimitModePanel(Services& services);

    void update_goals(LevelType level, Mode current_mode) override;
    bool can_start_game(LevelType level) const override;
    bool can_select_game_mode(LevelType level, int position) const override;
    void apply_portrait_layout() override;

    GoalPanel* get_completion_goal() const { return completion_.get(); }
    GoalPanel* get_requirements_goal() const { return requirements_goal_.get(); }
    TokenRequirementsPanel* get_requirements_panel() const { return requirements_.get(); }

private:
    engine::Handle<GoalPanel> completion_;
    engine::Handle<GoalPanel> requirements_goal_;
    engine::Handle<TokenRequirementsPanel> requirements_;
};
