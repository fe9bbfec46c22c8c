#pragma once
// TowerOptions: the floating menu and range ring of one standing tower, a
// child of every tower named "TowerOptions". Hovering shows the ring and the
// tower's stats; a click opens the main list (upgrade, enchant, stop/resume
// firing on mobile, demolish); the enchant list picks one of the level's
// temporary artifacts with a preview of the enchanted stats; the confirm
// list demolishes, or explodes the tower for damage instead of gems. Two
// quick clicks upgrade at once, and in quick-menu mode a small label above
// the tower shows its next level and price, and one click upgrades.
//
// The menu records no player action itself: upgrade and demolish record
// theirs in the tower, enchanting records in Enchants.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "effects/line_node.h"
#include "effects/spring.h"
#include "effects/transition.h"
#include "engine/core/object.h"
#include "engine/core/signal.h"
#include "engine/core/task.h"
#include "engine/scene/node2d.h"
#include "engine/scene/pick_area.h"
#include "engine/widgets/label.h"
#include "gameplay/enchant/enchants.h"
#include "ui/floating_option_list/floating_option_item.h"
#include "ui/floating_option_list/floating_option_list.h"

namespace engine {
class InputEvent;
}
class Tower;

class TowerOptions : public engine::Node2D {
    ENGINE_CLASS(TowerOptions, engine::Node2D)

public:
    static constexpr const char* NODE_NAME = "TowerOptions";
    static constexpr int64_t DOUBLE_CLICK_MSEC = 250;
    static constexpr double PREVIEW_HIDE_DELAY = 0.15;
    static constexpr double RANGE_LINE_APPEAR_DELAY = 0.25;
    /// The ring's circumference is a whole multiple of this (its dashes stay whole).
    static constexpr double RANGE_LINE_DASH_LENGTH = 24.0;
    static constexpr int RANGE_LINE_SEGMENTS = 128;
    static constexpr double RANGE_LINE_OPACITY = 0.75;
    static constexpr float HOVER_RADIUS = 56.0f;
    static constexpr float MOBILE_HOVER_RADIUS = 100.0f;
    /// Before the explosion range upgrade.
    static constexpr int EXPLOSION_BASE_RADIUS = 300;
    static constexpr float QUICK_MENU_RAISE = 30.0f;
    static constexpr float QUICK_MENU_SPRITE_DROP = 80.0f;
    static constexpr const char* SELECT_ACTION = "SELECT";
    static constexpr const char* SELECT_ALTERNATIVE_ACTION = "SELECT_ALTERNATIVE";

    static constexpr const char* UPGRADE_ICON = "entities/tower/tower/sprites/upgrade_icon.png";
    static constexpr const char* ENCHANT_ICON = "entities/artifact/sprites/artifact_option_icon.png";
    static constexpr const char* STOP_FIRING_ICON = "ui/sprites/pause.png";
    static constexpr const char* RESUME_FIRING_ICON = "gameplay/level/sprites/play_icon.png";
    static constexpr const char* DEMOLISH_ICON = "entities/tower/tower/sprites/demolish_icon.png";
    static constexpr const char* EXPLODE_ICON = "gameplay/upgrade_tree/sprites/explosion_icon.png";
    static constexpr const char* CANCEL_ICON = "ui/sprites/close.png";

    struct StaticSignals {
        engine::Signal<engine::ObjectId> tower_options_appeared;
        engine::Signal<engine::ObjectId> tower_options_disappeared;
    };
    static inline StaticSignals static_signals;

    /// One entry of the main list.
    struct OptionEntry {
        engine::Handle<FloatingOptionItem> item;
        std::function<bool()> is_available;
        /// Priced entries only.
        std::function<int64_t()> get_cost;
    };
    /// A development-only entry.
    struct DebugOption {
        std::string text = "DEBUG_OPTION";
        std::string icon_texture;
        /// Empty: logs that it was chosen.
        std::function<void()> callback;
    };

    TowerOptions();
    ~TowerOptions() override;
    /// Makes HoverArea, RangeLine, the three lists (FloatingOptionList, EnchantOptions,
    /// ConfirmOptions with ConfirmOptionItem and CancelOptionItem) and QuickMenu.
    void build_scene() override;
    /// The menu of `tower`, or null.
    static TowerOptions* of(const Tower& tower);

    // --- state -------------------------------------------------------------------------------
    engine::Handle<Tower> tower;
    std::vector<OptionEntry> options;
    /// The main list's entries available now; recounted whenever the entries are refreshed.
    int options_available = 0;
    /// One of the tower's lists is open.
    bool focused = false;
    bool hovered = false;
    int range_line_appear_nonce = 0;
    double range_line_radius = 0.0;
    /// Wall-clock milliseconds of the last click.
    int64_t last_click_time = -9999;
    engine::Handle<FloatingOptionItem> upgrade_item;
    engine::Handle<FloatingOptionItem> enchant_item;
    engine::Handle<FloatingOptionItem> demolish_item;
    engine::Handle<FloatingOptionItem> disable_item;
    engine::Handle<FloatingOptionItem> explode_item;
    engine::Handle<Tower> preview_tower;

