/*
 * Runs the in-level menu dialog: two tabs in one holder, with buttons that navigate, quit, open
 * the console or end the run. build_scene makes both tabs, _ready hides the buttons that don't fit
 * the platform or the route, and show_tab swaps the tabs and resizes the holder. Ending a run is
 * split in two: end_run asks the modal to close, and a separate task owned by the modal fails the
 * level once the close is done.
 */
#include "ui/shell/in_game_menu.h"

#include "effects/audio.h"
#include "engine/core/log.h"
#include "engine/text/translation.h"
#include "gameplay/level/level.h"
#include "ui/shell/settings_menu.h"
#include "ui/shell/shell_layout.h"
#include "utilities/console_commands/console_commands.h"
#include "utilities/dev_console.h"
#include "utilities/modal.h"
#include "utilities/router.h"
#include "utilities/services.h"

ENGINE_REGISTER_CLASS(InGameMenu)

InGameMenu::InGameMenu() { set_name("InGameMenu"); }

namespace {
// Owned by the dialog host, not by the menu, which is freed by the close it waits for.
engine::Task<> fail_level_after_close(engine::TaskOwner, Modal* modal) {
    co_await modal->closed;
    // The level is looked up after the wait rather than before it, so one that has gone in the
    // meantime is not touched. With no active level only the sound plays.
    if (Level* level = Level::get_active_level()) level->level_failed(true);
    if (Audio* audio = services().find<Audio>()) audio->play_fx(Audio::sfx::LOSE, {.volume_db = -5.0});
}
}  // namespace

void InGameMenu::build_scene() {
    // _ready calls this too; the check keeps a menu that is already built from getting its tabs
    // twice.
    if (get_child_count() > 0) return;
    engine::BoxContainer* column = ShellLayout::dialog_column(*this, "Panel", {1000, 0});
    ShellLayout::keyed_label(*column, "TitleLabel", "IN_GAME_MENU_TITLE", ShellLayout::TITLE_SIZE);
    auto* tabs = column->make_child<engine::Control>("Tabs");
    engine::BoxContainer* menu = ShellLayout::column(*tabs, "MenuTab", 24);
    ShellLayout::keyed_button(*menu, "ContinueButton", "CONTINUE")->pressed.connect([this] { on_continue_pressed(); }, this);
    ShellLayout::keyed_button(*menu, "SettingsButton", "SETTINGS")->pressed.connect([this] { show_tab(1); }, this);
    // end_run is a task, so the handler detaches it and returns at once.
    ShellLayout::keyed_button(*menu, "EndRunButton", "IN_GAME_MENU_END_RUN")
        ->pressed.connect([this] { engine::detach(end_run()); }, this);
    ShellLayout::keyed_button(*menu, "MainMenuButton", "IN_GAME_MENU_MAIN_MENU")
        ->pressed.connect([this] { on_main_menu_pressed(); }, this);
    ShellLayout::keyed_button(*menu, "DebugConsoleButton", "IN_GAME_MENU_CONSOLE")
        ->pressed.connect([this] { on_debug_console_pressed(); }, this);
    ShellLayout::keyed_button(*menu, "ExitButton", "QUIT")->pressed.connect([this] { on_exit_pressed(); }, this);
    engine::BoxContainer* settings = ShellLayout::column(*tabs, "SettingsTab", 24);
    // The settings panel is created along with the menu and merely stays hidden until its tab is
    // opened.
    settings->add_child(SettingsMenu::Scene::instantiate());
    ShellLayout::keyed_button(*settings, "SettingsBackButton", "BACK")->pressed.connect([this] { show_tab(0); }, this);
    settings->hide();
    // Both tabs fill the holder, and the buttons stand centred in them.
    for (engine::BoxContainer* tab : {menu, settings}) {
        tab->set_anchors_and_offsets_preset(LayoutPreset::FULL_RECT);
        // Just the direct children that are buttons are centred. The cast gives null for the
        // settings panel, which keeps its own size flags.
        for (int i = 0; i < tab->get_child_count(); ++i)
            if (auto* button = engine::object_cast<ProjectButton>(tab->get_child(i)))
                button->set_h_size_flags(SIZE_SHRINK_CENTER);
    }
}

void InGameMenu::_ready() {
    build_scene();
    Services& s = services();
    const Router* router = s.find<Router>();
    auto show = [this](const char* name, bool visible) {
        if (auto* c = static_cast<engine::Control*>(find_child(name))) c->set_visible(visible);
    };
    // Ending a run makes sense only while a level is being played. From another route, or with no
    // router, the button is hidden.
    show("EndRunButton", router && router->active_route() == RouterService::Route::LEVEL_PLAYER);
    show("ExitButton", !s.flags().mobile);
    // Handhelds have no F1 key: there the menu offers the developer console.
    show("DebugConsoleButton", !s.flags().release && s.flags().mobile);
    // The tab holder takes the size of the open tab.
    auto* tabs = static_cast<engine::Control*>(find_child("Tabs"));
    // Measured after the buttons above were shown or hidden, so the holder fits the ones that
    // remain.
    tabs->set_custom_minimum_size(static_cast<engine::Control*>(find_child("MenuTab"))->get_combined_minimum_size());
}

void InGameMenu::show_tab(int tab) {
    auto* menu = static_cast<engine::Control*>(find_child("MenuTab"));
    auto* settings = static_cast<engine::Control*>(find_child("SettingsTab"));
    // The tab must be 0 or 1; any other number would hide both.
    menu->set_visible(tab == 0);
    settings->set_visible(tab == 1);
    auto* tabs = static_cast<engine::Control*>(find_child("Tabs"));
    // The two tabs differ in size, so the holder's minimum has to follow each switch.
    tabs->set_custom_minimum_size((tab == 0 ? menu : settings)->get_combined_minimum_size());
}

int InGameMenu::current_tab() const {
    auto* settings = static_cast<engine::Control*>(find_child("SettingsTab"));
    // The open tab is not stored but read from the visibility that show_tab sets; a menu without a
    // settings tab counts as tab 0.
    return settings && settings->is_visible() ? 1 : 0;
}

void InGameMenu::on_continue_pressed() {
    if (auto* modal = services().find<ModalService>()) modal->close();
}

void InGameMenu::on_main_menu_pressed() {
    Services& s = services();
    if (auto* router = s.find<Router>()) router->navigate_to_route(RouterService::Route::MAIN_MENU);
    // The close comes last because it frees this menu; nothing of it may be used afterwards.
    if (auto* modal = s.find<ModalService>()) modal->close();
}

void InGameMenu::on_debug_console_pressed() {
    // The dialog closes below whether or not a console was found.
    if (DevConsole* console = ConsoleCommands::console())
        console->toggle();
    else
        engine::log_warning("InGameMenu: no developer console in this build");
    if (auto* modal = services().find<ModalService>()) modal->close();
}

void InGameMenu::on_exit_pressed() {
    if (auto* router = services().find<Router>()) router->quit_game();
}

engine::Task<> InGameMenu::end_run() {
    // A second press while the dialog is still closing would otherwise start a second waiting task
    // and fail the level twice.
    if (ending_run) co_return;
    ending_run = true;
    // The wait belongs to the modal, not to this panel, which goes with the close.
    Modal* modal = services().find<Modal>();
    if (!modal) co_return;
    // The wait is set up before the close is asked for, since a closed signal sent earlier would
    // go unheard.
    engine::detach(fail_level_after_close(engine::TaskOwner{modal}, modal));
    modal->close();
}
