/*
 * Builds the title screen in code, then shapes it to the build and the stored preferences.
 * build_scene creates every control and connects it; _ready finds them again by node name to hide
 * what the build does not offer and to fill in the texts. The buttons mostly hand over to the
 * Router or the Modal, which are looked up at each press and may be absent. The longest path is
 * import_web_save, a coroutine that waits on the signals of two dialogs before it writes slot 0
 * and moves on.
 */
#include "ui/shell/main_menu.h"

#include "engine/text/translation.h"
#include "ui/project_colors.h"
#include "ui/shell/confirm_new_game_panel.h"
#include "ui/shell/import_export_web_save_panel.h"
#include "ui/shell/shell_layout.h"
#include "ui/shell/web_export_save.h"
#include "utilities/analytics_service.h"
#include "utilities/build.h"
#include "utilities/console.h"
#include "utilities/modal.h"
#include "utilities/router.h"
#include "utilities/save_system/save_system.h"
#include "utilities/services.h"
#include "utilities/settings.h"
#include "utilities/string_utils.h"

ENGINE_REGISTER_CLASS(MainMenu)

using Route = RouterService::Route;
using ModalType = ModalService::ModalType;

MainMenu::MainMenu() : engine::Control("MainMenu") {
    set_anchors_and_offsets_preset(LayoutPreset::FULL_RECT);
    // IGNORE keeps the full-screen root from catching the mouse where it has nothing to show; the
    // buttons inside still take their own clicks.
    set_mouse_filter(MouseFilter::IGNORE);
}

void MainMenu::build_scene() {
    if (get_child_count() > 0) return;
    engine::CenterContainer* center = ShellLayout::centered_screen(*this);
    engine::BoxContainer* buttons = ShellLayout::column(*center, "Buttons", 26);
    engine::Label* title = ShellLayout::label(*buttons, "TitleLabel", "COREHOLD", 150);
    title->add_theme_color_override("font_color", ProjectColors::HIGHLIGHTED_FOREGROUND);
    ShellLayout::keyed_label(*buttons, "DemoLabel", "MAIN_MENU_DEMO");
    ShellLayout::keyed_button(*buttons, "PlayButton", "MAIN_MENU_PLAY")->pressed.connect([this] { on_play_pressed(); }, this);
    ShellLayout::keyed_button(*buttons, "SettingsButton", "SETTINGS")
        ->pressed.connect([this] { on_settings_pressed(); }, this);
    ShellLayout::keyed_button(*buttons, "CreditsButton", "MAIN_MENU_CREDITS")
        ->pressed.connect([this] { on_credits_pressed(); }, this);
    ShellLayout::keyed_button(*buttons, "ImportWebSaveButton", "MAIN_MENU_IMPORT_WEB_SAVE")
        ->pressed.connect([this] { engine::detach(import_web_save()); }, this);
    ShellLayout::keyed_button(*buttons, "ExportWebSaveButton", "MAIN_MENU_EXPORT_WEB_SAVE")
        ->pressed.connect([this] { on_export_pressed(); }, this);
    ShellLayout::keyed_button(*buttons, "ExitButton", "QUIT")->pressed.connect([this] { on_exit_pressed(); }, this);

    engine::BoxContainer* analytics = ShellLayout::row(*buttons, "AnalyticsContainer", 20);
    auto* box = analytics->make_child<engine::CheckBox>();
    box->set_name("AnalyticsOptInCheckbox");
    box->add_theme_constant_override("check_size", ShellLayout::CHECK_SIZE);
    // Connected while the scene is built, so the handler is already live when _ready sets the
    // box's first state.
    box->toggled.connect([this](bool on) { on_analytics_toggled(on); }, this);
    auto* text = analytics->make_child<engine::RichTextLabel>();
    text->set_name("AnalyticsOptInLabel");
    text->set_custom_minimum_size({1000, 0});
    text->add_theme_font_size_override("normal_font_size", ShellLayout::SMALL_SIZE);

    engine::Label* version = ShellLayout::label(*this, "VersionLabel", "", ShellLayout::SMALL_SIZE);
    version->set_anchors_and_offsets_preset(LayoutPreset::BOTTOM_RIGHT, 24);
    // The label is still empty here and gets its text in _ready. Growing towards BEGIN on both
    // axes makes that text extend left and up from the bottom-right corner, not off the screen.
    version->set_h_grow_direction(GrowDirection::BEGIN);
    version->set_v_grow_direction(GrowDirection::BEGIN);
    version->add_theme_color_override("font_color", ProjectColors::SUBTLE_FOREGROUND_2);
}

void MainMenu::_ready() {
    build_scene();
    Services& s = services();
    const Build& build = s.build();
    // Finds a control by its node name; a name that does not match build_scene is passed over
    // silently.
    auto show = [this](const char* name, bool visible) {
        if (auto* c = static_cast<engine::Control*>(find_child(name))) c->set_visible(visible);
    };
    // For example, a desktop demo shows the demo label, the exit button and the analytics row but
    // neither save button. A released web build off mobile shows the export button, with no exit
    // and no import.
    show("DemoLabel", build.is_demo);
    show("ExitButton", !build.is_mobile && !build.is_web);
    show("AnalyticsContainer", !build.is_mobile);
    show("ImportWebSaveButton", !build.is_demo && !build.is_web && !build.is_mobile);
    show("ExportWebSaveButton", build.is_web && !build.is_mobile && build.has_released);

    auto* box = static_cast<engine::CheckBox*>(find_child("AnalyticsOptInCheckbox"));
    Settings& settings = s.settings();
    // Shows the stored choice without emitting toggled, since on_analytics_toggled would save the
    // settings each time the menu opens.
    box->set_pressed_no_signal(settings.user_prefs->enable_analytics);
    set_analytics_label(false);
    if (build.is_playtest) {
        // Playtests always send: the box is ticked (which saves the preference) and locked.
        box->set_pressed(true);
        box->set_disabled(true);
        set_analytics_label(true);
    }
    // The label holds finished text, not a translation key, so a language change has to set it
    // again.
    settings.language_changed.connect([this](const std::string&) { set_analytics_label(false); }, this);

    if (SaveSystem* save = s.find<SaveSystem>(); save && save->is_converted_save_from_demo())
        if (auto* modal = s.find<Modal>()) modal->open_panel(ModalType::CONVERT_DEMO_SAVE_TO_FULL_GAME);

    if (auto* version = static_cast<engine::Label*>(find_child("VersionLabel"))) version->set_text(build.readable_version);
}

