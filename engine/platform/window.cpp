/*
 * Owns one SDL window and its GL context, and turns SDL's events, sizes and modes into engine
 * terms. create() builds everything in order and hands out a finished window or null, while the
 * destructor undoes whatever was reached. Each frame the caller reads input through pump_events(),
 * draws, and ends with present(), which swaps buffers and paces the loop from max_fps_ and
 * next_frame_. Sizes come in two units, screen units from size() and pixels from drawable_size(),
 * and the design mapping methods convert between them. The full-screen methods share
 * windowed_size_ to find the way back.
 */
#include "engine/platform/window.h"

#include <SDL2/SDL.h>
#include <epoxy/gl.h>

#include "engine/core/log.h"
#include "engine/platform/gl_driver_pin.h"
#include "engine/platform/sdl_clipboard.h"
#include "engine/render/content_scaler.h"

namespace engine {

std::unique_ptr<Window> Window::create(const WindowOptions& options, std::string& error) {
    if (!SDL_WasInit(SDL_INIT_VIDEO) && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("video start failed: ") + SDL_GetError();
        return nullptr;
    }
    // These attributes must be set before SDL_CreateWindow(): the window's pixel format, including
    // double buffering and the 8 stencil bits, is chosen from them at that point.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.hidden) flags |= SDL_WINDOW_HIDDEN;
    if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
    // From here an early return destroys the half-built window. The destructor skips members that
    // are still null, so no failure path needs its own cleanup.
    std::unique_ptr<Window> w(new Window());
    w->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                  std::max(options.size.x, 1), std::max(options.size.y, 1), flags);
    if (!w->window_) {
        error = std::string("window creation failed: ") + SDL_GetError();
        return nullptr;
    }
    w->context_ = SDL_GL_CreateContext(w->window_);
    if (!w->context_) {
        error = std::string("OpenGL 3.3 context creation failed: ") + SDL_GetError();
        return nullptr;
    }
    keep_gl_driver_loaded_for_leak_checks();
    // The version comes as major * 10 + minor, so 3.3 reads as 33. The query needs a current
    // context, which SDL_GL_CreateContext() has just provided; set_vsync() below relies on it too.
    if (epoxy_gl_version() < 33) {
        error = "OpenGL 3.3 is not available";
        return nullptr;
    }
    w->design_size_ = options.design_size;
    w->set_vsync(options.vsync);
    w->set_max_fps(options.max_fps);
    w->set_icon(options.icon);
    if (options.mode != WindowMode::WINDOWED) w->set_mode(options.mode);
    // Copy and paste reach the system clipboard while a window is open.
    w->clipboard_ = std::make_shared<SdlClipboard>();
    Clipboard::install(w->clipboard_);
    return w;
}

Window::~Window() {
    // Another window may have installed its own clipboard since, so this one is removed only while
    // it is still the current one.
    if (clipboard_ && &Clipboard::current() == clipboard_.get()) Clipboard::install(nullptr);
    if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    if (window_) SDL_DestroyWindow(window_);
}

void Window::set_mode(WindowMode mode) {
    switch (mode) {
    case WindowMode::WINDOWED:
        // Does nothing unless the window is full screen; the restore that follows then undoes a
        // maximized or minimized state.
        leave_fullscreen();
        SDL_RestoreWindow(window_);
        break;
    case WindowMode::FULLSCREEN:
        enter_fullscreen(SDL_WINDOW_FULLSCREEN_DESKTOP);
        break;
    case WindowMode::EXCLUSIVE_FULLSCREEN:
        enter_fullscreen(SDL_WINDOW_FULLSCREEN);
        break;
    case WindowMode::MAXIMIZED:
        leave_fullscreen();
        SDL_MaximizeWindow(window_);
        break;
    }
}

void Window::enter_fullscreen(unsigned flags) {
    // SDL_WINDOW_FULLSCREEN_DESKTOP contains the SDL_WINDOW_FULLSCREEN bit, so this test is true
    // for both kinds of full screen.
    const bool was_fullscreen = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
    // Going from one kind of full screen to the other skips this block; otherwise the display's
    // size would overwrite the windowed size.
    if (!was_fullscreen) {
        windowed_size_ = size();
        // Full screen is the window manager's job on X11. Without one the
        // window would keep its size while SDL reports the display's, and the
        // picture would be drawn for a larger window than there is; covering
        // the display first makes both agree either way.
        SDL_Rect bounds;
        int display = SDL_GetWindowDisplayIndex(window_);
        if (display >= 0 && SDL_GetDisplayBounds(display, &bounds) == 0) {
            SDL_SetWindowPosition(window_, bounds.x, bounds.y);
            SDL_SetWindowSize(window_, bounds.w, bounds.h);
        }
    }
    if (SDL_SetWindowFullscreen(window_, flags) != 0) {
        log_warning(std::string("Window: full screen refused: ") + SDL_GetError());
        // A refused exclusive mode falls back to borderless. If that was the mode refused, there
        // is nothing further to try.
        if (flags != SDL_WINDOW_FULLSCREEN_DESKTOP) SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
    }
}

void Window::leave_fullscreen() {
    if ((SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) == 0) return;
    SDL_SetWindowFullscreen(window_, 0);
    // enter_fullscreen() moved the window to the display's corner and stretched it, so both size
    // and position need restoring.
    if (windowed_size_.x > 0 && windowed_size_.y > 0) {
        SDL_SetWindowSize(window_, windowed_size_.x, windowed_size_.y);
        center();
    }
}

