#pragma once
// Level: the in-level controller, one per level scene. Its set-up reads the
// level's catalogue row, settles the mode, picks the waves, snapshots the
// player's tokens, decides which token kind each enemy kind drops, lets the
// map layer create the map's entities and publishes itself as the active
// level with a class-wide set of signals. It has no per-frame work: the wave
// flow, the end of the run and its rewards are driven by signals and calls.
//
// Files: level.cpp (set-up, queries, bookkeeping), level_waves.cpp (the wave
// flow), level_end.cpp (victory and defeat), level_rewards_calc.cpp (defeat
// tallies and rewards).

#include "gameplay/enemy_target/enemy_target.h"
#include "gameplay/level/level_camera.h"
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/signal.h"
#include "engine/core/task.h"
#include "engine/core/variant.h"
#include "engine/scene/node2d.h"
#include "entities/enemy/boss_level_services.h"
#include "entities/enemy/enemies.h"
#include "gameplay/level/level_interface.h"
#include "gameplay/level/level_rewards.h"
#include "gameplay/level/player_action.h"
#include "gameplay/level/tower_stats_link.h"
#include "gameplay/scenario_loader/scenario_record.h"
#include "levels/level_config.h"
#include "levels/level_ids.h"
#include "levels/token_kind.h"
#include "levels/wave.h"
#include "ui/start_wave_button_state.h"

class Core;
class GemStash;
class DamageComponent;
class EnemyTarget;
class LevelCamera;
class DamageEntity;
class HealthComponent;
class LevelChallenge;
class Levels;
class MusicPlayer;
class SpawnManager;
class Tiles;
class TimeChallenge;
class WaveGenerator;

class Level : public engine::Node2D, public LevelInterface, public BossLevelServices {
    ENGINE_CLASS_WITH_PROPERTIES(Level, engine::Node2D)

public:
    static constexpr double ACCELERATE_LAST_WAVE_DURATION = 5.0;
    /// The accelerate button comes back this long before the speed-up ends.
    static constexpr double ACCELERATE_REENABLE_SECONDS = ACCELERATE_LAST_WAVE_DURATION - 1.0;
    static constexpr double MAX_ZOOM = 1.35;
    /// Game seconds between the end's announcement and the pause.
    static constexpr double END_PAUSE_DELAY = 0.5;
    static constexpr double CREDITS_FADE_SECONDS = 5.0;
    static constexpr double CREDITS_WAIT_SECONDS = 5.5;
    static constexpr double LAST_KILL_MUSIC_FADE_SECONDS = 8.0;
    static constexpr std::uint64_t DEFAULT_SEED = 1;

    /// Class-wide signals; listeners connect once. Levels travel by id.
    struct StaticSignals {
        engine::Signal<engine::ObjectId> ready;
        engine::Signal<engine::ObjectId> level_complete;
        engine::Signal<engine::ObjectId> level_pre_complete;
        engine::Signal<engine::ObjectId, bool> level_ended;
        engine::Signal<engine::ObjectId> level_fail;
        engine::Signal<engine::ObjectId, int> wave_started;
        engine::Signal<engine::ObjectId, int, double> wave_progress;
        engine::Signal<bool> quick_menu_changed;
    };
    static inline StaticSignals static_signals;
    /// The actions of the current (or last) level; emptied by each set-up.
    static inline std::vector<PlayerAction> action_list;

    /// Token totals and spent tokens at set-up, by lower-case kind name, in the order analytics sends them.
    struct StartingTokens {
        std::vector<std::pair<std::string, std::int64_t>> spent;
        std::vector<std::pair<std::string, std::int64_t>> total;
    };
    /// What the boss bar followed, for the boss row of a defeat.
    struct BossBar {
        bool enabled = true;
        bool active = false;
        engine::Handle<Enemy> boss;
        Enemies::Types boss_type = Enemies::Types::GRUNT;
        std::int64_t boss_token_drops = 0;
        engine::Handle<HealthComponent> health_component;
        double health_ratio = 1.0;
        /// The followed boss's kill was counted with its rewards.
        bool kill_counted = false;
    };

    Level();
    ~Level() override;

