#pragma once
// WindowManager: the game window. Holds the window sizes the settings menu
// offers, centres the window at start in desktop release builds, records a
// full-screen window's size in the preferences once resizing settles, and
// says whether the layout is portrait (mobile builds).

#include <array>

#include "engine/core/task.h"
#include "engine/math/vec2.h"
#include "engine/scene/node.h"

class Services;

class WindowManager : public engine::Node {
    ENGINE_CLASS(WindowManager, engine::Node)

public:
    static constexpr std::array<engine::Vec2, 15> WINDOW_SIZE_PRESETS = {{
        {640, 360}, {640, 400}, {960, 540}, {1280, 720}, {1280, 800}, {1366, 768}, {1600, 900}, {1920, 1080},
        {2048, 1152}, {2560, 1440}, {2560, 1600}, {3200, 1800}, {3840, 2160}, {5120, 2880}, {7680, 4320},
    }};
    /// 1.5 times 393 x 759, fractions dropped.
    static constexpr engine::Vec2 REFERENCE_MOBILE_WINDOW_SIZE{589, 1138};
    /// Seconds a size must hold before it is recorded.
    static constexpr double RESIZE_SETTLE_SECONDS = 0.25;
    static constexpr const char* TOGGLE_MOBILE_WINDOW_ACTION = "TOGGLE_MOBILE_WINDOW";

    explicit WindowManager(Services& services);
    void ready_step();

    /// Counts size changes; a newer change makes an older wait stale.
    int resize_nonce = 0;

    /// True exactly in mobile builds.
    bool is_portrait() const;
    /// Copies the window's mode and size into the preferences without saving.
    void update_prefs();
    /// Width over height.
    double get_aspect_ratio() const;
    /// When the game closes: a windowed window's size becomes `window_size` and
    /// the preferences are saved, so the next start opens at that size. Full
    /// screen and maximized windows change nothing. True when it saved.
    bool remember_windowed_size();

protected:
    void _unhandled_input(const engine::InputEvent& event) override;

private:
    engine::Task<> on_size_changed();
    engine::Task<> toggle_mobile_window();

    Services& services_;
};
