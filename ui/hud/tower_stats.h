#pragma once
// TowerStats: the heads-up panel with the stats of one thing in the level:
// the tower, enemy or core under the pointer, the preview tower of a build
// or enchant option, or the marked enemy it is pinned to. It asks the shown
// node for its StatsBlock and lays it out: a title, two lists of lines and
// tag rows, an enchant box and an upgrade line (the cost in quick-menu mode,
// else the shortcut hint). It can show a tower's next level instead of its
// current one, slides and fades in and out, and falls back to the pinned
// node whenever it closes.
//
// Nodes are held by handle; a node freed while shown reads as gone.
//
// Sections: showing; the upgrade preview; pinning; parts (for the layout and tests).

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/scoped_connection.h"
#include "engine/core/signal.h"
#include "engine/core/task.h"
#include "engine/widgets/label.h"
#include "engine/widgets/margin_container.h"
#include "engine/widgets/panel_container.h"
#include "engine/widgets/rich_text_label.h"
#include "engine/widgets/v_box_container.h"
#include "gameplay/health/stats_block.h"
#include "utilities/string_utils.h"

class Spring;
class Transition;

class TowerStats : public engine::MarginContainer {
    ENGINE_CLASS(TowerStats, engine::MarginContainer)

public:
    static constexpr int RIGHT_MARGIN = 100;
    /// How far the panel slides in from the left.
    static constexpr double SLIDE_DISTANCE = 100.0;
    static constexpr double REFRESH_THROTTLE_SECONDS = 0.05;
    static constexpr double DAMAGE_REPORT_THROTTLE_SECONDS = 0.25;
    static constexpr double SHRINK_SECONDS = 0.15;

    TowerStats();

    // --- settings (the layout sets them) --------------------------------------------------
    /// The display's layout is portrait (set before the panel enters the tree; the window decides by default).
    std::optional<bool> portrait_layout;
    /// Seconds after the shown node is gone before the panel closes.
    double disappear_delay = 0.25;
    /// Seconds before shrinking content makes the panel smaller.
    double return_to_size_delay = 0.4;

    // --- showing -------------------------------------------------------------------------------
    /// Shows `node`'s stats; nothing for a freed node or a dead enemy.
    void appear(engine::Object& node);
    /// Closes the panel, then falls back to the pinned node if it still exists.
    void disappear();
    /// Rebuilds the content if `node` is the one shown. No `with_upgrade_stats` keeps the last
    /// choice; `throttle` folds a burst of calls into one rebuild per 0.05 s.
    void update_stats(engine::Object& node, std::optional<bool> with_upgrade_stats = std::nullopt,
                      bool throttle = false);
    /// The node shown, or null (also once it is freed).
    engine::Object* get_active_node() const { return active_node_.get(); }
    /// A node is shown and it is not a dead enemy.
    bool has_valid_active_node() const;
    bool is_showing() const { return active_node_.get() != nullptr; }

    // --- the upgrade preview -----------------------------------------------------------------
    /// Shows the next level's values of the shown tower (not of a preview or a maxed tower).
    void show_upgrade_stats(engine::Object& node);
    /// Back to the current values.
    void hide_upgrade_stats(engine::Object& node) { update_stats(node, false); }
    bool last_called_with_upgrade_stats = false;
    /// TOWER_UPGRADE_UNLOCK is owned (read when the panel is made).
    bool has_can_upgrade_tower_upgrade = false;

    // --- pinning -------------------------------------------------------------------------------
    /// Makes `node` the fallback; shows it at once when nothing valid is shown.
    void pin_node(engine::Object& node);
    /// Clears the pin if it is `node`; a shown pinned node stays until something closes the panel.
    void unpin_node(engine::Object& node);
    engine::Object* get_pinned_node() const { return pinned_node_.get(); }

    // --- parts ---------------------------------------------------------------------------------
    engine::Label* get_title_label() const { return title_.get(); }
    engine::VBoxContainer* get_top_list() const { return top_list_.get(); }
    engine::VBoxContainer* get_bottom_list() const { return bottom_list_.get(); }
    engine::PanelContainer* get_enchant_box() const { return enchant_box_.get(); }
    engine::RichTextLabel* get_enchant_title() const { return enchant_title_.get(); }
    engine::Label* get_effect_title() const { return effect_title_.get(); }
    engine::RichTextLabel* get_enchant_description() const { return enchant_description_.get(); }
    engine::RichTextLabel* get_upgrade_cost() const { return upgrade_cost_.get(); }
    engine::Control* get_shortcut_hint_container() const { return hint_container_.get(); }
    engine::Label* get_shortcut_hint() const { return hint_.get(); }
    /// The panel's slide (0 in, −100 out) and opacity (0..1) as they stand.
    double get_slide() const;
    double get_opacity() const;

    /// The shown node's stats were asked for (each content build counts one).
    int content_builds = 0;

protected:
    void _ready() override;
    void _exit_tree() override;

private:
    void build_content(engine::Object& node, bool with_upgrade_stats);
    void refresh_now(engine::Object& node, bool with_upgrade_stats);
    void measure_and_hold_size();
    void reset_size();
    void subscribe_damage_reports(engine::Object& tower);
    void unsubscribe_damage_reports();
    void on_damage_report();
    void on_quick_menu_changed(bool active);
    void start_disappear_timer();
    void clear_lists();
    engine::Task<> throttled_refresh_after();
    engine::Task<> damage_report_after();
    engine::Task<> disappear_after(int nonce);
    engine::Task<> shrink_after(int nonce, float height);

    engine::Handle<engine::Object> active_node_;
    engine::Handle<engine::Object> pinned_node_;
    // The throttled refresh's latest arguments.
    struct PendingRefresh {
        engine::Handle<engine::Object> node;
        bool with_upgrade_stats = false;
    };
    std::optional<PendingRefresh> pending_refresh_;
    bool damage_report_pending_ = false;
    engine::ScopedConnection damage_connection_;
    engine::ScopedConnection died_connection_;
    engine::Handle<engine::Object> died_subscribed_;
    engine::ScopedConnection upgraded_connection_;
    int disappear_nonce_ = 0;
    int shrink_nonce_ = 0;
    float previous_actual_size_ = 0.0f;

    engine::Handle<Spring> position_spring_;
    engine::Handle<Transition> opacity_transition_;
    engine::Handle<Transition> size_animation_;
    engine::Handle<engine::PanelContainer> panel_;
    engine::Handle<engine::Label> title_;
    engine::Handle<engine::VBoxContainer> top_list_;
    engine::Handle<engine::VBoxContainer> bottom_list_;
    engine::Handle<engine::PanelContainer> enchant_box_;
    engine::Handle<engine::RichTextLabel> enchant_title_;
    engine::Handle<engine::Label> effect_title_;
    engine::Handle<engine::RichTextLabel> enchant_description_;
    engine::Handle<engine::RichTextLabel> upgrade_cost_;
    engine::Handle<engine::Control> hint_container_;
    engine::Handle<engine::Label> hint_;
};