    // --- class-wide -----------------------------------------------------------------
    /// The level whose set-up has made it active and that is not destroyed; null otherwise.
    static Level* get_active_level();
    /// Returns the active level at once when there is one, else waits for `ready` (a suspending call).
    static engine::Task<engine::Handle<Level>> level_ready();
    /// The Level `node` is in (`node` included), or null.
    static Level* of(const engine::Node* node);
    /// The action list with names for enums and [x, y] for cells.
    static engine::VariantArray get_readable_action_list();
    /// Connects the music to the level's end and to spawned enemies, once per music player.
    static void connect_music(MusicPlayer& music);

    // --- set before set-up -------------------------------------------------------------
    LevelType level = LevelType::LEVEL_1;
    Mode mode = Mode::NORMAL;
    /// Non-empty while a replay drives the level.
    ScenarioRecord scenario;
    /// The level generator's seed (and the cosmetic one's).
    std::uint64_t seed = DEFAULT_SEED;

    // --- state -----------------------------------------------------------------------------
    const LevelConfig& level_config() const;
    std::vector<Wave> waves;
    int current_wave = -1;
    StartingTokens starting_tokens;
    TokenKind main_token_type = TokenKind::BASIC;
    std::map<Enemies::Types, TokenKind> enemy_token_types;
    /// Kind -> rewarded defeats, in the order each kind was first counted.
    std::vector<std::pair<Enemies::Types, std::int64_t>> defeated_enemies;
    /// Kind -> (its token kind, tokens dropped so far), same order.
    std::vector<std::pair<Enemies::Types, std::pair<TokenKind, double>>> defeated_enemy_tokens;
    std::vector<engine::ObjectId> build_points;
    std::vector<engine::ObjectId> built_towers;
    bool early_spawn_enabled = false;
    double overkill_retarget_chance = 0.0;
    bool start_wave_button_was_enabled = false;
    bool mobile_auto_start_wave_enabled = false;
    /// The auto-start toggle's pressed state.
    bool auto_start_wave_toggle_pressed = false;
    bool got_new_endless_highscore = false;
    bool quick_menu_active = false;
    bool tower_or_build_menu_active = false;
    engine::Handle<TimeChallenge> time_challenge;
    engine::Handle<LevelChallenge> level_challenge;
    engine::Handle<Core> core;
    std::unique_ptr<WaveGenerator> endless_wave_generator;
    StartWaveButtonState start_wave_button;
    BossBar boss_health_bar;
    /// The rewards of the run, once computed.
    std::optional<LevelRewards> rewards;
    /// The end's steps (rewards, progress, saves, dialog) have all run.
    bool end_sequence_finished = false;
    /// Game tick at which the end was decided (victory or defeat), 0 before.
    std::uint64_t end_tick = 0;
    bool did_win = false;

    // --- nodes ------------------------------------------------------------------------------
    SpawnManager* get_spawn_manager() const;
    Tiles* get_tiles() const;
    DamageComponent* get_global_damage_component() override;
    LevelCamera* get_camera() const { return camera_.get(); }
    /// The player's mark (%EnemyTarget).
    EnemyTarget* get_enemy_target() const { return enemy_target_.get(); }
    /// The stats panel (a stand-in until the heads-up display puts its own in place).
    TowerStatsLink* get_tower_stats() const { return tower_stats_.get(); }
    void set_tower_stats(std::unique_ptr<TowerStatsLink> panel);

    // --- queries ------------------------------------------------------------------------------
    std::vector<engine::Node*> get_spawn_points() const override;
    /// Places (among all spawn points) of those that are not leaper spawn points.
    std::vector<int> get_regular_spawn_points() const;
    /// Place of `spawn_point` among all spawn points, -1 when absent.
    int get_global_spawn_point_index(const engine::Node* spawn_point) const;
    bool is_hard_mode() const override { return mode == Mode::HARD; }
    bool is_artifact_level() const override;
    bool is_any_endless_mode() const override;
    bool is_game_over() const override { return game_over_; }
    TokenKind get_enemy_token_type(Enemies::Types enemy_type) const override;
    /// The spawn manager's list of the step.
    std::vector<Enemy*> get_alive_enemies_sorted_by_spawn_index() const override;
    double get_base_health_multiplier(int wave_index) const override;
    double get_boss_health_multiplier(int wave_index) const override;

