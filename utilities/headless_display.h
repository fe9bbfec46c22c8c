#pragma once
// A Display without a window: it keeps what it is told, so tests (and
// headless runs) can check what the services asked of the window.

#include <vector>

#include "utilities/display.h"

class HeadlessDisplay : public Display {
public:
    bool is_fullscreen() const override { return fullscreen; }
    bool is_maximized() const override { return maximized; }
    void set_fullscreen() override;
    void set_windowed() override;
    engine::Vec2 get_size() const override { return size; }
    void set_size(engine::Vec2 s) override;
    void center_on_screen() override { ++center_calls; }
    void set_vsync(bool adaptive) override { vsync = adaptive; }
    std::optional<double> get_refresh_rate() const override { return refresh_rate; }
    void set_max_fps(int fps) override { max_fps = fps; }
    void set_physics_interpolation(bool enabled) override { physics_interpolation = enabled; }
    void set_msaa_2d(int samples) override { msaa_2d = samples; }
    void set_glow(bool enabled) override { glow = enabled; }
    std::string get_locale() const override { return locale; }
    bool is_android() const override { return android; }
    void set_system_pointer_visible(bool visible) override;
    bool is_system_pointer_visible() const override { return system_pointer_visible; }

    /// Changes the size as the user would, announcing it.
    void resize_by_user(engine::Vec2 s);

    bool fullscreen = false;
    bool maximized = false;
    engine::Vec2 size{960, 540};
    int center_calls = 0;
    int set_size_calls = 0;
    bool vsync = true;
    std::optional<double> refresh_rate = 60.0;
    int max_fps = 0;
    bool physics_interpolation = false;
    int msaa_2d = 0;
    bool glow = false;
    std::string locale = "en_US";
    bool android = false;
    bool system_pointer_visible = true;
    /// Every call of set_system_pointer_visible, in order.
    std::vector<bool> system_pointer_calls;
};
