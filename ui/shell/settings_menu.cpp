/*
 * Builds the rows of settings and ties each control to a field of the user preferences. A change
 * writes the field and calls the matching apply method on Settings; the save comes when the menu
 * leaves the tree. _ready depends on its order: the preferences take in the window's real state,
 * the lists are filled, the controls are set, and then connect_changes attaches the handlers. Two
 * parts keep more than one control in step: run_window_mode_step ties the full screen box to the
 * size list, and refresh_graphics_preset derives the preset list from three boxes.
 */
#include "ui/shell/settings_menu.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/scene_tree.h"
#include "engine/text/translation.h"
#include "ui/shell/shell_layout.h"
#include "utilities/build.h"
#include "utilities/display.h"
#include "utilities/router.h"
#include "utilities/services.h"
#include "utilities/settings.h"
#include "utilities/steamworks.h"
#include "utilities/timeout.h"
#include "utilities/window_manager.h"

ENGINE_REGISTER_CLASS(SettingsMenu)

namespace {
using WindowMode = UserPreferences::WindowMode;
using Preset = UserPreferences::GraphicsPreset;

Settings& settings() { return services().settings(); }
// Dereferenced without a test, so the settings must hold their user_prefs before this menu is
// used.
UserPreferences& prefs() { return *settings().user_prefs; }

// The order is a contract: an entry's position is the integer value of damage_number_mode, and its
// text is the ending of the translation key. Position 1 gives DAMAGE_NUMBER_DISPLAY_MODE_STACKING.
const char* DISPLAY_MODES[] = {"NONE", "STACKING", "ALL"};
}  // namespace

SettingsMenu::SettingsMenu() { set_name("SettingsMenu"); }

