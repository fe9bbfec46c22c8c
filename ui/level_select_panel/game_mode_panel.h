#pragma once
// GameModePanel: the base of the level select dialog's mode panels. Each
// kind shows the goals and requirements of its mode for a level and holds
// the rules of when its mode can be chosen on a level and when a level can
// be started in it; the dialog only asks.

#include <optional>
#include <string>

#include "engine/core/object.h"
#include "engine/widgets/box_container.h"
#include "engine/widgets/label.h"
#include "engine/widgets/scroll_container.h"
#include "levels/level_ids.h"

class GoalPanel;
class Levels;
class Services;
class Tokens;

class GameModePanel : public engine::BoxContainer {
    ENGINE_CLASS(GameModePanel, engine::BoxContainer)

public:
    Mode mode = Mode::NORMAL;

    /// Redraws the goals for a level; `current_mode` is the dialog's.
    virtual void update_goals(LevelType level, Mode current_mode) = 0;
    /// Whether the level can be started in this panel's mode.
    virtual bool can_start_game(LevelType level) const = 0;
    /// Whether this panel's mode can be chosen on the level at 1-based `position`.
    virtual bool can_select_game_mode(LevelType level, int position) const = 0;
    /// The start button's tooltip when a start is refused; none of the kinds has its own.
    virtual std::optional<std::string> get_start_game_disabled_tooltip_text() const { return std::nullopt; }

    /// Portrait: goals side by side in a horizontal scroll area, larger type.
    virtual void apply_portrait_layout();

    engine::Label* get_title_label() const { return title_label_.get(); }
    engine::BoxContainer* get_goal_container() const { return goal_container_.get(); }

protected:
    GameModePanel(Services& services, Mode panel_mode, const std::string& title_key);

    Levels& levels() const;
    Tokens* tokens() const;
    /// A new goal in the goal container.
    GoalPanel* add_goal(const char* name, const std::string& title_key);

    Services& services_;
    engine::Handle<engine::Label> title_label_;
    engine::Handle<engine::ScrollContainer> scroll_area_;
    engine::Handle<engine::BoxContainer> goal_container_;
};
