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
    static constexpr int CANVAS_LAYER = 2;
    static constexpr int SCREEN_MARGIN = 28;
    /// Where the gem wallet stands (its counter below it, its gem rising above it).
    static constexpr engine::Vec2 LANDSCAPE_STASH_POSITION{1150, 466};
    static constexpr engine::Vec2 PORTRAIT_STASH_POSITION{650, 930};

    /// The last recorded play-through of a level and mode, for the replay button of
    /// development builds. The scenario tools install it; the stand-in finds none.
    using LastPlayedScenario = std::function<std::optional<ScenarioRecord>(LevelType, Mode)>;
    static LastPlayedScenario& last_played_scenario();

    LevelHud();

    /// Force the layout (tests); by default the window's orientation decides.
    std::optional<bool> portrait_override;
    bool is_portrait_layout() const { return portrait_; }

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
    void _physics_process(double delta) override;

private:
    template <class T>
    T* add_named(engine::Node* parent, const std::string& name, std::unique_ptr<T> node);
    template <class T, class... A>
    T* make_named(engine::Node* parent, const std::string& name, A&&... args);
    void build();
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
