/*
 * Brings SDL video up, opens a hidden window on it and takes both down in reverse order.
 */
#include "support/golden_window.h"

#include <SDL2/SDL.h>

#include "engine/platform/gl_backend.h"
#include "engine/platform/window.h"

namespace test_support {

GoldenWindow::GoldenWindow(engine::Vec2 design_size, engine::Vec2i window_size) {
    SDL_Init(SDL_INIT_VIDEO);
    engine::WindowOptions o;
    o.size = window_size;
    o.hidden = true;
    o.vsync = false;
    o.design_size = design_size;
    window_ = engine::Window::create(o, error_);
}

GoldenWindow::~GoldenWindow() {
    // Reset by hand because members are destroyed after this body, when SDL_Quit would already
    // have run.
    window_.reset();
    SDL_Quit();
}

void GoldenWindow::prepare(engine::GlBackend& gl, engine::Vec2i window_size) {
    gl.set_output(window_size, engine::Rect2(0, 0, float(window_size.x), float(window_size.y)), false);
    gl.set_shader_time(0.0f);
}

} // namespace test_support
