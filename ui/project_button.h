#pragma once
// ProjectButton: the game's text and icon button. Every button feels the
// same: a highlight that springs in on hover, a squash on press and a spring
// back on release, a click sound, a keyboard shortcut with the same
// feedback, an optional long press, a wider hit area on touch builds and a
// half-transparent look while disabled.
//
// Press mode acts (sound and dip) on the press; release mode acts on a
// release over the button, and then emits short_pressed unless a long press
// fired first. long_pressed is only armed while something listens to it.

#include <functional>

#include "effects/spring.h"
#include "engine/core/object.h"
#include "engine/core/task.h"
#include "engine/widgets/button.h"
#include "engine/widgets/margin_container.h"
#include "engine/widgets/panel.h"

class ProjectButton : public engine::Button {
    ENGINE_CLASS_WITH_PROPERTIES(ProjectButton, engine::Button)

public:
    using Scene = engine::PackedScene<ProjectButton>;

    static constexpr double LONG_PRESS_TIME = 0.5;
    static constexpr bool SHOW_HITSLOP_AREA = false;
    static constexpr int VIBRATION_MSEC = 25;

    /// Vibrates the handheld device (milliseconds, strength 0..1); the platform installs it.
    static std::function<void(int, float)>& vibrate_handheld();

    ProjectButton();
    explicit ProjectButton(std::string text);

    /// Makes Background, HoverBackground, ToggleBackground and HitSlopContainer
    /// (holding HitSlopVisualArea).
    void build_scene() override;

    // --- settings ------------------------------------------------------------------
    bool transparent_background = true;
    int hitslop_top = 0;
    int hitslop_bottom = 0;
    int hitslop_left = 0;
    int hitslop_right = 0;

    // --- state ---------------------------------------------------------------------
    /// The input action of the shortcut, empty for none.
    std::string action_event;
    bool did_trigger_long_press = false;
    /// Raised on every press and release; a pending long press checks it.
    int button_down_up_nonce = 0;

    // --- operations ----------------------------------------------------------------
    /// Disables the button; with `update_style` it also shows the disabled look.
    void disable(bool update_style = true);
    /// Enables the button and shows it at full opacity.
    void enable();
    /// Opacity 0.5 while disabled, else 1.
    void update_disabled_style();
    /// Takes the shortcut's action as `action_event`.
    void setup_action_event();
    /// Shows HitSlopContainer, widened by the hitslop margins, when has_hitslop().
    void update_hitslop();
    /// Touch builds with any hitslop margin above 0.
    bool has_hitslop() const;

    Spring* background_opacity_spring() const { return background_opacity_spring_.get(); }
    Spring* scale_spring() const { return scale_spring_.get(); }
    engine::Panel* get_background() const { return background_.get(); }
    engine::Panel* get_hover_background() const { return hover_background_.get(); }
    engine::Panel* get_toggle_background() const { return toggle_background_.get(); }
    engine::MarginContainer* get_hitslop_container() const { return hitslop_container_.get(); }

    /// Whether a point in local coordinates hits the button (the widened area with hitslop).
    bool _has_point(engine::Vec2 local) const override;

    engine::Signal<> short_pressed;
    engine::Signal<> long_pressed;

protected:
    void _enter_tree() override;
    void _ready() override;
    void _exit_tree() override;

    /// The press and release handlers; HoldButton replaces the press.
    virtual void on_button_down();
    virtual void on_button_up();
    void on_mouse_entered();
    void on_mouse_exited();
    void on_toggled(bool on);
    void on_pressed();

    /// Plays the click sound at the button at 0 dB.
    void play_click(double pitch = 1.0);
    /// Scale and rotation turn about the centre.
    void center_pivot();
    bool is_touch_build() const;
    /// Whether this button keeps processing while the game is paused.
    bool runs_while_paused() const;

private:
    void set_up();
    void on_input_received(const engine::InputEvent& event);
    engine::Task<> long_press_after(int nonce);

    engine::Handle<engine::Panel> background_;
    engine::Handle<engine::Panel> hover_background_;
    engine::Handle<engine::Panel> toggle_background_;
    engine::Handle<engine::MarginContainer> hitslop_container_;
    engine::Handle<engine::Panel> hitslop_visual_area_;
    engine::Handle<Spring> background_opacity_spring_;
    engine::Handle<Spring> scale_spring_;
    engine::Connection input_connection_;
    bool set_up_ = false;
};
