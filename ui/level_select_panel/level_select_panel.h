#pragma once
// LevelSelectPanel: the dialog where the player pages through the levels
// that are reachable, sees the level's map, chooses a mode, reads what the
// mode asks (the mode panels), sees the level's leaderboard beside them and
// starts the level. A mode that a level lacks falls back to NORMAL (or
// unrestricted endless to plain endless), and the player's choice comes back
// on the next level that offers it.
//
// The dialog host sets `current_level_index` by name before it is ready.
// Start and close only ask: the host navigates to the level player with the
// position and mode (then closes the dialog at once, without animation), or
// closes it with its animation.

#include <map>
#include <memory>
#include <optional>

#include "engine/core/object.h"
#include "engine/core/signal.h"
#include "engine/core/task.h"
#include "engine/widgets/box_container.h"
#include "engine/widgets/label.h"
#include "engine/widgets/margin_container.h"
#include "engine/widgets/panel_container.h"
#include "levels/level_ids.h"
#include "gameplay/tiles/tiles.h"
#include "ui/leaderboard/leaderboard_rows_source.h"
#include "ui/leaderboard/leaderboard_sidebar_view.h"
#include "ui/level_select_panel/endless_mode_panel.h"
#include "ui/level_select_panel/game_mode_panel.h"
#include "ui/level_select_panel/game_mode_select_dropdown.h"
#include "ui/project_button.h"
#include "ui/tooltip.h"

class Levels;
class Services;

class LevelSelectPanel : public engine::PanelContainer {
    ENGINE_CLASS_WITH_PROPERTIES(LevelSelectPanel, engine::PanelContainer)

public:
    static constexpr float PREVIEW_WIDTH = 760.0f;
    static constexpr float PREVIEW_HEIGHT = 560.0f;
    static constexpr float DIMMED = 0.25f;

    /// `portrait` unset asks the window manager; `rows` null reads the Steam boards.
    explicit LevelSelectPanel(Services& services, std::optional<bool> portrait = std::nullopt,
                              std::shared_ptr<LeaderboardRowsSource> rows = nullptr);

    /// 1-based place in the campaign order; shown as given, only the arrows clamp.
    std::int64_t current_level_index = 1;
    Mode current_mode = Mode::NORMAL;
    Mode desired_mode = Mode::NORMAL;

    /// Clamps to 1..L, shows that level and remembers it as the last viewed.
    void set_current_level_index(std::int64_t index);
    /// Shows the current level: arrows, title, mode, subtitle, preview, board, panels, start.
    void update_current_level_info();

    /// The highest position the arrows reach.
    int highest_reachable_position() const;
    /// L: the levels with the artifact levels (3 in the demo).
    int level_count() const;
    LevelType current_level_type() const;
    GameModePanel* get_panel_for_mode(Mode mode) const;
    bool can_start() const;
    bool should_show_leaderboard_sidebar() const;

    /// The host navigates to the level player with {level_index, level_props {mode}}.
    engine::Signal<std::int64_t, Mode> start_requested;
    /// The host closes the dialog (animated for the close button).
    engine::Signal<bool> close_requested;

    void press_start();
    void press_close();
    void press_previous();
    void press_next();
    /// As the dropdown and the tick box do.
    void choose_mode(Mode mode);
    void toggle_unrestricted(bool enabled);

    /// The start route's properties for a position and mode.
    static engine::VariantMap start_route_props(std::int64_t level_index, Mode mode);

    // --- what tests and the pictures tool look at ---------------------------------------
    GameModeSelectDropdown* get_dropdown() const { return dropdown_.get(); }
    ProjectButton* get_start_button() const { return start_button_.get(); }
    ProjectButton* get_prev_button() const { return prev_button_.get(); }
    ProjectButton* get_next_button() const { return next_button_.get(); }
    Tooltip* get_start_tooltip() const { return start_tooltip_.get(); }
    engine::Label* get_start_tooltip_label() const { return start_tooltip_label_.get(); }
    engine::Label* get_title_label() const { return title_.get(); }
    engine::Label* get_subtitle_label() const { return subtitle_.get(); }
    LeaderboardSidebarView* get_leaderboard() const { return leaderboard_.get(); }
    Tiles* get_preview() const { return preview_.get(); }
    engine::Control* get_preview_container() const { return preview_container_.get(); }

protected:
    void _ready() override;

private:
    void build_layout(std::shared_ptr<LeaderboardRowsSource> rows);
    void apply_portrait_layout();
    void update_arrows();
    void update_game_mode_dropdown();
    bool can_select(Mode mode) const;
    void update_subtitle();
    void create_level_preview();
    engine::Task<> show_preview_later(std::uint64_t nonce);
    void update_leaderboard();
    void update_panels();
    void update_start_button();
    void refresh_after_mode_change();
    engine::Task<> refresh_after_portrait();

    Services& services_;
    bool portrait_ = false;
    bool listening_ = false;
    std::map<Mode, engine::Handle<GameModePanel>> panels_;
    engine::Handle<EndlessModePanel> endless_panel_;
    engine::Handle<engine::MarginContainer> safe_margin_;
    engine::Handle<engine::BoxContainer> content_row_;
    engine::Handle<engine::BoxContainer> content_;
    engine::Handle<engine::Label> title_;
    engine::Handle<engine::Label> subtitle_;
    engine::Handle<engine::BoxContainer> left_sidebar_;
    engine::Handle<engine::BoxContainer> goals_section_;
    engine::Handle<engine::BoxContainer> bottom_container_;
    engine::Handle<engine::MarginContainer> bottom_margin_;
    engine::Handle<engine::Control> preview_container_;
    engine::Handle<engine::Control> prev_container_;
    engine::Handle<engine::Control> next_container_;
    engine::Handle<ProjectButton> prev_button_;
    engine::Handle<ProjectButton> next_button_;
    engine::Handle<ProjectButton> start_button_;
    engine::Handle<ProjectButton> close_button_;
    engine::Handle<Tooltip> start_tooltip_;
    engine::Handle<engine::Label> start_tooltip_label_;
    engine::Handle<GameModeSelectDropdown> dropdown_;
    engine::Handle<LeaderboardSidebarView> leaderboard_;
    engine::Handle<Tiles> preview_;
    std::uint64_t preview_nonce_ = 0;
    engine::Task<> preview_task_;
    engine::Task<> portrait_task_;
};
