#pragma once
// The game window and display as the game's services see them. The platform
// layer implements it over the real window; HeadlessDisplay stands in for
// tests and headless runs. Game code never talks to SDL or GL directly.

#include <optional>
#include <string>

#include "engine/core/signal.h"
#include "engine/math/vec2.h"

class Display {
public:
    virtual ~Display() = default;

    // --- window ---------------------------------------------------------------
    virtual bool is_fullscreen() const = 0;  ///< exclusive or not
    virtual bool is_maximized() const = 0;
    virtual void set_fullscreen() = 0;
    virtual void set_windowed() = 0;
    /// Window size in pixels.
    virtual engine::Vec2 get_size() const = 0;
    virtual void set_size(engine::Vec2 size) = 0;
    virtual void center_on_screen() = 0;

    // --- presentation -----------------------------------------------------------
    /// Adaptive vertical sync when on, none when off.
    virtual void set_vsync(bool adaptive) = 0;
    /// Refresh rate of the window's screen in Hz, nothing when it reports none.
    virtual std::optional<double> get_refresh_rate() const = 0;
    /// Frames per second cap; 0 means no cap.
    virtual void set_max_fps(int fps) = 0;
    /// Draw objects between physics steps (smooth motion above 60 fps).
    virtual void set_physics_interpolation(bool enabled) = 0;
    /// 2D multisampling: 0 (off) or 2.
    virtual void set_msaa_2d(int samples) = 0;
    /// Glow of the world environment (the bloom preference).
    virtual void set_glow(bool enabled) = 0;

    // --- system -------------------------------------------------------------------
    /// The system locale such as "pt_BR" or "de_DE".
    virtual std::string get_locale() const = 0;
    virtual bool is_android() const { return false; }

    // --- pointer --------------------------------------------------------------------
    /// Shows or hides the system's pointer over the window (the game may draw its own).
    virtual void set_system_pointer_visible(bool visible) = 0;
    virtual bool is_system_pointer_visible() const = 0;

    /// Emitted whenever the window's size changes.
    engine::Signal<> size_changed;
    /// Emitted when the application regains focus.
    engine::Signal<> focus_entered;
    /// Emitted when the pointer enters (true) or leaves (false) the window.
    engine::Signal<bool> pointer_inside_changed;
};