    // --- the gem wallet (the level's GemStash) ------------------------------------------------
    GemStash* get_gem_stash() const;
    std::int64_t get_current_gems() const;
    double get_gem_stash_value() const override { return double(get_current_gems()); }
    /// False, with nothing taken, when the wallet holds fewer.
    bool spend_gems(std::int64_t amount) override;
    void gain_gems(std::int64_t amount) override;
    /// Gems an enemy drops, for the player to pick up.
    void drop_gems(int count, engine::Vec2 position) override;
    /// Gems dropped with auto pickup (the early-start reward): they fly into the wallet.
    void collect_gems(std::int64_t count, engine::Vec2 position);
    /// Pays the interest of the end of a wave: floor(ECONOMY_GEM_INTEREST x gems held), flying in.
    void earn_interest();
    /// The wallet's throttled change report, relayed.
    engine::Signal<std::int64_t> gems_changed;

    // --- bookkeeping --------------------------------------------------------------------------
    void register_action(const PlayerAction& action) override;
    void set_core(Core& new_core);
    bool is_level_ready() const override;
    /// A tower starts standing; it is kept by id.
    void register_built_tower(engine::Node& tower) override;
    void remove_tower(engine::Node& tower) override;
    int get_built_tower_count(TowerType type) const override;
    bool is_any_wave_in_progress() const override;
    void register_build_point(engine::Node& build_point);
    /// Charges every built tower by `seconds` (early starts, the core).
    void charge_towers(double seconds);
    void change_quick_menu_active(bool active);
    /// False without TOWER_UPGRADE_UNLOCK; else true unless a tower or build menu is open.
    bool can_show_quick_menu() const;
    /// Build points that are unlockable and unlocked (the locked ones bought open).
    int get_unlocked_build_point_count() const;
    /// Buys the build point at `coords` open for gems (the replay's unlock).
    bool unlock_build_point(engine::Vec2i coords);
    /// The screen area the map fits into in the portrait layout (the display's %MaxLevelArea);
    /// the heads-up display sets it, the window's size stands in until then.
    std::function<engine::Vec2()> max_level_area_size;
    /// Portrait layout only: zooms the camera so the map's visual bounds fit the area, at most
    /// MAX_ZOOM, at once (no motion smoothing). Elsewhere nothing.
    void zoom_to_fit();
    /// Mobile builds lay the level out for a portrait screen.
    bool is_portrait_layout() const;
    /// Upgrades the cheapest towers while gems allow: at most 51 in one frame, then on.
    void auto_upgrade_towers(bool skip_upgrade_check = false, int call_count = 0);
    /// The auto-upgrade toggle's pressed state; turning it on runs a chain at once.
    void set_auto_upgrade_toggle_pressed(bool pressed);
    bool auto_upgrade_toggle_pressed = false;
    bool auto_upgrade_toggle_visible = false;
    /// The auto-shoot toggle: its state is the gem cannon's auto_shooting. Shown with
    /// GEM_CANNON_AUTO_SHOOT off the mobile builds; pressing it while hidden is refused.
    void set_auto_shoot_toggle_pressed(bool pressed);
    bool auto_shoot_toggle_pressed = false;
    bool auto_shoot_toggle_visible = false;
    /// The in-game menu: pauses, opens the dialog, resumes when it closes.
    void _on_menu_button_pressed();
    /// The pause button: pressed pauses, released resumes.
    void _on_pause_button_toggled(bool pressed);
    bool pause_button_pressed = false;
    bool menu_button_enabled = true;
    /// The marked enemy whose stats are pinned.
    engine::Handle<engine::Node> previously_targeted_enemy;
    static constexpr int AUTO_UPGRADE_CALLS_PER_FRAME = 50;
    static constexpr double MARK_DEBOUNCE_SECONDS = 0.1;