void SettingsMenu::build_scene() {
    if (get_child_count() > 0) return;
    engine::BoxContainer* column = ShellLayout::column(*this, "Rows", 14);
    // The four helpers share this one: it adds a row with a caption and returns it, so the caller
    // can append its control. The row's container name is what apply_visibility later shows or
    // hides.
    auto row = [column](const char* container, const char* key) {
        engine::BoxContainer* r = ShellLayout::row(*column, container, 32);
        engine::Label* l = ShellLayout::keyed_label(*r, "Label", key, ShellLayout::SMALL_SIZE);  // follows a switch made here
        l->set_custom_minimum_size({560, 0});
        l->set_horizontal_alignment(engine::HorizontalAlignment::LEFT);
        return r;
    };
    auto drop = [&](const char* container, const char* key, const char* name) {
        auto* d = row(container, key)->make_child<engine::OptionButton>();
        d->set_name(name);
        d->set_custom_minimum_size({560, 64});
        d->add_theme_font_size_override("font_size", ShellLayout::SMALL_SIZE);
        // The popup is a control of its own and does not take the font size set on the button, so
        // it is set there too.
        if (engine::Control* list = d->get_popup()) list->add_theme_font_size_override("font_size", ShellLayout::SMALL_SIZE);
        d->add_item("-");  // placeholder, removed when the list is built
        return d;
    };
    auto box = [&](const char* container, const char* key, const char* name) {
        auto* b = row(container, key)->make_child<engine::CheckBox>();
        b->set_name(name);
        b->add_theme_constant_override("check_size", ShellLayout::CHECK_SIZE);
        return b;
    };
    auto volume = [&](const char* container, const char* key, const char* name) {
        auto* s = row(container, key)->make_child<engine::HSlider>();
        s->set_name(name);
        // The volume preferences use this same scale of 0 to 100 and pass between slider and field
        // unchanged.
        s->set_min(0);
        s->set_max(100);
        s->set_step(1);
        s->set_custom_minimum_size({560, 48});
        return s;
    };
    drop("LanguageContainer", "SETTINGS_LANGUAGE", "LanguageDropdown");
    drop("DamageNumberContainer", "SETTINGS_DAMAGE_NUMBERS", "DamageNumberModeDropdown");
    volume("MasterVolumeContainer", "SETTINGS_MASTER_VOLUME", "MasterVolumeSlider");
    volume("MusicVolumeContainer", "SETTINGS_MUSIC_VOLUME", "MusicVolumeSlider");
    volume("SFXVolumeContainer", "SETTINGS_SFX_VOLUME", "SFXVolumeSlider");
    box("VSyncContainer", "SETTINGS_VSYNC", "VSyncCheckbox");
    box("WindowModeContainer", "SETTINGS_FULL_SCREEN", "FullScreenCheckbox");
    engine::OptionButton* sizes = drop("WindowSizeContainer", "SETTINGS_WINDOW_SIZE", "WindowSizeDropdown");
    // Placed in the size list's own row and hidden until run_window_mode_step shows it in full
    // screen.
    ShellLayout::keyed_label(*sizes->get_parent(), "WindowSizeInfo", "SETTINGS_WINDOW_SIZE_INFO", 28)->hide();
    engine::OptionButton* fps = drop("MaxFPSContainer", "SETTINGS_MAX_FPS", "MaxFPSDropdown");
    // Removes the placeholder. Items follow MAX_FPS_OPTIONS one to one, so an item's index is also
    // the option's index; the value 0 stands for no cap and gets a word in place of a number.
    fps->clear();
    for (int option : Settings::MAX_FPS_OPTIONS)
        fps->add_item(option == 0 ? engine::tr("SETTINGS_MAX_FPS_UNCAPPED") : std::to_string(option));
    box("SystemCursorContainer", "SETTINGS_SYSTEM_CURSOR", "SystemCursorCheckbox");
    box("SpeedrunContainer", "SETTINGS_SPEEDRUN_TIMER", "TimerCheckbox");
    box("CameraShakeContainer", "SETTINGS_CAMERA_SHAKE", "CameraShakeCheckbox");
    box("CastBarContainer", "SETTINGS_CAST_BAR", "CastBarCheckbox");
    box("MarkedEnemyStatsContainer", "SETTINGS_MARKED_ENEMY_STATS", "MarkedEnemyCheckbox");
    engine::OptionButton* presets = drop("GraphicsPresetContainer", "SETTINGS_GRAPHICS_PRESET", "GraphicsPresetDropdown");
    // The items must follow the Preset values, since the index is converted to the enum and back.
    // A third, custom item comes and goes in refresh_graphics_preset.
    presets->clear();
    presets->add_item(engine::tr("SETTINGS_GRAPHICS_LOW"));
    presets->add_item(engine::tr("SETTINGS_GRAPHICS_HIGH"));
    box("AntialiasingContainer", "SETTINGS_ANTIALIASING", "AntialiasingCheckbox");
    box("ShadowsContainer", "SETTINGS_SHADOWS", "ShadowsCheckbox");
    box("BloomContainer", "SETTINGS_BLOOM", "BloomCheckbox");
    ShellLayout::keyed_button(*column, "BackButton", "BACK")->pressed.connect(
        [] {
            if (auto* router = services().find<Router>()) router->navigate_to_route(RouterService::Route::MAIN_MENU);
        },
        this);
    static_cast<engine::Control*>(find_child("BackButton"))->hide();  // host scenes show it where they want it
}

