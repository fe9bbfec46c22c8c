#pragma once
// EndlessModePanel: the ENDLESS mode's goal (reach a wave), its token limits
// and the tick box of UNRESTRICTED_ENDLESS, which lifts the limits; the
// requirements dim while it is ticked. It serves both endless modes.

#include "engine/core/signal.h"
#include "engine/widgets/check_box.h"
#include "ui/level_select_panel/game_mode_panel.h"
#include "ui/level_select_panel/goal_panel.h"

#include "ui/level_select_panel/token_requirements_panel.h"

class EndlessModePanel : public GameModePanel {
    ENGINE_CLASS(EndlessModePanel, GameModePanel)

public:
    static constexpr float DIMMED = 0.25f;

    explicit EndlessModePanel(Services& services);

    void update_goals(LevelType level, Mode current_mode) override;
    bool can_start_game(LevelType level) const override;
    bool can_select_game_mode(LevelType level, int position) const override;
    void apply_portrait_layout() override;

    /// Shows the box on levels that allow the unrestricted run, ticked as `enabled`, without a signal.
    void update_unrestricted_checkbox(LevelType level, bool enabled);

    engine::Signal<bool> unrestricted_toggled;

    GoalPanel* get_completion_goal() const { return completion_.get(); }
    GoalPanel* get_requirements_goal() const { return requirements_goal_.get(); }
    TokenRequirementsPanel* get_requirements_panel() const { return requirements_.get(); }
    engine::CheckBox* get_unrestricted_checkbox() const { return checkbox_.get(); }
    engine::Label* get_requirements_title() const { return requirements_title_.get(); }

protected:
    void _ready() override;

private:
    void dim_requirements(bool dim);

    engine::Handle<GoalPanel> completion_;
    engine::Handle<engine::CheckBox> checkbox_;
    engine::Handle<engine::Label> requirements_title_;
    engine::Handle<GoalPanel> requirements_goal_;
    engine::Handle<TokenRequirementsPanel> requirements_;
};
