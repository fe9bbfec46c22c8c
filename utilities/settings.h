#pragma once
// Settings: loads the user preferences when it is constructed and applies
// them all in its ready step (language, audio levels, vsync, window mode and
// size, orientation, frame cap, bloom, shadows, cursor, antialiasing, camera
// shake, speedrun mode, cast bar, marked-enemy stats). A later change is
// made by setting the field on `user_prefs` and calling its apply
// operation; eight preferences announce their change by a signal, the
// others are applied directly or read from `user_prefs`.

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/signal.h"
#include "utilities/user_preferences.h"

class Services;

class Settings : public engine::Object {
    ENGINE_CLASS(Settings, engine::Object)

public:
    struct Language {
        const char* code;
        const char* name;
        std::vector<const char*> steam_codes;
        bool available_on_web = true;
    };
    struct PresetValues {
        bool shadows, bloom, antialiasing;
    };

    /// Frame caps offered; 0 means no cap and comes last.
    static constexpr std::array<int, 7> MAX_FPS_OPTIONS = {30, 60, 90, 120, 144, 240, 0};
    /// The language table, in menu order.
    static const std::vector<Language>& LANGUAGES();
    /// The row of a language code, or null.
    static const Language* find_language(std::string_view code);
    /// The three preferences a graphics preset sets.
    static PresetValues GRAPHICS_PRESETS(UserPreferences::GraphicsPreset preset);
    /// The language for a system locale ("pt_PT" -> "pt_BR", "nl_NL" -> "en").
    static std::string get_default_language_from_os(std::string_view locale);
    /// The frame cap chosen for a screen's refresh rate (none reported: 60).
    static int max_fps_for_refresh_rate(std::optional<double> rate);

    explicit Settings(Services& services);
    void ready_step();

    /// The one shared record; readers see every change at once.
    std::shared_ptr<UserPreferences> user_prefs;
    /// True when no readable preferences file existed.
    bool is_fresh_user_prefs = false;
    /// Developer flag, not a preference: the level shows its damage meter while on.
    bool damage_meter_enabled = false;

    /// Defaults of the two save-file secrets below. A build may set its own;
    /// saves and export strings made with other values do not read back the same.
    static constexpr std::string_view DEFAULT_SAVE_HASH_SUFFIX = "KEEP_THE_CORE_SAFE";
    static constexpr std::string_view DEFAULT_WEB_SAVE_KEY = "amber gems keep out";
    /// Appended to a save's content before it is hashed, so a hand-edited
    /// save cannot simply be given a matching hash.
    std::string save_hash_suffix{DEFAULT_SAVE_HASH_SUFFIX};
    /// The repeating XOR key of the web save export string.
    std::string web_save_key{DEFAULT_WEB_SAVE_KEY};

    /// The analytics project key (sent in every event, never logged) and the
    /// ingestion host events are posted to, e.g. "https://us.i.posthog.com".
    /// A build that has an analytics project sets both; with no host (the
    /// default, and every headless run) events are announced but nothing is posted.
    static constexpr std::string_view DEFAULT_ANALYTICS_API_KEY = "phc_CoreholdAnalyticsProjectKeyUnset00000000000";
    static constexpr std::string_view DEFAULT_ANALYTICS_HOST = "";
    std::string analytics_api_key{DEFAULT_ANALYTICS_API_KEY};
    std::string analytics_host{DEFAULT_ANALYTICS_HOST};

    engine::Signal<std::string> language_changed;
    engine::Signal<bool> shadows_changed;
    engine::Signal<bool> system_cursor_changed;
    engine::Signal<bool> speedrun_mode_changed;
    engine::Signal<bool> camera_shake_changed;
    engine::Signal<bool> always_show_cast_bar_changed;
    engine::Signal<DamageNumberMode> damage_number_mode_changed;
    engine::Signal<bool> show_marked_enemy_stats_changed;

    /// Runs every apply operation below in start-up order.
    void apply_all();
    void apply_language();
    void apply_audio_levels();
    void apply_vsync();
    void apply_window_mode();
    void apply_window_size();
    void apply_orientation();
    void apply_max_fps();
    void apply_bloom();
    void apply_shadows();
    void apply_system_cursor();
    void apply_antialiasing();
    void apply_camera_shake();
    void apply_speedrun_mode();
    void apply_always_show_cast_bar();
    void apply_show_marked_enemy_stats();
    /// Not part of apply_all; the settings menu calls it.
    void apply_damage_number_mode();
    /// The settings menu's language choice: sets `language` and applies it, so every text
    /// on screen shows in the new language at once. Saving stays with the menu.
    void switch_language(std::string_view code);

    /// Saves `user_prefs`; true when it reached the disk.
    bool save();
    /// The language table, less the rows not offered on web in a web build.
    std::vector<const Language*> get_available_languages() const;
    /// Position of `language` in the available list, 0 when absent.
    int get_current_language_index() const;
    /// Position of `max_fps` in MAX_FPS_OPTIONS, the last (no cap) when absent.
    int get_selected_max_fps_option() const;
    /// Gives the crash reporter the player's id.
    void configure_sentry();

private:
    void on_focus_entered();

    Services& services_;
};