void SettingsMenu::_translation_changed() {
    // Labels and the button hold their keys; the lists' translated items are named again,
    // in the language of this tree, as the keyed texts are.
    const engine::Translation& t = get_tree() ? get_tree()->get_translation() : engine::Translation::global();
    auto tr = [&t](const std::string& key) { return t.tr(key); };
    // Each list is tested for null and for its item count, so a call made before the scene or its
    // lists are complete changes just what is there. The plain numbers in this list need no
    // translation.
    if (engine::OptionButton* fps = dropdown("MaxFPSDropdown"))
        for (int i = 0; i < fps->get_item_count() && i < int(Settings::MAX_FPS_OPTIONS.size()); ++i)
            if (Settings::MAX_FPS_OPTIONS[size_t(i)] == 0) fps->set_item_text(i, tr("SETTINGS_MAX_FPS_UNCAPPED"));
    if (engine::OptionButton* presets = dropdown("GraphicsPresetDropdown")) {
        const char* keys[] = {"SETTINGS_GRAPHICS_LOW", "SETTINGS_GRAPHICS_HIGH", "SETTINGS_GRAPHICS_SELECT_CUSTOM"};
        // The third key is used when the custom item is present; with two items the loop ends
        // before it.
        for (int i = 0; i < presets->get_item_count() && i < 3; ++i) presets->set_item_text(i, tr(keys[i]));
    }
    // Before _ready fills this list it holds the single placeholder, and the count of 3 keeps that
    // from being renamed.
    if (engine::OptionButton* modes = dropdown("DamageNumberModeDropdown"); modes && modes->get_item_count() == 3)
        for (int i = 0; i < 3; ++i) modes->set_item_text(i, tr(std::string("DAMAGE_NUMBER_DISPLAY_MODE_") + DISPLAY_MODES[i]));
}

// The three lookups cast without checking the type, so a name must belong to the right kind of
// control. The result can be null if the scene is not built.
engine::CheckBox* SettingsMenu::check_box(const char* name) const { return static_cast<engine::CheckBox*>(find_child(name)); }
engine::OptionButton* SettingsMenu::dropdown(const char* name) const {
    return static_cast<engine::OptionButton*>(find_child(name));
}
engine::HSlider* SettingsMenu::slider(const char* name) const { return static_cast<engine::HSlider*>(find_child(name)); }

// Returns the presets together with the current size, smallest first. The result depends on
// current alone, so two calls with the same size give the same indices; filling the list and
// reading a choice from it both rely on this.
std::vector<engine::Vec2> SettingsMenu::window_size_options(engine::Vec2 current) {
    std::vector<engine::Vec2> options(WindowManager::WINDOW_SIZE_PRESETS.begin(), WindowManager::WINDOW_SIZE_PRESETS.end());
    // A window dragged to a size that is no preset still needs an item to be shown as selected; a
    // preset size is not added twice.
    if (std::find(options.begin(), options.end(), current) == options.end()) options.push_back(current);
    // Sorted by squared diagonal, which orders like the diagonal without a square root. For
    // instance 1000x700 gives 1490000 and comes before 1280x720 with 2156800.
    std::stable_sort(options.begin(), options.end(),
                     [](engine::Vec2 a, engine::Vec2 b) { return a.x * a.x + a.y * a.y < b.x * b.x + b.y * b.y; });
    return options;
}