    // --- what combat calls ------------------------------------------------------------------
    engine::Node2D* get_level_node() override { return this; }
    void register_defeated_enemy(Enemy& enemy, bool get_rewards) override;
    void core_enter_with_enemy(Enemy& enemy) override;
    double get_core_bonus_damage_multiplier() const override;
    bool is_marked_enemy(const Enemy& enemy) const override;
    void untarget_marked_enemy() override;
    void update_stats(engine::Object& object, bool throttle) override;
    void shake_camera(engine::Vec2 direction, float intensity) override;
    void boss_health_bar_appear(Enemy& boss) override;

    // BossLevelServices
    void register_spawned_enemy(Enemy& enemy) override;
    bool is_spawn_queue_empty() const override;
    std::vector<Enemy*> get_active_enemies() const override;
    void set_boss_health_component(HealthComponent& pool) override;
    std::string_view get_level_id() const override { return level_type_name(level); }

    // --- wave flow ------------------------------------------------------------------------------
    /// Starts the next wave, or accelerates the running last one.
    void _on_start_wave_button_pressed();
    void _on_start_wave_button_long_pressed();
    bool should_auto_start_wave() const;
    void _on_modal_opened_or_closed(int modal_type, bool opened);
    /// "WAVE 2/5" (endless: the completed count).
    std::string wave_label_text() const;
    std::string small_wave_label_text() const;

    // --- end -------------------------------------------------------------------------------------
    void level_completed();
    void level_failed(bool instant = false);
    /// Computes the rewards and credits their totals (once per run).
    LevelRewards calculate_rewards(bool did_win);

    /// Time scale back to 1, not the active level any more, freed at the end of the frame.
    void destroy();

    // --- developer tools (nothing in release builds) ---------------------------------------
    /// Completes the running wave at once, as if all its enemies were beaten, or passes over the next one.
    void skip_wave();
    /// The cheat keys (gems, wave skip, game speed); true when `event` was one and acted.
    bool handle_cheat_keys(const engine::InputEvent& event);
    /// A development build: not a release build.
    static bool developer_tools_enabled();
    static constexpr std::int64_t CHEAT_GEMS = 100;

    // --- what the heads-up display hears ---------------------------------------------------
    /// The set-up's last step has run (challenges made, signals wired).
    engine::Signal<> set_up_finished;
    /// The boss bar took a boss or a health to follow.
    engine::Signal<> boss_health_bar_changed;

protected:
    void _enter_tree() override;
    void _ready() override;
    void _exit_tree() override;
    void _input(const engine::InputEvent& event) override;

private:
    void set_up();
    void take_starting_token_snapshot();
    void build_enemy_token_types();
    void set_up_level_challenge();
    void set_up_time_challenge();
    void connect_signals();
    void on_receive_damage(const std::shared_ptr<DamageEntity>& hit);
    void connect_bookkeeping();
    engine::Task<> continue_auto_upgrade_next_frame();
    engine::Task<> menu_sequence();
    void apply_portrait_layout();
    engine::Task<> show_fitted_after_a_frame();
    void on_mark_changed(engine::ObjectId enemy);
    void on_mark_removed();
    void on_wave_completed(int wave_index);
    void on_wave_progress(int wave_index, double progress);
    void on_spawn_wave_started(int wave_index);
    engine::Task<> reenable_start_button_later();
    engine::Task<> victory_sequence(bool credits_follow);
    engine::Task<> defeat_sequence(bool instant);
    engine::Task<> fade_out_to_credits();
    void record_progress();
    void upload_to_leaderboard();
    void track_level_end(bool won, const LevelRewards& paid);
    void check_achievements();
    void save_game();
    void open_level_end_dialog(bool won);
    /// Writes the run as the last scenario of this level and mode, with the outcome it had.
    void save_last_scenario(bool won);

    bool game_over_ = false;
    bool set_up_done_ = false;
    engine::Handle<GemStash> gem_stash_;
    engine::Handle<SpawnManager> spawn_manager_;
    engine::Handle<Tiles> tiles_;
    engine::Handle<DamageComponent> global_damage_component_;
    engine::Handle<LevelCamera> camera_;
    engine::Handle<EnemyTarget> enemy_target_;
    std::unique_ptr<TowerStatsLink> tower_stats_;
    std::vector<engine::Connection> static_connections_;
    std::vector<std::function<void()>> disconnects_;
};