    // --- the lists -----------------------------------------------------------------------------
    /// Builds the main list; the tower calls it once, after its configure.
    void setup_options();
    /// Refreshes and opens the main list; nothing when no entry is available.
    void show_options();
    /// Sets prices and availability from the entries and recounts options_available.
    void update_options();
    /// Closes all three lists.
    void hide_options();
    /// Adds a development-only entry at the end of the main list (nothing in release builds).
    void add_debug_option(const DebugOption& option);

    // --- the ring ------------------------------------------------------------------------------
    /// Redraws the ring for the present level, or the next one when `upgraded`.
    void generate_range_line(bool upgraded = false);
    /// Shows the ring after a short wait, unless another request comes first.
    void range_line_appear();
    void range_line_disappear();

    // --- enchanting ----------------------------------------------------------------------------
    /// One entry per kind of the level's stock, greyed where none is left.
    void generate_enchant_options();
    /// A hidden preview of the tower with `enchant`, shown in the stats panel.
    void show_preview_tower(Enchants::Type enchant);
    void hide_preview_tower();
    /// Enchants the tower from one artifact of `enchant`; false when it cannot.
    bool choose_enchant(Enchants::Type enchant);

    // --- demolish ------------------------------------------------------------------------------
    void confirm_demolish();
    /// An explosion worth the refund × DEMOLISH_EXPLOSION, then a demolish without refund.
    void explode();

    // --- input and the level -------------------------------------------------------------------
    /// A SELECT press on the tower.
    void on_click();
    void on_pointer_entered();
    void on_pointer_left();
    /// Stops a firing tower, resumes a stopped one.
    void handle_alternative_select();
    /// An enemy was released: demolish greys out during waves without DEMOLISH_UNRESTRICTED.
    void on_enemy_spawned();
    /// A wave ended: demolish comes back once no wave is in progress.
    void on_wave_completed();
    void on_quick_menu_changed(bool active);
    void update_quick_menu();

    FloatingOptionList* get_main_list() const { return main_list_.get(); }
    FloatingOptionList* get_enchant_list() const { return enchant_list_.get(); }
    FloatingOptionList* get_confirm_list() const { return confirm_list_.get(); }
    FloatingOptionItem* get_confirm_item() const { return confirm_item_.get(); }
    FloatingOptionItem* get_cancel_item() const { return cancel_item_.get(); }
    LineNode* get_range_line() const { return range_line_.get(); }
    engine::PickArea* get_hover_area() const { return hover_area_.get(); }
    engine::Label* get_quick_menu() const { return quick_menu_.get(); }
    Spring* get_range_line_opacity_spring() const { return ring_opacity_spring_.get(); }
    Spring* get_range_line_scale_spring() const { return ring_scale_spring_.get(); }

protected:
    void _ready() override;
    void _physics_process(double delta) override;
    void _unhandled_input(const engine::InputEvent& event) override;

private:
    engine::Task<> apply_quick_menu_when_ready();
    engine::Task<> range_line_appear_later(int nonce);
    engine::Task<> end_preview(engine::Handle<Tower> shown);
    engine::Task<> refresh_confirm_amount_next_step();
    void make_animators();
    void connect_level();
    void on_hover_input(const engine::InputEvent& event);
    void on_main_list_appeared();
    void on_main_list_disappeared();
    void on_enchant_list_appeared();
    void on_enchant_list_disappeared();
    /// The tidying when a list closes with the pointer away.
    void tidy_after_close();
    void on_upgrade_hover(bool on);
    void choose_upgrade();
    void toggle_firing_from_menu();
    void set_demolish_enabled(bool enabled);
    void refresh_confirm_amount();
    void set_quick_menu_opacity(double opacity);
    void show_stats(bool show);
    /// Shows (`show` true) or ends the next-level preview of `t` in the level's stats panel.
    void preview_upgrade_stats(Tower& t, bool show);
    bool is_quick_menu_active() const;
    bool is_mobile() const;
    bool is_release_build() const;

    engine::Handle<engine::PickArea> hover_area_;
    engine::Handle<LineNode> range_line_;
    engine::Handle<FloatingOptionList> main_list_;
    engine::Handle<FloatingOptionList> enchant_list_;
    engine::Handle<FloatingOptionList> confirm_list_;
    engine::Handle<FloatingOptionItem> confirm_item_;
    engine::Handle<FloatingOptionItem> cancel_item_;
    engine::Handle<engine::Label> quick_menu_;
    engine::Handle<Spring> ring_scale_spring_;
    engine::Handle<Spring> ring_opacity_spring_;
    engine::Handle<Spring> quick_menu_scale_spring_;
    engine::Handle<Spring> quick_menu_position_spring_;
    engine::Handle<Transition> quick_menu_opacity_;
    engine::ScopedConnection gems_connection_;
    bool options_set_up_ = false;
};