void SettingsMenu::_ready() {
    build_scene();
    Services& s = services();
    // 1: the window's real state.
    if (WindowManager* wm = s.find<WindowManager>()) wm->update_prefs();
    // Bound after update_prefs, so the window mode and size read below are the refreshed ones.
    UserPreferences& p = prefs();
    // 2: the lists.
    engine::OptionButton* languages = dropdown("LanguageDropdown");
    // Items are added in the order of get_available_languages, which the selection handler reads
    // again to turn an index into a language code.
    languages->clear();
    for (const Settings::Language* l : settings().get_available_languages()) languages->add_item(l->name);
    languages->select(settings().get_current_language_index());
    engine::OptionButton* modes = dropdown("DamageNumberModeDropdown");
    // Drops the placeholder, so that item 0 is the first display mode and the indices match the
    // enum.
    modes->clear();
    for (const char* m : DISPLAY_MODES) modes->add_item(engine::tr(std::string("DAMAGE_NUMBER_DISPLAY_MODE_") + m));
    modes->select(int(p.damage_number_mode));
    build_window_size_list();
    // 3: every control from the preferences, nothing applied.
    slider("MasterVolumeSlider")->set_value_no_signal(p.master_audio_level);
    // The no-signal setters keep opening the menu from counting as a change.
    slider("MusicVolumeSlider")->set_value_no_signal(p.music_audio_level);
    slider("SFXVolumeSlider")->set_value_no_signal(p.sfx_audio_level);
    check_box("VSyncCheckbox")->set_pressed_no_signal(p.vsync);
    // The box knows two states: any window mode other than FULLSCREEN shows as unticked.
    check_box("FullScreenCheckbox")->set_pressed_no_signal(p.window_mode == WindowMode::FULLSCREEN);
    dropdown("MaxFPSDropdown")->select(settings().get_selected_max_fps_option());
    check_box("SystemCursorCheckbox")->set_pressed_no_signal(p.system_cursor);
    check_box("TimerCheckbox")->set_pressed_no_signal(p.speedrun_mode);
    check_box("CameraShakeCheckbox")->set_pressed_no_signal(p.camera_shake);
    check_box("CastBarCheckbox")->set_pressed_no_signal(p.always_show_cast_bar);
    check_box("MarkedEnemyCheckbox")->set_pressed_no_signal(p.show_marked_enemy_stats);
    check_box("AntialiasingCheckbox")->set_pressed_no_signal(p.antialiasing);
    check_box("ShadowsCheckbox")->set_pressed_no_signal(p.shadows);
    check_box("BloomCheckbox")->set_pressed_no_signal(p.bloom);
    // 4-7.
    connect_changes();
    // Called with false, so the mode comes from the preferences and not from the box. On web the
    // step is left out at opening, but the box still runs it when toggled; the size row it would
    // adjust is hidden there.
    if (!s.flags().web) run_window_mode_step(false);
    // No handler has run yet to match the preset list to the three boxes, so it is done once here.
    refresh_graphics_preset();
    apply_visibility();
}

void SettingsMenu::connect_changes() {
    // A second call would connect every handler twice, and each change would then be applied
    // twice.
    if (connected_) return;
    connected_ = true;
    // Wraps the common case: apply is copied into the connection and receives the box's new state.
    auto on_box = [this](const char* name, auto apply) {
        check_box(name)->toggled.connect([apply](bool on) { apply(on); }, this);
    };
    dropdown("LanguageDropdown")->item_selected.connect(
        [](int i) {
            std::vector<const Settings::Language*> langs = settings().get_available_languages();
            // The list of languages is fetched anew, so the index is checked against what is there
            // now.
            if (i < 0 || i >= int(langs.size())) return;
            prefs().language = langs[size_t(i)]->code;
            settings().apply_language();
        },
        this);
    dropdown("DamageNumberModeDropdown")->item_selected.connect(
        [](int i) {
            // The clamp keeps the cast within the three modes; an index of -1 becomes 0.
            prefs().damage_number_mode = DamageNumberMode(std::clamp(i, 0, 2));
            settings().apply_damage_number_mode();
        },
        this);
    // The pointer to member names the preference a slider writes, so one handler serves all three
    // volumes. All of them apply the levels together.
    auto on_volume = [this](const char* name, double UserPreferences::*field) {
        slider(name)->value_changed.connect(
            [field](double v) {
                prefs().*field = v;
                settings().apply_audio_levels();
            },
            this);
    };
    on_volume("MasterVolumeSlider", &UserPreferences::master_audio_level);
    on_volume("MusicVolumeSlider", &UserPreferences::music_audio_level);
    on_volume("SFXVolumeSlider", &UserPreferences::sfx_audio_level);
    on_box("VSyncCheckbox", [](bool on) { prefs().vsync = on; settings().apply_vsync(); });
    // The new state is ignored here because run_window_mode_step reads it from the box.
    on_box("FullScreenCheckbox", [this](bool) { run_window_mode_step(true); });
    dropdown("WindowSizeDropdown")->item_selected.connect(
        [this](int i) {
            // Worked out again from the preference, as when the list was built, so the index leads
            // to the size shown there. It is read before window_size is overwritten.
            std::vector<engine::Vec2> options = window_size_options(prefs().window_size);
            if (i < 0 || i >= int(options.size())) return;
            prefs().window_size = options[size_t(i)];
            settings().apply_window_size();
        },
        this);
    dropdown("MaxFPSDropdown")->item_selected.connect(
        [](int i) {
            // A negative index means nothing is selected and must not reach the array.
            if (i < 0 || i >= int(Settings::MAX_FPS_OPTIONS.size())) return;
            prefs().max_fps = Settings::MAX_FPS_OPTIONS[size_t(i)];
            settings().apply_max_fps();
        },
        this);
    on_box("SystemCursorCheckbox", [](bool on) { prefs().system_cursor = on; settings().apply_system_cursor(); });
    on_box("TimerCheckbox", [](bool on) { prefs().speedrun_mode = on; settings().apply_speedrun_mode(); });
    on_box("CameraShakeCheckbox", [](bool on) { prefs().camera_shake = on; settings().apply_camera_shake(); });
    on_box("CastBarCheckbox", [](bool on) { prefs().always_show_cast_bar = on; settings().apply_always_show_cast_bar(); });
    on_box("MarkedEnemyCheckbox",
           [](bool on) { prefs().show_marked_enemy_stats = on; settings().apply_show_marked_enemy_stats(); });
    on_box("AntialiasingCheckbox", [this](bool on) {
        prefs().antialiasing = on;
        settings().apply_antialiasing();
        // One box can complete or break a preset, so each of the three graphics boxes ends by
        // matching the list again.
        refresh_graphics_preset();
    });
    on_box("ShadowsCheckbox", [this](bool on) {
        prefs().shadows = on;
        settings().apply_shadows();
        refresh_graphics_preset();
    });
    on_box("BloomCheckbox", [this](bool on) {
        prefs().bloom = on;
        settings().apply_bloom();
        refresh_graphics_preset();
    });
    dropdown("GraphicsPresetDropdown")->item_selected.connect([this](int i) { on_graphics_preset_selected(i); }, this);
}

