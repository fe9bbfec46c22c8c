/*
 * Carries the player's stored preferences into the running game. The constructor loads them, and
 * the ready step applies them and starts listening for the window regaining focus. Each apply
 * method reads its value from user_prefs and passes it to the display, the mixer or the
 * translation tables, or emits a signal for listeners. To change a setting, write it to
 * user_prefs, call the matching apply method, then save(); applying alone does not write the file.
 * Some apply methods also correct the stored value.
 */
#include "utilities/settings.h"

#include <cmath>

#include "effects/audio.h"
#include "effects/audio_output.h"
#include "engine/core/log.h"
#include "engine/text/translation.h"
#include "utilities/build.h"
#include "utilities/crash_reporter.h"
#include "utilities/display.h"
#include "utilities/services.h"
#include "utilities/steamworks.h"

ENGINE_REGISTER_CLASS(Settings)

const std::vector<Settings::Language>& Settings::LANGUAGES() {
    // The row order is the order in which languages are offered, and list indexes depend on it.
    // The table is static, so pointers to its rows stay valid for the rest of the program.
    static const std::vector<Language> table = {
        {"en", "English", {"english"}, true},
        {"zh_CN", "简体中文", {"schinese"}, false},
        {"zh_TW", "繁體中文", {"tchinese"}, false},
        {"ja", "日本語", {"japanese"}, false},
        {"ko", "한국어", {"koreana"}, false},
        {"de", "Deutsch", {"german"}, true},
        {"es", "Español", {"latam", "spanish"}, true},
        {"fr", "Français", {"french"}, true},
        {"it", "Italiano", {"italian"}, true},
        {"pl", "Polski", {"polish"}, true},
        {"pt_BR", "Português - Brasil", {"brazilian"}, true},
        {"ru", "Русский", {"russian"}, true},
    };
    return table;
}

// The match is exact, including case; an unknown code gives null.
const Settings::Language* Settings::find_language(std::string_view code) {
    for (const Language& l : LANGUAGES())
        if (code == l.code) return &l;
    return nullptr;
}

Settings::PresetValues Settings::GRAPHICS_PRESETS(UserPreferences::GraphicsPreset preset) {
    // HIGH switches all three values on; any other preset switches them all off.
    bool on = preset == UserPreferences::GraphicsPreset::HIGH;
    return {on, on, on};
}

// Full codes come first because Chinese and Portuguese map by region. Otherwise the part before
// the first '_', '-' or '.' decides: "de_AT.UTF-8" becomes "de", and "pt_PT" becomes "pt" and so
// "pt_BR". A locale with no separator is used whole, and anything unmatched, such as "sv_SE",
// gives English.
std::string Settings::get_default_language_from_os(std::string_view locale) {
    if (locale == "zh_CN") return "zh_CN";
    if (locale == "zh_TW" || locale == "zh_HK" || locale == "zh_MO") return "zh_TW";
    if (locale == "pt_BR") return "pt_BR";
    std::string_view part = locale.substr(0, locale.find_first_of("_-."));
    for (const char* l : {"ja", "ko", "de", "es", "fr", "it", "pl", "ru", "en"})
        if (part == l) return l;
    if (part == "pt") return "pt_BR";
    if (part == "zh") return "zh_CN";
    return "en";
}

// Picks the largest positive option that does not exceed the refresh rate. An absent, non-finite
// or non-positive rate gives 60, and a rate below every positive option gives 0.
int Settings::max_fps_for_refresh_rate(std::optional<double> rate) {
    if (!rate || !std::isfinite(*rate) || *rate <= 0.0) return 60;
    int best = 0;
    for (int option : MAX_FPS_OPTIONS)
        if (option > 0 && option <= *rate && option > best) best = option;
    return best;
}

Settings::Settings(Services& services) : services_(services) {
    // A world without Steamworks is treated as one where Steam is unavailable.
    const Steamworks* steam = services.find<Steamworks>();
    auto [prefs, fresh] = UserPreferences::load_or_create(services.config().user_prefs_path,
                                                          steam && steam->is_available);
    user_prefs = std::move(prefs);
    is_fresh_user_prefs = fresh;
}

