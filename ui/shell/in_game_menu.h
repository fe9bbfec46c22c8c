#pragma once
// InGameMenu: the dialog the menu buttons of a level and of the upgrade tree
// open. Tab 0 is the menu (continue, settings, end the run, main menu, quit);
// tab 1 the settings panel. It neither pauses nor unpauses the game. Handheld
// development builds also offer the developer console here.

#include "engine/core/task.h"
#include "engine/widgets/margin_container.h"

class InGameMenu : public engine::MarginContainer {
    ENGINE_CLASS(InGameMenu, engine::MarginContainer)

public:
    using Scene = engine::PackedScene<InGameMenu>;
    InGameMenu();
    void build_scene() override;

    bool ending_run = false;
    /// Shows tab 0 (the menu) or 1 (the settings).
    void show_tab(int tab);
    int current_tab() const;

    void on_continue_pressed();
    void on_main_menu_pressed();
    void on_exit_pressed();
    /// Opens or closes the developer console, then closes the dialog.
    void on_debug_console_pressed();
    /// Closes the dialog, then ends the running level as a defeat at once (once per opening).
    engine::Task<> end_run();

protected:
    void _ready() override;
};
