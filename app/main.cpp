// Program entry: starts the game in the edition it was built for through
// its main loop. Until the game's screens exist it also shows the renderer's
// development scene. Options are in USAGE below.
#include <SDL2/SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include "app/window_display.h"
#include "effects/engine_audio_output.h"
#include "engine/core/log.h"
#include "engine/io/content_folder.h"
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
#include "utilities/settings.h"
#include "utilities/window_manager.h"

namespace {

const char* const USAGE =
    "Usage: corehold [options]\n"
    "  --content DIR      read the game data from DIR (default: the content folder\n"
    "                     beside the program, or in a folder above it)\n"
    "  --frames N         draw N frames, then exit\n"
    "  --screenshot PATH  write the last frame as a PNG file\n"
    "  --help             show this and exit\n";

// A file every content folder has: tells ours from any other folder named content.
const std::filesystem::path CONTENT_MARKER = "upgrades/catalogue.txt";

struct Options {
    long frames = -1;
    std::string screenshot;
    std::string content;
};

// Reads the command line; returns the exit code when the program should stop at once.
std::optional<int> parse_options(int argc, char** argv, Options& out) {
    auto fail = [](const std::string& why) {
        std::fprintf(stderr, "corehold: %s\n%s", why.c_str(), USAGE);
        return 2;
    };
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help") {
            std::fputs(USAGE, stdout);
            return 0;
        }
        const bool takes_value = arg == "--frames" || arg == "--screenshot" || arg == "--content";
        if (!takes_value) return fail("unknown option '" + arg + "'");
        if (i + 1 >= argc) return fail(arg + " needs a value");
        const char* value = argv[++i];
        if (arg == "--frames") {
            char* end = nullptr;
            out.frames = std::strtol(value, &end, 10);
            if (!end || *end || end == value || out.frames < 0) return fail("--frames needs a whole number");
        } else if (arg == "--screenshot") {
            out.screenshot = value;
        } else {
            out.content = value;
        }
    }
    return std::nullopt;
}

// The content folder: the one given, else content/ beside the program or above
// it (a build folder inside the checkout). Empty, after one clear error, when
// there is none: the game cannot run without its data.
std::filesystem::path find_content(const std::string& given) {
    if (!given.empty()) {
        std::filesystem::path dir = given;
        if (engine::ContentFolder::holds(dir, CONTENT_MARKER)) return dir;
        engine::log_error("Content folder " + dir.string() + " is missing or incomplete (no " +
                          CONTENT_MARKER.string() + " in it)");
        return {};
    }
    std::filesystem::path program_dir;
    if (char* base = SDL_GetBasePath()) {
        program_dir = base;
        SDL_free(base);
    }
    std::filesystem::path found = engine::ContentFolder::find_upwards(program_dir, CONTENT_MARKER);
    if (found.empty())
        engine::log_error("Content folder not found: no content/ in " +
                          (program_dir.empty() ? std::string("the program's folder") : program_dir.string()) +
                          " or any folder above it; give one with --content DIR");
    return found;
}

engine::Image load_icon() {
    engine::Image icon;
    const std::filesystem::path path = engine::ContentFolder::path() / "icons" / "window_icon.png";
    engine::PngFile::read(path.string(), icon);  // warns and leaves the system's icon when missing
    return icon;
}

} // namespace

int main(int argc, char** argv) {
    Options cli;
    if (std::optional<int> rc = parse_options(argc, argv, cli)) return *rc;
    const long frames = cli.frames;
    const std::string& screenshot = cli.screenshot;
    std::filesystem::path content = find_content(cli.content);
    if (content.empty()) return 1;
    engine::ContentFolder::set(content);

    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        engine::log_error(std::string("SDL start failed: ") + SDL_GetError());
        return 1;
    }
    engine::WindowOptions options;
    options.design_size = RenderDemo::DESIGN_SIZE;
    options.icon = load_icon();
    std::string error;
    std::unique_ptr<engine::Window> window = engine::Window::create(options, error);
    std::shared_ptr<engine::RenderBackend> backend;
    engine::GlBackend* gl = nullptr;
    if (window) {
        auto g = std::make_shared<engine::GlBackend>();
        if (g->ok()) {
            gl = g.get();
            backend = std::move(g);
        } else {
            error = g->error();
        }
    }
    if (!backend) {
        engine::log_error("No OpenGL (" + error + "); drawing to the recording back end");
        backend = std::make_shared<engine::RecordingBackend>();
    }

    ServicesConfig config;
    config.audio_output = EngineAudioOutput::from_content(std::make_unique<engine::SdlAudioBackend>());
    std::shared_ptr<WindowDisplay> display;
    if (window) {
        display = std::make_shared<WindowDisplay>(*window, backend);
        config.display = display;
    }
    // Made after the window and gone before it: the services hold the display.
    auto game = std::make_unique<GameMainLoop>(BuildFlags::compiled(), std::move(config));
    game->start();
    if (display) {
        // Lights' shadows follow the shadows preference like the other shadow effects.
        Settings& settings = game->services().settings();
        display->set_shadows(settings.user_prefs->shadows);
        std::weak_ptr<WindowDisplay> weak = display;
        settings.shadows_changed.connect([weak](const bool& on) {
            if (auto d = weak.lock()) d->set_shadows(on);
        });
    }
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
        canvas.begin_frame(RenderDemo::DESIGN_SIZE);
        demo.draw(canvas, frames >= 0 ? 0.0f : t * 0.5f);
        drawer.draw(game->tree(), canvas, RenderDemo::DESIGN_SIZE);
        backend->render(canvas.finish(), textures);
        text.end_frame();
        if (window) window->present();
    }
    int rc = 0;
    if (!screenshot.empty() && !engine::PngFile::write(screenshot, backend->read_screen())) rc = 1;
    if (window) game->services().window_manager().remember_windowed_size();
    game.reset();
    backend.reset();
    window.reset();
    SDL_Quit();
    return rc;
}
