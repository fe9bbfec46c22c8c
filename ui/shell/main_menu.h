#pragma once
// MainMenu: the first screen. Play leads to the save slots (or, on a first
// start, to the intro with a fresh save in slot 0); it opens the settings
// dialog and the credits, quits, holds the analytics opt-in, and moves a web
// save into slot 0 (desktop) or shows the current save's export string (web).

#include "engine/core/task.h"
#include "engine/widgets/check_box.h"
#include "engine/widgets/label.h"
#include "engine/widgets/rich_text_label.h"
#include "ui/project_button.h"

class MainMenu : public engine::Control {
    ENGINE_CLASS(MainMenu, engine::Control)

public:
    using Scene = engine::PackedScene<MainMenu>;
    MainMenu();
    void build_scene() override;

    void on_play_pressed();
    void on_settings_pressed();
    void on_credits_pressed();
    void on_exit_pressed();
    void on_export_pressed();
    /// The web save import: the import dialog, the confirmation over a save in slot 0, the write.
    engine::Task<> import_web_save();

protected:
    void _ready() override;

private:
    void set_analytics_label(bool with_playtest_note);
    void on_analytics_toggled(bool on);
};