// Applying waits for this step because several methods read Build's fields, which are filled in
// Build's own ready step.
void Settings::ready_step() {
    apply_all();
    configure_sentry();
    services_.display().focus_entered.connect([this] { on_focus_entered(); }, this);
}

// The window mode goes before the window size, since the size is skipped while the display is
// fullscreen.
void Settings::apply_all() {
    apply_language();
    apply_audio_levels();
    apply_vsync();
    apply_window_mode();
    apply_window_size();
    apply_orientation();
    apply_max_fps();
    apply_bloom();
    apply_shadows();
    apply_system_cursor();
    apply_antialiasing();
    apply_camera_shake();
    apply_speedrun_mode();
    apply_always_show_cast_bar();
    apply_show_marked_enemy_stats();
}

// An empty language means none has been chosen yet. The detected one is stored in the preferences,
// so later calls skip the detection and a player's own choice is never overridden.
void Settings::apply_language() {
    UserPreferences& p = *user_prefs;
    if (p.language.empty()) {
        const Steamworks* steam = services_.find<Steamworks>();
        Steamworks::Api* api = steam && steam->is_available ? steam->steam_api() : nullptr;
        if (api) {
            std::vector<const Language*> available = get_available_languages();
            // One language can answer to several Steam names: both "latam" and "spanish" give
            // "es".
            auto pick = [&](const std::string& steam_language) -> const Language* {
                for (const Language* l : available)
                    for (const char* code : l->steam_codes)
                        if (steam_language == code) return l;
                return nullptr;
            };
            // The language of the Steam client is preferred, then the one set for the game, then
            // English.
            const Language* chosen = pick(api->get_steam_ui_language());
            if (!chosen) chosen = pick(api->get_current_game_language());
            p.language = chosen ? chosen->code : "en";
        } else {
            p.language = get_default_language_from_os(services_.display().get_locale());
        }
    }
    services_.translation().set_language(p.language);
    // Emitted after the tables have switched, so listeners that rebuild their text get the new
    // language.
    language_changed.emit(p.language);
}

void Settings::switch_language(std::string_view code) {
    // An unknown code is only logged; it is still stored and applied.
    if (!find_language(code)) engine::log_warning("Settings: language '" + std::string(code) + "' is not in the table");
    user_prefs->language = std::string(code);
    apply_language();
}

void Settings::apply_audio_levels() {
    AudioOutput& out = services_.audio_output();
    auto apply = [&](const char* bus_name, double level) {
        int bus = out.find_bus(bus_name);
        // A missing bus is logged and skipped, so the remaining buses still get their levels.
        if (bus < 0) {
            engine::log_warning(std::string("Settings: no mixer bus '") + bus_name + "'");
            return;
        }
        out.set_bus_volume_db(bus, static_cast<float>(Audio::map_percent_to_dbs(level)));
        // Silence has no finite decibel value, so a level of exactly 0 mutes the bus. Any other
        // level unmutes it again.
        out.set_bus_mute(bus, level == 0.0);
    };
    apply("Master", user_prefs->master_audio_level);
    apply("Music", user_prefs->music_audio_level);
    // One effects level drives every bus in the list.
    for (const char* bus : Audio::SFX_BUSES) apply(bus, user_prefs->sfx_audio_level);
}

void Settings::apply_vsync() { services_.display().set_vsync(user_prefs->vsync); }

void Settings::apply_window_mode() {
    Display& d = services_.display();
    // Android is put in fullscreen whatever the preference says, and the stored mode is left
    // alone.
    if (d.is_android()) {
        d.set_fullscreen();
        return;
    }
    switch (user_prefs->window_mode) {
        case UserPreferences::WindowMode::FULLSCREEN: d.set_fullscreen(); break;
        case UserPreferences::WindowMode::WINDOWED: d.set_windowed(); break;
        case UserPreferences::WindowMode::MAXIMIZED: break;  // as the system has it
    }
}

void Settings::apply_window_size() {
    const Build& b = services_.build();
    Display& d = services_.display();
    // A stored size has a meaning only for a desktop window that is not fullscreen.
    if (b.is_web || b.is_mobile || d.is_fullscreen()) return;
    d.set_size(user_prefs->window_size);
}

