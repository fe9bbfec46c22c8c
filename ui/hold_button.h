#pragma once
// HoldButton: a ProjectButton for actions that must be held to confirm
// (erasing a save slot, a new game, a respec). While held, a progress spring
// fills its bar: a quarter at once, the rest over `hold_time_to_trigger`.
// The hold completes when the spring reaches 0.99, a little after that time,
// and fires hold_pressed once per press.

#include "engine/widgets/progress_bar.h"
#include "ui/project_button.h"

class HoldButton : public ProjectButton {
    ENGINE_CLASS_WITH_PROPERTIES(HoldButton, ProjectButton)

public:
    using Scene = engine::PackedScene<HoldButton>;
    static constexpr double COMPLETE_AT = 0.99;
    static constexpr double COMPLETE_PITCH = 1.15;

    HoldButton();
    explicit HoldButton(std::string text);
    /// The ProjectButton children plus the ProgressBar.
    void build_scene() override;

    /// Seconds of holding until the bar is full.
    double hold_time_to_trigger = 1.0;
    bool is_held = false;
    double held_time = 0.0;

    Spring* progress_spring() const { return progress_spring_.get(); }
    engine::ProgressBar* get_progress_bar() const { return progress_bar_.get(); }

    engine::Signal<> hold_pressed;
    /// Each step while held, and once with 0 on an early release.
    engine::Signal<double> held_time_progress;

protected:
    void _ready() override;
    void _physics_process(double delta) override;
    void on_button_down() override;

private:
    void on_hold_released();
    void complete_hold();

    engine::Handle<engine::ProgressBar> progress_bar_;
    engine::Handle<Spring> progress_spring_;
};
