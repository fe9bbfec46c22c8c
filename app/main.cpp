// Program entry. Until the game's screens exist it shows the renderer's
// development scene. Options: --frames N (draw N frames, then exit),
// --screenshot PATH (write the last frame as PNG).
#include <SDL2/SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include "engine/core/log.h"
#include "engine/platform/freetype_shaper.h"
#include "engine/platform/gl_backend.h"
#include "engine/platform/png_file.h"
#include "engine/platform/window.h"
#include "engine/render/canvas.h"
#include "engine/render/recording_backend.h"
#include "engine/text/text_system.h"
#include "sandbox/render_demo.h"

int main(int argc, char** argv) {
    long frames = -1;
    std::string screenshot;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--frames") == 0 && i + 1 < argc) {
            char* end = nullptr;
            frames = std::strtol(argv[++i], &end, 10);
            if (!end || *end || frames < 0) {
                std::fprintf(stderr, "--frames needs a whole number\n");
                return 2;
            }
        } else if (std::strcmp(argv[i], "--screenshot") == 0 && i + 1 < argc) {
            screenshot = argv[++i];
        }
    }
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        engine::log_error(std::string("SDL start failed: ") + SDL_GetError());
        return 1;
    }
    engine::WindowOptions options;
    options.design_size = RenderDemo::DESIGN_SIZE;
    std::string error;
    std::unique_ptr<engine::Window> window = engine::Window::create(options, error);
    std::unique_ptr<engine::RenderBackend> backend;
    engine::GlBackend* gl = nullptr;
    if (window) {
        auto g = std::make_unique<engine::GlBackend>();
        if (g->ok()) {
            gl = g.get();
            backend = std::move(g);
        } else {
            error = g->error();
        }
    }
    if (!backend) {
        engine::log_error("No OpenGL (" + error + "); drawing to the recording back end");
        backend = std::make_unique<engine::RecordingBackend>();
    }

    engine::FreeTypeShaper shaper;
    engine::TextureStore textures;
    engine::TextSystem text(shaper, textures);
    engine::ShaderRegistry shaders;
    engine::Canvas canvas(textures, &text);
    RenderDemo demo(textures, shaders);
    backend->warm_up(shaders);

    const Uint64 start = SDL_GetPerformanceCounter();
    for (long frame = 0; frames < 0 || frame < frames; ++frame) {
        if (window && window->pump_events().quit) break;
        if (gl) {
            engine::Vec2i fb = window->drawable_size();
            gl->set_output(fb, window->content_viewport());
        }
        const float t = float(SDL_GetPerformanceCounter() - start) / float(SDL_GetPerformanceFrequency());
        canvas.begin_frame(RenderDemo::DESIGN_SIZE);
        demo.draw(canvas, frames >= 0 ? 0.0f : t * 0.5f);
        backend->render(canvas.finish(), textures);
        text.end_frame();
        if (window) window->present();
    }
    int rc = 0;
    if (!screenshot.empty() && !engine::PngFile::write(screenshot, backend->read_screen())) rc = 1;
    backend.reset();
    window.reset();
    SDL_Quit();
    return rc;
}