// Builds the opt-in text anew on each call, so the note is added to a fresh translation and cannot
// pile up.
void MainMenu::set_analytics_label(bool with_playtest_note) {
    auto* label = static_cast<engine::RichTextLabel*>(find_child("AnalyticsOptInLabel"));
    if (!label) return;
    std::string text = StringUtils::format_bbcode(engine::tr("ANALYTICS_OPT_IN"));
    if (with_playtest_note) {
        // Nine characters hold up to eight hex digits and the terminating zero, which the string
        // concatenation below relies on.
        char html[9] = {};
        ProjectColors::FAIL_FOREGROUND.to_html(html, false);
        text += std::string("\n\n[b][color=#") + html + "]You can't opt out of analytics in playtest builds.[/color][/b]";
    }
    label->set_text(text);
}

void MainMenu::on_analytics_toggled(bool on) {
    Settings& settings = services().settings();
    settings.user_prefs->enable_analytics = on;
    // Saved at once, so the choice does not depend on the settings menu being opened and left.
    settings.save();
}

void MainMenu::on_play_pressed() {
    Services& s = services();
    SaveSystem* save = s.find<SaveSystem>();
    Router* router = s.find<Router>();
    if (!router) return;
    // Any existing save sends the player to the picker, which then sets the slot. The path below
    // sets no slot itself, so its save goes to the one the SaveSystem currently holds.
    if (save && save->has_any_save_file()) {
        router->navigate_to_route(Route::SAVE_SLOT_PICKER);
        return;
    }
    router->navigate_to_route(Route::INTRO, {}, {{"screen_transition_color", ProjectColors::DARK_BACKGROUND}});
    // The new save holds the starting state, so the next Play leads to the slots.
    if (save) save->save_game();
}

void MainMenu::on_settings_pressed() {
    if (auto* modal = services().find<Modal>()) modal->open_panel(ModalType::SETTINGS_MENU);
}

void MainMenu::on_credits_pressed() {
    // next_route tells the credits where to lead afterwards; the enum is passed as an int64
    // because route props are variants.
    if (auto* router = services().find<Router>())
        router->navigate_to_route(Route::CREDITS, {{"next_route", std::int64_t(Route::MAIN_MENU)}},
                                  {{"screen_transition_color", ProjectColors::DARK_BACKGROUND}});
}

void MainMenu::on_exit_pressed() {
    if (auto* router = services().find<Router>()) router->quit_game();
}

void MainMenu::on_export_pressed() { WebExportSave::open_web_modal(); }

// Runs as a chain of waits: the import panel's signal, then, if slot 0 is taken, the answer of the
// confirmation. Each early co_return ends the import before anything is written.
engine::Task<> MainMenu::import_web_save() {
    Services& s = services();
    Modal* modal = s.find<Modal>();
    SaveSystem* save = s.find<SaveSystem>();
    if (!modal || !save) co_return;
    engine::Handle<engine::Control> opened =
        modal->open_panel(ModalType::IMPORT_EXPORT_WEB_SAVE, {{"type", std::int64_t(ImportExportWebSavePanel::Type::IMPORT)}});
    // open_panel gives a general Control, so the cast checks that the panel is the one whose
    // import_save signal is awaited next.
    auto* panel = engine::object_cast<ImportExportWebSavePanel>(opened.get());
    if (!panel) co_return;
    WebSaveImport imported = co_await panel->import_save;
    modal->close(false);
    // The slot is chosen before the question below, because is_new_save_file takes no index and so
    // asks about the current slot. Slot 0 stays selected even if the player then declines.
    save->set_save_slot(0);
    if (!save->is_new_save_file()) {
        engine::Handle<engine::Control> confirm_handle = modal->open_panel(ModalType::CONFIRM_NEW_GAME);
        auto* confirm = engine::object_cast<ConfirmNewGamePanel>(confirm_handle.get());
        if (!confirm) co_return;
        ConfirmNewGamePanel::ConfirmationType answer = co_await confirm->confirmation_type_selected;
        modal->close();  // the panel's own close is already running: this changes nothing
        // Any answer but CONFIRM leaves the save in slot 0 as it was.
        if (answer != ConfirmNewGamePanel::ConfirmationType::CONFIRM) co_return;
    }
    // A failed import stops here, so neither the navigation nor the events below happen for it.
    if (!save->import_web_save(imported)) co_return;
    if (Router* router = s.find<Router>()) router->navigate_to_route(Route::UPGRADE_TREE);
    if (auto* analytics = s.find<AnalyticsService>()) {
        analytics->track_event("Import Web Save", {{"import_completed_levels", imported.completed_levels}});
        // The same event the slot picker sends for a chosen slot, so an imported game is counted
        // as a start too.
        analytics->track_event("Game Start", {});
    }
    if (Console* console = s.find<Console>()) console->breadcrumb("Game Start", {});
}
