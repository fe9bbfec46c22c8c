#pragma once
// LevelHud: the in-level heads-up display, built in code: the wave counters
// and the survive banner, the challenge panels, the boss and survive bars,
// the stats panel, the start-wave button, the menu, pause and auto toggles,
// the developer replay button and the fade-out pane, all inside a
// SafeMarginContainer on a canvas layer of its own. Every node the level
// scene names ("%TowerStats", "%ChallengePanelContainer") is reachable by
// that name through get_named.
//
// Put it under the Level before the level enters the tree; it wires itself
// to the level when the level's set-up has finished. The portrait layout
// is the landscape one rearranged (the level's portrait styles).
//
// The layout is drawn for a view of LANDSCAPE_LAYOUT_SIZE (PORTRAIT_LAYOUT_SIZE
// upright) and fills whatever view the level is shown in: the layer is scaled
// by how many times that size fits into the view, and the layout's own area
// (the "Screen" node) is the view divided by that scale, so its corners and
// edges stay on the view's. It follows each change of the view's size.

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/object.h"
#include "engine/math/vec2.h"
#include "engine/scene/canvas_item.h"
#include "gameplay/scenario_loader/scenario_record.h"
#include "levels/level_ids.h"

namespace engine {
class Control;
class Label;
class RichTextLabel;
}
class BossHealthBar;
class Level;
class LevelChallengePanel;
class MobileAutoStartWaveIcon;
class ProjectButton;
class StartWaveButton;
class TimeChallengePanel;
class TowerStats;
class WaveProgressBar;

class LevelHud : public engine::CanvasLayer {
    ENGINE_CLASS(LevelHud, engine::CanvasLayer)

public:
    /// Above the map, below the floating option lists (2). The layer is scaled to the view, so
    /// no other layer may share its index (one index is drawn with one transform).
    static constexpr int CANVAS_LAYER = 1;
    /// The display's tooltips: above it and the option lists, at its scale.
    static constexpr int TOOLTIP_LAYER = 3;
    static constexpr int SCREEN_MARGIN = 28;
    /// The view the layout is drawn for; larger views show it larger.
    static constexpr engine::Vec2 LANDSCAPE_LAYOUT_SIZE{1280, 720};
    static constexpr engine::Vec2 PORTRAIT_LAYOUT_SIZE{720, 1280};
    /// Where the gem wallet stands (its counter below it, its gem rising above it), from
    /// the right end of the start-wave button's top edge, in layout units.
    static constexpr engine::Vec2 LANDSCAPE_STASH_OFFSET{-102, -130};
    static constexpr engine::Vec2 PORTRAIT_STASH_OFFSET{-42, -226};

    /// The last recorded play-through of a level and mode, for the replay button of
    /// development builds. The scenario tools install it; the stand-in finds none.
    using LastPlayedScenario = std::function<std::optional<ScenarioRecord>(LevelType, Mode)>;
    static LastPlayedScenario& last_played_scenario();

    LevelHud();

    /// Force the layout (tests); by default the window's orientation decides.
    std::optional<bool> portrait_override;
    bool is_portrait_layout() const { return portrait_; }

    /// View units per layout unit for a view of `view_size`: the layout's size fitted into it.
    static float scale_for_view(engine::Vec2 view_size, bool portrait);
    /// The view the display fills now (the GUI root's size; the layout's size without one).
    engine::Vec2 get_view_size() const;
    /// The layer's scale now (view units per layout unit).
    float get_display_scale() const { return scale; }
    /// Lays the display out for the view again: the scale, the layout's area, the wallet's
    /// place and, in portrait, the map's fit. Runs by itself at each change of the view.
    void fit_to_view();
    /// The area the map may use in portrait layout (the view without the display's top and
    /// bottom strips), in view units.
    engine::Vec2 get_max_level_area_size();

    /// A named node of the display ("TowerStats"), or null.
    engine::Control* get_named(std::string_view name) const;
    TowerStats* get_tower_stats() const;
    StartWaveButton* get_start_wave_button() const;
    BossHealthBar* get_boss_health_bar() const;
    WaveProgressBar* get_wave_progress_bar() const;
    MobileAutoStartWaveIcon* get_mobile_auto_start_wave_icon() const;
    LevelChallengePanel* get_level_challenge_panel() const;
    TimeChallengePanel* get_time_challenge_panel() const;
    ProjectButton* get_replay_button() const;

    /// Wires the display to `level` (done by itself once the level's set-up has run).
    void connect_level(Level& level);
    /// Refreshes the wave counters.
    void update_wave_labels();

protected:
    void _ready() override;
    void _translation_changed() override;
    void _physics_process(double delta) override;

private:
    template <class T>
    T* add_named(engine::Node* parent, const std::string& name, std::unique_ptr<T> node);
    template <class T, class... A>
    T* make_named(engine::Node* parent, const std::string& name, A&&... args);
    void build();
    void place_gem_stash();
    void apply_portrait_styles();
    void connect_buttons(Level& level);
    void set_up_challenge_panels(Level& level);
    void set_up_survive_banner(Level& level);
    void set_up_replay_button(Level& level);
    void update_replay_text();

    std::map<std::string, engine::Handle<engine::Control>, std::less<>> named_;
    engine::Handle<Level> level_;
    engine::Handle<LevelChallengePanel> level_challenge_panel_;
    engine::Handle<TimeChallengePanel> time_challenge_panel_;
    engine::Handle<ProjectButton> replay_button_;
    engine::Handle<engine::Object> scenario_player_;
    int replay_actions_ = 0;
    double shake_time_ = 0.0;
    std::optional<engine::Vec2> survive_rest_;
    bool portrait_ = false;
    bool connected_ = false;
};