// Can be called repeatedly: at opening and again after the window has changed its size. Each call
// starts from an empty list.
void SettingsMenu::build_window_size_list() {
    engine::OptionButton* list = dropdown("WindowSizeDropdown");
    list->clear();
    const engine::Vec2 current = prefs().window_size;
    std::vector<engine::Vec2> options = window_size_options(current);
    for (size_t i = 0; i < options.size(); ++i) {
        list->add_item(std::to_string(int(options[i].x)) + "x" + std::to_string(int(options[i].y)));
        // window_size_options makes sure the current size is among the options, so a match is
        // found and selected.
        if (options[i] == current) list->select(int(i));
    }
}

// Applies the window mode and brings the size controls into line with it. from_toggle says whether
// the box or the stored preference decides the mode.
void SettingsMenu::run_window_mode_step(bool from_toggle) {
    UserPreferences& p = prefs();
    if (from_toggle) p.window_mode = check_box("FullScreenCheckbox")->is_pressed() ? WindowMode::FULLSCREEN : WindowMode::WINDOWED;
    // The size list is built again once the window has taken its new size.
    engine::Handle<SettingsMenu> self(this);
    // Connected before apply_window_mode below, so that a size change made during that call is not
    // missed. One-shot, because each run of this step makes its own connection.
    services().display().size_changed.connect(
        [self] {
            // The signal may come when the services are being taken down, so they are looked up
            // without assuming they exist.
            Services* s = Services::current();
            Timeout* timeout = s ? s->find<Timeout>() : nullptr;
            if (!timeout || !self) return;
            // The rebuild waits a little longer than the signal itself, and the menu may close
            // meanwhile; the handle is therefore tested again when the timer fires.
            timeout->seconds(WINDOW_SIZE_REBUILD_DELAY, true).connect([self] {
                if (SettingsMenu* m = self.get()) m->build_window_size_list();
            });
        },
        this, engine::CONNECT_ONE_SHOT);
    settings().apply_window_mode();
    const bool full = p.window_mode == WindowMode::FULLSCREEN;
    engine::OptionButton* sizes = dropdown("WindowSizeDropdown");
    // A window size has no meaning in full screen, so the list is disabled and taken out of focus
    // navigation, and the info text is shown instead.
    sizes->set_disabled(full);
    sizes->set_focus_mode(full ? FocusMode::NONE : FocusMode::ALL);
    static_cast<engine::Control*>(find_child("WindowSizeInfo"))->set_visible(full);
}

