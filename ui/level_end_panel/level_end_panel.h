#pragma once
// LevelEndPanel: the dialog shown when a level ends (a win, a defeat or the
// end of an endless run), over the paused game. It shows the outcome with
// the wave record in the endless modes, one animated row per reward, a big
// token per kind earned that counts up to its total, and the damage of each
// source, largest first. Everything here runs while the game is paused.
//
// The dialog host sets `did_win`, `rewards` and `level` by name before the
// dialog is ready. Restart and Upgrades only ask: the host navigates (the
// router drops a second navigation), and once the navigation has ended it
// closes the dialog at once and unpauses the game.

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/signal.h"
#include "engine/core/task.h"
#include "engine/core/variant.h"
#include "engine/widgets/box_container.h"
#include "engine/widgets/grid_container.h"
#include "engine/widgets/label.h"
#include "engine/widgets/margin_container.h"
#include "engine/widgets/panel_container.h"
#include "engine/widgets/scroll_container.h"
#include "gameplay/damage/damage_component.h"
#include "gameplay/level/level_rewards.h"
#include "gameplay/scenario_loader/scenario_record.h"
#include "levels/level_ids.h"
#include "ui/level_end_panel/damage_meter_list.h"
#include "ui/level_end_panel/input_output_item.h"
#include "ui/level_end_panel/token_reward_item.h"
#include "ui/project_button.h"

class Services;

class LevelEndPanel : public engine::PanelContainer {
    ENGINE_CLASS_WITH_PROPERTIES(LevelEndPanel, engine::PanelContainer)

public:
    static constexpr double FIRST_ROW_DELAY = 0.35;
    static constexpr double MAX_SCROLL_HEIGHT = 640.0;

    /// What the dialog reads of the level that ended.
    struct Outcome {
        LevelType level = LevelType::LEVEL_1;
        Mode mode = Mode::NORMAL;
        bool got_new_endless_highscore = false;
        int waves_completed = 0;
        /// The meter whose bars show; unset means the running level's.
        engine::Handle<DamageComponent> damage_component;
        /// The scenario the level replays, to replay again on restart.
        std::optional<ScenarioRecord> scenario;
        double scenario_time_scale = 5.0;
    };

    /// What a restart navigates to: the same level and mode (and scenario).
    struct RestartRequest {
        LevelType level_type = LevelType::LEVEL_1;
        Mode mode = Mode::NORMAL;
        std::optional<ScenarioRecord> scenario;
        double scenario_time_scale = 5.0;
        /// The route properties: level_type, level_props {mode}, scenario_time_scale.
        engine::VariantMap route_props() const;
    };

    /// `portrait` unset asks the window manager.
    explicit LevelEndPanel(Services& services, std::optional<bool> portrait = std::nullopt);

    // --- set by name before the dialog is ready -------------------------------------
    bool did_win = false;
    LevelRewards rewards;
    /// The level that ended; without one the mode counts as NORMAL.
    std::optional<Outcome> outcome;
    /// Kind -> its big token, in order of first appearance.
    std::vector<std::pair<Tokens::Types, engine::Handle<TokenRewardItem>>> token_reward_items;

    /// Reads the rows and totals the level hands over as plain values; a broken
    /// entry is skipped with a warning.
    static LevelRewards read_rewards(const engine::VariantMap& data);
    /// Takes the outcome from a level by its object id; nothing (with a warning) for anything else.
    void set_level(engine::ObjectId level_id);

    /// Spread of the rows' delays: clamp(n × 0.125, 0.25, 1.0) seconds.
    static double reward_spread(size_t rows);
    /// Delay of row i of n.
    static double reward_delay(size_t i, size_t rows);

    /// The host navigates to the level player with these, then closes the dialog.
    engine::Signal<const RestartRequest&> restart_requested;
    /// The host navigates to the upgrade tree, then closes the dialog.
    engine::Signal<> upgrades_requested;

    void press_restart();
    void press_upgrades();

    // --- what tests and the pictures tool look at ---------------------------------------
    Mode shown_mode() const { return outcome ? outcome->mode : Mode::NORMAL; }
    engine::Label* get_title() const { return title_.get(); }
    engine::Label* get_subtitle() const { return subtitle_.get(); }
    engine::Label* get_no_rewards_label() const { return no_rewards_label_.get(); }
    engine::Label* get_rewards_title() const { return rewards_title_.get(); }
    engine::Control* get_total_rewards_container() const { return total_rewards_container_.get(); }
    engine::Control* get_input_outputs() const { return input_outputs_.get(); }
    engine::Control* get_damage_section() const { return damage_section_.get(); }
    std::vector<InputOutputItem*> get_reward_rows() const;
    DamageMeterList* get_damage_list() const { return damage_list_.get(); }

protected:
    void _ready() override;

private:
    void build_layout();
    void apply_portrait_layout();
    void fill_title();
    void fill_rewards();
    void on_row_appeared(int index);
    engine::Task<> count_totals_up();
    void start_entrance();
    void update_scroll_height();
    void fit_portrait_height();

    Services& services_;
    bool portrait_ = false;
    engine::ObjectId level_id_ = engine::INVALID_OBJECT_ID;
    engine::Handle<engine::BoxContainer> columns_;
    engine::Handle<engine::BoxContainer> main_column_;
    engine::Handle<engine::MarginContainer> title_drop_;
    engine::Handle<engine::BoxContainer> title_container_;
    engine::Handle<engine::Label> title_;
    engine::Handle<engine::Label> subtitle_;
    engine::Handle<engine::BoxContainer> rewards_panel_;
    engine::Handle<engine::ScrollContainer> scroll_area_;
    engine::Handle<engine::BoxContainer> scroll_content_;
    engine::Handle<engine::GridContainer> input_outputs_;
    engine::Handle<engine::Label> no_rewards_label_;
    engine::Handle<engine::Label> rewards_title_;
    engine::Handle<engine::BoxContainer> total_rewards_container_;
    engine::Handle<engine::BoxContainer> total_rewards_;
    engine::Handle<engine::BoxContainer> side_panel_;
    engine::Handle<engine::BoxContainer> damage_section_;
    engine::Handle<engine::MarginContainer> damage_title_drop_;
    engine::Handle<engine::Label> damage_title_;
    engine::Handle<DamageMeterList> damage_list_;
    engine::Handle<ProjectButton> restart_button_;
    engine::Handle<ProjectButton> upgrades_button_;
    engine::Task<> totals_task_;
};
