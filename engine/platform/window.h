#pragma once
// The game window and its OpenGL 3.3 core context (SDL2). Under
// SDL_VIDEODRIVER=offscreen it runs headless on EGL.

#include <functional>
#include <memory>
#include <string>
#include "engine/input/clipboard.h"
#include "engine/math/rect2.h"
#include "engine/render/image.h"

union SDL_Event;
struct SDL_Window;

namespace engine {

enum class WindowMode { WINDOWED, FULLSCREEN, EXCLUSIVE_FULLSCREEN, MAXIMIZED };

struct WindowOptions {
    std::string title = "Corehold";
    Vec2i size{960, 540};
    WindowMode mode = WindowMode::WINDOWED;
    bool vsync = true;
    int max_fps = 0;             ///< 0: no cap
    Vec2 design_size{2560, 1440};
    bool hidden = false;
    bool resizable = true;
    Image icon;                  ///< RGBA; empty keeps the system's default icon
};

struct WindowEvents {
    bool quit = false;
    bool resized = false;
};

class Window {
public:
    /// Opens the window and its GL context; null (with `error` set) when either fails,
    /// so the caller can fall back to the recording back end.
    static std::unique_ptr<Window> create(const WindowOptions& options, std::string& error);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    /// Windowed, borderless full screen, exclusive full screen or maximized.
    /// Full screen also covers the display by itself, so it works without a
    /// window manager; leaving it brings back the last windowed size.
    void set_mode(WindowMode mode);
    /// The mode the window is in now (the system may have changed it).
    WindowMode mode() const;
    /// Client size in screen units. In full screen it becomes the size to go
    /// back to when the window is windowed again.
    void set_size(Vec2i size);
    Vec2i size() const;
    /// Size of the GL drawable in pixels (differs from size() on high-density screens).
    Vec2i drawable_size() const;
    /// Moves the window to the centre of its display.
    void center();
    /// The window's icon (RGBA); an empty picture is ignored.
    void set_icon(const Image& icon);
    /// Vertical sync: adaptive when the driver has it, else plain; false when refused.
    bool set_vsync(bool enabled);
    /// Caps the frame rate in present(); 0 removes the cap.
    void set_max_fps(int fps);
    /// The frame cap, 0 for none.
    int max_fps() const { return max_fps_; }
    /// The display's refresh rate in Hz, or 0 when it does not say.
    float refresh_rate() const;
    /// Shows or hides the system pointer while it is over the window.
    void set_pointer_visible(bool visible);
    bool is_pointer_visible() const;

    /// The fixed layout resolution that is scaled to the window.
    Vec2 design_size() const { return design_size_; }
    void set_design_size(Vec2 size) { design_size_ = size; }
    /// The letterboxed area of the drawable that shows the design picture, in pixels.
    Rect2 content_viewport() const;
    /// A window position (mouse) in design coordinates.
    Vec2 to_design(Vec2 window_point) const;
    /// The same mapping as scale and offset: design = (window_point - offset) / scale
    /// (what platform::translate_sdl_event takes).
    void design_mapping(float& scale, Vec2& offset) const;

    /// Receives every SDL event that pump_events() reads (input lives elsewhere).
    void set_event_hook(std::function<void(const SDL_Event&)> hook) { hook_ = std::move(hook); }
    /// Reads pending events; reports a quit request and size changes.
    WindowEvents pump_events();
    /// Shows the frame, then waits out the frame cap.
    void present();
    SDL_Window* sdl_window() const { return window_; }

private:
    Window() = default;
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    /// The system clipboard, installed while this window is open.
    std::shared_ptr<Clipboard> clipboard_;
    Vec2 design_size_{2560, 1440};
    int max_fps_ = 0;
    unsigned long long next_frame_ = 0;
    Vec2i windowed_size_{0, 0}; ///< size to return to from full screen; 0 while never full screen
    void enter_fullscreen(unsigned flags);
    void leave_fullscreen();
    std::function<void(const SDL_Event&)> hook_;
};

} // namespace engine
