// Program entry: starts the game in the edition it was built for through
// its main loop. Until the game's screens exist it also shows the renderer's
// development scene. Options: --frames N (draw N frames, then exit),
// --screenshot PATH (write the last frame as PNG).
#include <SDL2/SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include "app/window_display.h"
#include "effects/engine_audio_output.h"
#include "engine/core/log.h"
#include "engine/platform/freetype_shaper.h"
#include "engine/platform/gl_backend.h"
#include "engine/platform/png_file.h"
#include "engine/platform/sdl_audio_backend.h"
#include "engine/platform/sdl_input.h"
#include "engine/scene/scene_drawer.h"
#include "engine/scene/scene_tree.h"
#include "engine/widgets/gui_root.h"
#include "engine/widgets/text_system_measurer.h"
#include "engine/platform/window.h"
#include "engine/render/canvas.h"
#include "engine/render/recording_backend.h"
#include "engine/text/text_system.h"
#include "sandbox/render_demo.h"
#include "utilities/display.h"
#include "effects/shader_cache.h"
#include "ui/external_page.h"
#include "utilities/game_main_loop.h"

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

    ServicesConfig config;
    config.audio_output = EngineAudioOutput::from_content(std::make_unique<engine::SdlAudioBackend>());
    std::shared_ptr<Display> display;
    std::shared_ptr<WindowDisplay> window_display;
    if (window) {
        window_display = std::make_shared<WindowDisplay>(*window);
        display = window_display;
        config.display = display;
    }
    // Made after the window and gone before it: the services hold the display.
    auto game = std::make_unique<GameMainLoop>(BuildFlags::compiled(), std::move(config));
    game->start();
    if (window) {
        engine::Window* w = window.get();
        GameMainLoop* g = game.get();
        window->set_event_hook([display, w, g](const SDL_Event& e) {
            if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) display->focus_entered.emit();
            float scale = 1.0f;
            engine::Vec2 offset;
            w->design_mapping(scale, offset);
            if (auto event = engine::platform::translate_sdl_event(e, scale, offset)) g->tree().push_input(*event);
        });
    }

    engine::FreeTypeShaper shaper;
    engine::TextureStore textures;
    engine::TextSystem text(shaper, textures);
    engine::ShaderRegistry shaders;
    engine::Canvas canvas(textures, &text);
    RenderDemo demo(textures, shaders);
    engine::SceneDrawer drawer;
    // One widget root takes pointer and key events before the game world.
    auto* gui = game->tree().get_root()->make_child<engine::GuiRoot>();
    gui->set_viewport_size(RenderDemo::DESIGN_SIZE);
    gui->set_text_measurer(std::make_shared<engine::TextSystemMeasurer>(text));
    // Every shader material compiles once at start, so no frame stalls later.
    game->tree().get_root()->add_child(std::make_unique<ShaderCache>(ShaderCache::register_shaders(shaders)));
    backend->warm_up(shaders);
    ExternalPage::set_opener([](const std::string& url) {
        if (SDL_OpenURL(url.c_str()) != 0) engine::log_warning(std::string("Could not open a page: ") + SDL_GetError());
    });

    const Uint64 start = SDL_GetPerformanceCounter();
    Uint64 last = start;
    for (long frame = 0; frames < 0 || frame < frames; ++frame) {
        if (window) {
            engine::WindowEvents events = window->pump_events();
            if (events.quit) break;
            if (events.resized) display->size_changed.emit();
        }
        const Uint64 now = SDL_GetPerformanceCounter();
        game->iterate(double(now - last) / double(SDL_GetPerformanceFrequency()));
        last = now;
        if (gl) {
            engine::Vec2i fb = window->drawable_size();
            gl->set_output(fb, window->content_viewport());
        }
        const float t = float(SDL_GetPerformanceCounter() - start) / float(SDL_GetPerformanceFrequency());
        // The settings ask for smoothing when frames may come faster than the steps.
        if (window_display) drawer.set_physics_interpolation(window_display->physics_interpolation);
        canvas.begin_frame(RenderDemo::DESIGN_SIZE);
        demo.draw(canvas, frames >= 0 ? 0.0f : t * 0.5f);
        drawer.draw(game->tree(), canvas, RenderDemo::DESIGN_SIZE);
        backend->render(canvas.finish(), textures);
        text.end_frame();
        if (window) window->present();
    }
    int rc = 0;
    if (!screenshot.empty() && !engine::PngFile::write(screenshot, backend->read_screen())) rc = 1;
    game.reset();
    backend.reset();
    window.reset();
    SDL_Quit();
    return rc;
}
