#include "support/golden_window.h"

#include <SDL2/SDL.h>

#include "engine/platform/gl_backend.h"
#include "engine/platform/window.h"

namespace test_support {

GoldenWindow::GoldenWindow(engine::Vec2 design_size) {
    SDL_Init(SDL_INIT_VIDEO);
    engine::WindowOptions o;
    o.size = {WIDTH, HEIGHT};
    o.hidden = true;
    o.vsync = false;
    o.design_size = design_size;
    window_ = engine::Window::create(o, error_);
}

GoldenWindow::~GoldenWindow() {
    window_.reset();
    SDL_Quit();
}

void GoldenWindow::prepare(engine::GlBackend& gl) {
    gl.set_output({WIDTH, HEIGHT}, engine::Rect2(0, 0, WIDTH, HEIGHT), false);
    gl.set_shader_time(0.0f);
}

} // namespace test_support