// Works backwards from the three preferences to the preset: LOW or HIGH if all three values match,
// otherwise the custom item. It changes the list and no preference.
void SettingsMenu::refresh_graphics_preset() {
    engine::OptionButton* list = dropdown("GraphicsPresetDropdown");
    const UserPreferences& p = prefs();
    for (Preset preset : {Preset::LOW, Preset::HIGH}) {
        const Settings::PresetValues v = Settings::GRAPHICS_PRESETS(preset);
        if (v.shadows == p.shadows && v.bloom == p.bloom && v.antialiasing == p.antialiasing) {
            // Index 2 is the custom item. It exists just while no preset matches; going from
            // custom to HIGH removes it and then selects HIGH.
            if (list->get_item_count() > 2) list->remove_item(2);
            list->select(int(preset));
            return;
        }
    }
    // The count test keeps a second custom item from being added when one custom mix follows
    // another.
    if (list->get_item_count() < 3) list->add_item(engine::tr("SETTINGS_GRAPHICS_SELECT_CUSTOM"));
    list->select(2);
}

void SettingsMenu::on_graphics_preset_selected(int index) {
    if (index != int(Preset::LOW) && index != int(Preset::HIGH)) return;  // the custom item changes nothing
    const Settings::PresetValues v = Settings::GRAPHICS_PRESETS(Preset(index));
    UserPreferences& p = prefs();
    // All three preferences are written before any box is touched. Setting a box runs
    // refresh_graphics_preset, which would otherwise see a half-changed mix and could add the
    // custom item for a moment.
    p.shadows = v.shadows;
    p.bloom = v.bloom;
    p.antialiasing = v.antialiasing;
    // Each box whose state changes runs its own handler, which applies it and refreshes the list.
    check_box("ShadowsCheckbox")->set_pressed(v.shadows);
    // A box already in the wanted state emits nothing, so its setting is not applied again.
    check_box("BloomCheckbox")->set_pressed(v.bloom);
    check_box("AntialiasingCheckbox")->set_pressed(v.antialiasing);
}

// Hides whole rows by container name, captions included. The hidden controls stay built and
// connected, so other methods can use them without asking for the platform. On web off mobile, for
// example, the window size and bloom rows go while VSync and full screen stay.
void SettingsMenu::apply_visibility() {
    Services& s = services();
    const bool mobile = s.flags().mobile;
    const bool web = s.flags().web;
    const Steamworks* steam = s.find<Steamworks>();
    auto show = [this](const char* name, bool visible) {
        if (auto* c = static_cast<engine::Control*>(find_child(name))) c->set_visible(visible);
    };
    show("VSyncContainer", !mobile);
    show("WindowModeContainer", !mobile);
    show("WindowSizeContainer", !mobile && !web);
    show("SystemCursorContainer", !mobile);
    // The pointer is tested first, since Steamworks may not be registered at all.
    show("SpeedrunContainer", steam && steam->is_available && !mobile);
    show("MarkedEnemyStatsContainer", !mobile);
    show("AntialiasingContainer", !mobile);
    show("BloomContainer", !web);
}

void SettingsMenu::_exit_tree() {
    // Writes the changes made here in one go, as the handlers above make no save call of their
    // own. Leaving the tree can also happen during shutdown, so both the services and the settings
    // are tested first.
    if (Services* s = Services::current())
        if (Settings* set = s->find<Settings>()) set->save();
}