WindowMode Window::mode() const {
    Uint32 f = SDL_GetWindowFlags(window_);
    // The whole mask is compared because the borderless flag includes the exclusive bit. Testing
    // for exclusive first would report borderless windows as exclusive.
    if ((f & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP) return WindowMode::FULLSCREEN;
    if (f & SDL_WINDOW_FULLSCREEN) return WindowMode::EXCLUSIVE_FULLSCREEN;
    if (f & SDL_WINDOW_MAXIMIZED) return WindowMode::MAXIMIZED;
    return WindowMode::WINDOWED;
}

void Window::set_size(Vec2i size) {
    if (size.x <= 0 || size.y <= 0) {
        log_warning("Window: size must be positive");
        return;
    }
    if (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) {
        windowed_size_ = size;
        return;
    }
    SDL_SetWindowSize(window_, size.x, size.y);
}

Vec2i Window::size() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return {w, h};
}

Vec2i Window::drawable_size() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return {w, h};
}

void Window::center() { SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED); }

void Window::set_icon(const Image& icon) {
    // Exactly four bytes per pixel are required, since SDL will read height rows of width * 4
    // bytes. The product is taken in size_t so large dimensions don't overflow int.
    if (icon.empty() || icon.pixels.size() != size_t(icon.width) * size_t(icon.height) * 4) return;
    // The surface borrows the icon's pixels instead of copying them, so freeing it leaves the
    // image intact.
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(icon.pixels.data()), icon.width, icon.height, 32,
                                           icon.width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        log_warning(std::string("Window: icon not set: ") + SDL_GetError());
        return;
    }
    SDL_SetWindowIcon(window_, surface); // SDL copies the pixels
    SDL_FreeSurface(surface);
}

bool Window::set_vsync(bool enabled) {
    // Interval 0 swaps at once, -1 asks for adaptive sync and 1 waits for each refresh. Drivers
    // may refuse -1, hence the second try.
    if (!enabled) return SDL_GL_SetSwapInterval(0) == 0;
    if (SDL_GL_SetSwapInterval(-1) == 0) return true;
    return SDL_GL_SetSwapInterval(1) == 0;
}

void Window::set_pointer_visible(bool visible) {
    if (SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE) < 0)
        log_warning(std::string("Window: the system pointer cannot be shown or hidden: ") + SDL_GetError());
}

bool Window::is_pointer_visible() const { return SDL_ShowCursor(SDL_QUERY) == SDL_ENABLE; }

void Window::set_max_fps(int fps) {
    max_fps_ = std::max(fps, 0);
    // Zero tells present() to start a new schedule, so a deadline computed for the old cap is not
    // waited for.
    next_frame_ = 0;
}

float Window::refresh_rate() const {
    SDL_DisplayMode m;
    int display = SDL_GetWindowDisplayIndex(window_);
    if (display < 0 || SDL_GetCurrentDisplayMode(display, &m) != 0) return 0.0f;
    return float(m.refresh_rate);
}

Rect2 Window::content_viewport() const {
    Vec2i d = drawable_size();
    return ContentScaler::viewport(design_size_, d.to_vec2());
}

Vec2 Window::to_design(Vec2 window_point) const {
    Vec2i s = size(), d = drawable_size();
    // The mouse arrives in screen units but the viewport is in pixels. The horizontal ratio serves
    // both axes; a window of zero width leaves the point unscaled.
    Vec2 px = s.x > 0 ? window_point * (float(d.x) / float(s.x)) : window_point;
    return ContentScaler::to_design(px, design_size_, d.to_vec2());
}

void Window::design_mapping(float& scale, Vec2& offset) const {
    Vec2i s = size(), d = drawable_size();
    const float dpi = s.x > 0 && d.x > 0 ? float(d.x) / float(s.x) : 1.0f;
    const Rect2 vp = content_viewport();
    // Dividing by dpi brings pixel values back to screen units. With a design width of 2560, a
    // window 960 wide and a drawable and viewport 1920 wide, dpi is 2 and scale is 1920 / 2560 / 2
    // = 0.375, so window x 480 maps to design x 1280 at zero offset.
    scale = vp.size.x / std::max(design_size_.x, 1.0f) / dpi;
    offset = vp.position / dpi;
}

WindowEvents Window::pump_events() {
    WindowEvents out;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_QUIT) out.quit = true;
        if (e.type == SDL_WINDOWEVENT && (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED))
            out.resized = true;
        // The hook also receives the quit and resize events handled above. It runs inside the
        // polling loop, before the flags are returned.
        if (hook_) hook_(e);
    }
    return out;
}

void Window::present() {
    SDL_GL_SwapWindow(window_);
    if (max_fps_ <= 0) return;
    const Uint64 freq = SDL_GetPerformanceFrequency();
    const Uint64 period = freq / Uint64(max_fps_);
    Uint64 now = SDL_GetPerformanceCounter();
    // The first frame, or one more than a whole period late, restarts the schedule from now.
    // Without this, a long stall would be followed by a run of unpaced frames catching up.
    if (next_frame_ == 0 || now > next_frame_ + period) next_frame_ = now;
    // The deadline advances from the previous deadline, not from the current time, so small
    // overshoots don't add up.
    next_frame_ += period;
    while ((now = SDL_GetPerformanceCounter()) < next_frame_) {
        Uint64 left_ms = (next_frame_ - now) * 1000 / freq;
        // Sleeping can overrun, so it stops a millisecond early and the loop spins through the
        // rest. With 5 ms left it sleeps 4.
        if (left_ms > 1) SDL_Delay(Uint32(left_ms - 1));
    }
}

} // namespace engine
