#pragma once
// SettingsMenu: the one settings panel. Each control edits one preference
// and applies it at once through Settings; the graphics preset list follows
// the three graphics boxes. Opening applies nothing but the window mode; the
// preferences file is written when the panel leaves the screen.

#include <vector>

#include "engine/widgets/check_box.h"
#include "engine/widgets/margin_container.h"
#include "engine/widgets/h_slider.h"
#include "engine/widgets/option_button.h"

class SettingsMenu : public engine::MarginContainer {
    ENGINE_CLASS(SettingsMenu, engine::MarginContainer)

public:
    using Scene = engine::PackedScene<SettingsMenu>;
    static constexpr double WINDOW_SIZE_REBUILD_DELAY = 0.25;

    SettingsMenu();
    void build_scene() override;

    /// The window sizes offered: the presets plus `current` when it is none of them, smallest first.
    static std::vector<engine::Vec2> window_size_options(engine::Vec2 current);
    /// Selects the matching preset, or adds and selects the custom item.
    void refresh_graphics_preset();
    /// The full-screen box changed (or the panel opened): apply the mode, rebuild the size list.
    void run_window_mode_step(bool from_toggle);
    void build_window_size_list();
    void on_graphics_preset_selected(int index);

    engine::CheckBox* check_box(const char* name) const;
    engine::OptionButton* dropdown(const char* name) const;
    engine::HSlider* slider(const char* name) const;

protected:
    void _ready() override;
    void _exit_tree() override;
    void _translation_changed() override;

private:
    void connect_changes();
    void apply_visibility();
    void on_graphics_box_toggled();
    bool connected_ = false;
};
