#pragma once
// The game's Display over the platform window (only the program entry sees
// SDL). Settings and the window manager reach the window through it, and the
// display preferences that the renderer has a switch for reach the renderer.

#include <SDL2/SDL.h>

#include <memory>
#include <string>

#include "engine/platform/window.h"
#include "engine/render/render_backend.h"
#include "utilities/display.h"

class WindowDisplay : public Display {
public:
    /// The renderer is held weakly: a preference applied after it is gone changes nothing.
    WindowDisplay(engine::Window& window, std::weak_ptr<engine::RenderBackend> renderer)
        : window_(window), renderer_(std::move(renderer)) {}

    bool is_fullscreen() const override {
        engine::WindowMode m = window_.mode();
        return m == engine::WindowMode::FULLSCREEN || m == engine::WindowMode::EXCLUSIVE_FULLSCREEN;
    }
    bool is_maximized() const override { return window_.mode() == engine::WindowMode::MAXIMIZED; }
    void set_fullscreen() override { window_.set_mode(engine::WindowMode::FULLSCREEN); }
    void set_windowed() override { window_.set_mode(engine::WindowMode::WINDOWED); }
    engine::Vec2 get_size() const override {
        engine::Vec2i s = window_.size();
        return {static_cast<float>(s.x), static_cast<float>(s.y)};
    }
    void set_size(engine::Vec2 s) override { window_.set_size({static_cast<int>(s.x), static_cast<int>(s.y)}); }
    void center_on_screen() override { window_.center(); }
    void set_vsync(bool adaptive) override { window_.set_vsync(adaptive); }
    std::optional<double> get_refresh_rate() const override {
        float r = window_.refresh_rate();
        if (r > 0.0f) return r;
        return std::nullopt;
    }
    void set_max_fps(int fps) override { window_.set_max_fps(fps); }
    // The main loop hands the smoothing wish to the scene drawer each frame.
    void set_physics_interpolation(bool enabled) override { physics_interpolation = enabled; }
    void set_msaa_2d(int samples) override {
        msaa_2d = samples;
        change_renderer([&](engine::RenderSettings& s) { s.msaa = samples > 0; });
    }
    void set_glow(bool enabled) override {
        glow = enabled;
        change_renderer([&](engine::RenderSettings& s) { s.bloom = enabled; });
    }
    /// The shadows preference: lights stop casting occluder shadows when it is off.
    void set_shadows(bool enabled) {
        change_renderer([&](engine::RenderSettings& s) { s.shadows = enabled; });
    }
    std::string get_locale() const override {
        std::string out = "en";
        if (SDL_Locale* locales = SDL_GetPreferredLocales()) {
            if (locales[0].language) {
                out = locales[0].language;
                if (locales[0].country) out += std::string("_") + locales[0].country;
            }
            SDL_free(locales);
        }
        return out;
    }

    void set_system_pointer_visible(bool visible) override { window_.set_pointer_visible(visible); }
    bool is_system_pointer_visible() const override { return window_.is_pointer_visible(); }

    bool physics_interpolation = false;
    int msaa_2d = 0;
    bool glow = false;

private:
    template <class F>
    void change_renderer(F&& change) {
        if (auto r = renderer_.lock()) {
            engine::RenderSettings s = r->settings();
            change(s);
            r->set_settings(s);
        }
    }

    engine::Window& window_;
    std::weak_ptr<engine::RenderBackend> renderer_;
};