void Settings::apply_orientation() {
    if (user_prefs->window_orientation == UserPreferences::WindowOrientation::UNSET)
        user_prefs->window_orientation = UserPreferences::WindowOrientation::PORTRAIT;
}

void Settings::apply_max_fps() {
    Display& d = services_.display();
    // -1 stands for no choice yet and is replaced by an option that suits the screen. Any other
    // negative value is passed on as 0.
    if (user_prefs->max_fps == -1) user_prefs->max_fps = max_fps_for_refresh_rate(d.get_refresh_rate());
    int cap = user_prefs->max_fps < 0 ? 0 : user_prefs->max_fps;
    d.set_max_fps(cap);
    // Interpolation is on for caps above 60 and for 0: a cap of 144 turns it on, 60 or 30 turns it
    // off.
    d.set_physics_interpolation(cap > 60 || cap == 0);
}

void Settings::apply_bloom() { services_.display().set_glow(user_prefs->bloom); }

void Settings::apply_shadows() { shadows_changed.emit(user_prefs->shadows); }

void Settings::apply_system_cursor() { system_cursor_changed.emit(user_prefs->system_cursor); }

void Settings::apply_antialiasing() {
    // Mobile builds get 0 samples even when the preference is on, and the preference itself is
    // kept.
    int samples = (!services_.build().is_mobile && user_prefs->antialiasing) ? 2 : 0;
    services_.display().set_msaa_2d(samples);
}

void Settings::apply_camera_shake() { camera_shake_changed.emit(user_prefs->camera_shake); }

void Settings::apply_speedrun_mode() {
    // On mobile the stored value itself is cleared, so the next save writes it as off.
    if (services_.build().is_mobile) user_prefs->speedrun_mode = false;
    speedrun_mode_changed.emit(user_prefs->speedrun_mode);
}

void Settings::apply_always_show_cast_bar() { always_show_cast_bar_changed.emit(user_prefs->always_show_cast_bar); }

void Settings::apply_show_marked_enemy_stats() {
    if (services_.build().is_mobile) user_prefs->show_marked_enemy_stats = false;
    show_marked_enemy_stats_changed.emit(user_prefs->show_marked_enemy_stats);
}

void Settings::apply_damage_number_mode() { damage_number_mode_changed.emit(user_prefs->damage_number_mode); }

bool Settings::save() { return user_prefs->save(); }

std::vector<const Settings::Language*> Settings::get_available_languages() const {
    // Without a Build service the world counts as not being a web build, and the whole table is
    // offered.
    const Build* b = services_.find<Build>();
    bool web = b && b->is_web;
    std::vector<const Language*> out;
    for (const Language& l : LANGUAGES())
        if (!web || l.available_on_web) out.push_back(&l);
    return out;
}

// The index refers to the filtered list, not the full table: "de" is 5 normally but 1 on the web,
// where the four rows before it drop out. A language not in the list gives 0, which is English.
int Settings::get_current_language_index() const {
    std::vector<const Language*> available = get_available_languages();
    for (size_t i = 0; i < available.size(); ++i)
        if (user_prefs->language == available[i]->code) return static_cast<int>(i);
    return 0;
}

int Settings::get_selected_max_fps_option() const {
    for (size_t i = 0; i < MAX_FPS_OPTIONS.size(); ++i)
        if (MAX_FPS_OPTIONS[i] == user_prefs->max_fps) return static_cast<int>(i);
    // A stored cap that matches no option shows as the last one.
    return static_cast<int>(MAX_FPS_OPTIONS.size()) - 1;
}

void Settings::configure_sentry() {
    CrashReporter& r = services_.crash_reporter();
    r.set_context("user", {{"id", user_prefs->user_distinct_id}});
    r.set_user({user_prefs->user_distinct_id, "0.0.0.0", "", ""});
}

void Settings::on_focus_entered() {
    // Only Android needs its fullscreen mode set again when focus returns; elsewhere the window is
    // left as the player has it.
    if (services_.display().is_android()) apply_window_mode();
}
