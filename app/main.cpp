// Program entry: starts the game in the edition it was built for through
// its main loop; the router shows the main menu. The renderer's development
// scene is drawn behind it on request (--dev-scene). Options are in USAGE below.
#include <SDL2/SDL.h>
#include <malloc.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include "app/window_display.h"
#include "effects/engine_audio_output.h"
#include "engine/core/log.h"
#include "engine/core/heap_pages.h"
#include "engine/io/content_folder.h"
#include "engine/platform/freetype_shaper.h"
#include "engine/platform/gl_backend.h"
#include "engine/platform/png_file.h"
#include "engine/platform/sdl_audio_backend.h"
#include "engine/platform/sdl_input.h"
#include "engine/scene/scene_drawer.h"
#include "engine/scene/scene_tree.h"
#include "engine/scene/world_picker.h"
#include "engine/widgets/gui_root.h"
#include "engine/widgets/text_system_measurer.h"
#include "engine/platform/window.h"
#include "engine/render/canvas.h"
#include "engine/render/recording_backend.h"
#include "engine/text/text_system.h"
#include "engine/text/translation.h"
#include "sandbox/render_demo.h"
#include "sandbox/sandbox_host.h"
#include "sandbox/sandbox_scenes.h"
#include "utilities/display.h"
#include "effects/shader_cache.h"
#include "ui/external_page.h"
#include "ui/main_theme.h"
#include "ui/project_colors.h"
#include "ui/shell/inline_pictures.h"
#include "utilities/modal.h"
#include "utilities/router.h"
#include "gameplay/level/headless_level_run.h"
#include "gameplay/scenario_loader/scenario_loader.h"
#include "utilities/console_commands/console_commands.h"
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
    "  --dev-scene        draw the renderer's development scene behind the screens\n"
    "  --sandbox NAME     open a sandbox scene instead of the main menu (development\n"
    "                     builds; an unknown name lists them)\n"
    "  --headless         play one level without a window as fast as possible and\n"
    "                     print its outcome on one line (needs --level)\n"
    "  --level ID         the level of a headless run (LEVEL_1 ... LEVEL_ARTIFACT_EARTH)\n"
    "  --mode MODE        its mode (NORMAL, HARD, ENDLESS, TOKEN_LIMIT,\n"
    "                     UNRESTRICTED_ENDLESS; default NORMAL)\n"
    "  --scenario FILE    a scenario file whose actions the run replays\n"
    "  --seed N           the level's seed (default: the scenario's, else 1)\n"
    "  --max-ticks N      stop a headless run after N physics steps\n"
    "  --help             show this and exit\n";

// A file every content folder has: tells ours from any other folder named content.
const std::filesystem::path CONTENT_MARKER = "upgrades/catalogue.txt";

struct Options {
    long frames = -1;
    std::string screenshot;
    std::string content;
    bool dev_scene = false;
    std::string sandbox;
    bool headless = false;
    std::string level;
    std::string mode = "NORMAL";
    std::string scenario;
    std::optional<unsigned long long> seed;
    long long max_ticks = HeadlessLevelRun::DEFAULT_MAX_TICKS;
};

// A whole number from 0 written in full, or nothing.
std::optional<unsigned long long> whole_number(const char* text) {
    if (!text || !*text || *text == '-') return std::nullopt;
    char* end = nullptr;
    errno = 0;
    unsigned long long value = std::strtoull(text, &end, 10);
    if (errno != 0 || !end || *end) return std::nullopt;
    return value;
}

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
        if (arg == "--headless") {
            out.headless = true;
            continue;
        }
        if (arg == "--dev-scene") {
            out.dev_scene = true;
            continue;
        }
        const bool takes_value = arg == "--frames" || arg == "--screenshot" || arg == "--content" ||
                                 arg == "--level" || arg == "--mode" || arg == "--scenario" || arg == "--seed" ||
                                 arg == "--max-ticks" || arg == "--sandbox";
        if (!takes_value) return fail("unknown option '" + arg + "'");
        if (i + 1 >= argc) return fail(arg + " needs a value");
        const char* value = argv[++i];
        if (arg == "--level") {
            out.level = value;
        } else if (arg == "--sandbox") {
            out.sandbox = value;
        } else if (arg == "--mode") {
            out.mode = value;
        } else if (arg == "--scenario") {
            out.scenario = value;
        } else if (arg == "--seed") {
            out.seed = whole_number(value);
            if (!out.seed) return fail("--seed needs a whole number from 0");
        } else if (arg == "--max-ticks") {
            std::optional<unsigned long long> n = whole_number(value);
            if (!n || *n == 0 || *n > 1000000000ULL) return fail("--max-ticks needs a whole number from 1");
            out.max_ticks = static_cast<long long>(*n);
        } else if (arg == "--frames") {
            char* end = nullptr;
            out.frames = std::strtol(value, &end, 10);
            if (!end || *end || end == value || out.frames < 0) return fail("--frames needs a whole number");
        } else if (arg == "--screenshot") {
            out.screenshot = value;
        } else {
            out.content = value;
        }
    }
    if (out.headless && out.level.empty()) return fail("--headless needs --level");
    if (out.headless && !out.sandbox.empty()) return fail("--sandbox opens a window; it is no --headless run");
    if (!out.headless && (!out.level.empty() || !out.scenario.empty() || out.seed))
        return fail("--level, --scenario and --seed belong to a --headless run");
    return std::nullopt;
}

// Plays one level without a window and prints its outcome; the exit code is
// 0 for a run that ended, 3 when the step cap stopped it, 2 for bad input.
int run_headless(const Options& cli) {
    HeadlessLevelRun::Options options;
    std::optional<LevelType> level = level_type_from_name(cli.level);
    if (!level) {
        std::fprintf(stderr, "corehold: no level '%s'\n", cli.level.c_str());
        return 2;
    }
    std::optional<Mode> mode = mode_from_name(cli.mode);
    if (!mode) {
        std::fprintf(stderr, "corehold: no mode '%s'\n", cli.mode.c_str());
        return 2;
    }
    options.level = *level;
    options.mode = *mode;
    if (cli.seed) options.seed = *cli.seed;
    options.max_ticks = cli.max_ticks;
    if (!cli.scenario.empty()) {
        options.scenario = ScenarioLoader::load_scenario_file(cli.scenario);
        if (!options.scenario) {
            std::fprintf(stderr, "corehold: the scenario %s cannot be used\n", cli.scenario.c_str());
            return 2;
        }
    }
    auto game = std::make_unique<GameMainLoop>(BuildFlags::compiled(), ServicesConfig{});
    game->start();
    // A development run: it never posts analytics, whatever the build's host.
    if (Settings* settings = game->services().find<Settings>()) settings->analytics_host.clear();
    HeadlessLevelRun::Result result = HeadlessLevelRun::run(game->tree(), options);
    std::printf("%s\n", result.line().c_str());
    std::fflush(stdout);
    game.reset();
    return result.finished ? 0 : 3;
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

// Draws the game's tree for the sandbox scenes that make pictures (key art, particle frames).
class ProgramSandboxHost : public SandboxHost {
public:
    std::function<engine::Image(engine::Vec2i)> picture;
    std::function<void(engine::Vec2i)> view;
    std::function<void()> end;

    engine::Image take_picture(engine::Vec2i size) override { return picture ? picture(size) : engine::Image{}; }
    bool save_png(const std::filesystem::path& path, const engine::Image& image) override {
        return engine::PngFile::write(path.string(), image);
    }
    void set_view_size(engine::Vec2i size) override {
        if (view) view(size);
    }
    void quit() override {
        if (end) end();
    }
};

engine::Image load_icon() {
    engine::Image icon;
    const std::filesystem::path path = engine::ContentFolder::path() / "icons" / "window_icon.png";
    engine::PngFile::read(path.string(), icon);  // warns and leaves the system's icon when missing
    return icon;
}

} // namespace

int main(int argc, char** argv) {
    const auto launched = std::chrono::steady_clock::now();
    // Buffers of a megabyte and more (sound renders, pictures) go straight back
    // to the system when freed, instead of staying in the allocator's pools.
    mallopt(M_MMAP_THRESHOLD, 1 << 20);
    // The level's nodes lie all over the heap: on large pages a step over them
    // misses the processor's address cache far less often.
    engine::HeapPages::prefer_large_pages();
    Options cli;
    if (std::optional<int> rc = parse_options(argc, argv, cli)) return *rc;
    const long frames = cli.frames;
    const std::string& screenshot = cli.screenshot;
    std::filesystem::path content = find_content(cli.content);
    if (content.empty()) return 1;
    engine::ContentFolder::set(content);
    if (cli.headless) return run_headless(cli);

    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        engine::log_error(std::string("SDL start failed: ") + SDL_GetError());
        return 1;
    }
    engine::WindowOptions options;
    options.design_size = Router::DESIGN_SIZE;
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
    config.show_main_menu = cli.sandbox.empty();
    // The sounds come from the cache or render on worker threads; the device
    // opens after the first frame.
    std::shared_ptr<EngineAudioOutput> audio = EngineAudioOutput::from_content(nullptr);
    config.audio_output = audio;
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
            if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_ENTER) display->pointer_inside_changed.emit(true);
            if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_LEAVE) display->pointer_inside_changed.emit(false);
            float scale = 1.0f;
            engine::Vec2 offset;
            w->design_mapping(scale, offset);
            if (auto event = engine::platform::translate_sdl_event(e, scale, offset)) g->tree().push_input(*event);
        });
    }

    engine::FreeTypeShaper shaper;
    engine::TextureStore textures;
    engine::TextSystem text(shaper, textures);
    // The fonts follow the language (regional glyph forms; CJK fonts opened
    // ahead), before any text on screen is shown anew in it.
    text.set_language(game->services().translation().language());
    game->tree().set_language_follower([&text](const std::string& code) { text.set_language(code); });
    engine::ShaderRegistry shaders;
    engine::Canvas canvas(textures, &text);
    InlinePictures::install_with_icons_folder(textures, &engine::PngFile::read);
    std::unique_ptr<RenderDemo> demo;
    if (cli.dev_scene) demo = std::make_unique<RenderDemo>(textures, shaders);
    engine::SceneDrawer drawer;
    Router& router = game->services().get<Router>();
    // One widget root takes pointer and key events before the game world.
    auto* gui = game->tree().get_root()->make_child<engine::GuiRoot>();
    gui->set_theme(MainTheme::get());
    gui->set_text_measurer(std::make_shared<engine::TextSystemMeasurer>(text));
    // World objects under the pointer (build points, the core, towers) take what the widgets left.
    auto* picker = game->tree().get_root()->make_child<engine::WorldPicker>();
    // Development builds: the console (F1), the debug drawing overlay and the scene reloader.
#ifdef NDEBUG
    constexpr bool debug_build = false;
#else
    constexpr bool debug_build = true;
#endif
    ConsoleCommands::install(game->tree(), game->services(), debug_build);
    // The layout size follows the router's content scale: a tall window shows everything larger.
    engine::Vec2 design_size = router.scaled_design_size();
    // A sandbox that makes pictures fixes the view to the picture's size.
    bool fixed_view = false;
    auto apply_design_size = [&design_size, gui, picker, w = window.get()](engine::Vec2 size) {
        design_size = size;
        gui->set_viewport_size(size);
        picker->set_view_size(size);
        if (w) w->set_design_size(size);
    };
    apply_design_size(design_size);
    router.scale_factor_changed.connect([&](double) {
        if (!fixed_view) apply_design_size(router.scaled_design_size());
    });
    // Only the router ends the program, a moment after a close request.
    bool program_ended = false;
    router.end_program = [&program_ended] { program_ended = true; };
    bool sandbox_refused = false;
    if (!cli.sandbox.empty()) {
        auto host = std::make_shared<ProgramSandboxHost>();
        host->picture = [&](engine::Vec2i size) -> engine::Image {
            if (!gl) return {};
            const engine::Vec2 view{float(size.x), float(size.y)};
            engine::Canvas shot(textures, &text);
            shot.begin_frame(view);
            shot.set_clear_color(ProjectColors::DEFAULT_CLEAR_COLOR);
            shot.set_effects_layer_limit(Modal::MODAL_LAYER);
            gl->set_output(size, engine::Rect2(0, 0, view.x, view.y), false);
            drawer.draw(game->tree(), shot, view);
            return backend->render(shot.finish(), textures) ? backend->read_screen() : engine::Image{};
        };
        host->view = [&](engine::Vec2i size) {
            fixed_view = true;
            if (display) display->set_size({float(size.x), float(size.y)});
            apply_design_size({float(size.x), float(size.y)});
        };
        host->end = [&program_ended] { program_ended = true; };
        SandboxHost::install(host);
        // An unknown name (or a release build) ends the program before its first frame.
        sandbox_refused = !SandboxScenes::open(game->tree(), game->services(), cli.sandbox);
        program_ended = sandbox_refused;
    }
    // The first frame compiles only the materials it draws; the rest are
    // warmed right after it (below), before any play.
    const std::vector<engine::MaterialId> warm_materials = ShaderCache::register_shaders(shaders);
    backend->set_shaders(shaders);
    ExternalPage::set_opener([](const std::string& url) {
        if (SDL_OpenURL(url.c_str()) != 0) engine::log_warning(std::string("Could not open a page: ") + SDL_GetError());
    });

    const Uint64 start = SDL_GetPerformanceCounter();
    Uint64 last = start;
    for (long frame = 0; (frames < 0 || frame < frames) && !program_ended; ++frame) {
        if (window) {
            engine::WindowEvents events = window->pump_events();
            if (events.quit) router.notify_close_request();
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
        if (display) drawer.set_physics_interpolation(display->physics_interpolation);
        canvas.begin_frame(design_size);
        // Whatever no screen covers shows the game's background, not black.
        canvas.set_clear_color(ProjectColors::DEFAULT_CLEAR_COLOR);
        // Dialogs and the router's cover are drawn after the lights and bloom of the screens.
        canvas.set_effects_layer_limit(Modal::MODAL_LAYER);
        if (demo) demo->draw(canvas, frames >= 0 ? 0.0f : t * 0.5f);
        drawer.draw(game->tree(), canvas, design_size);
        backend->render(canvas.finish(), textures);
        text.end_frame();
        if (window) window->present();
        if (frame == 0) {
            const auto ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - launched);
            engine::log_info("First frame " + std::to_string(long(ms.count())) + " ms after start");
        }
        if (frame == 0 && frame + 1 != frames) {
            audio->start_device(std::make_unique<engine::SdlAudioBackend>());
            // Every shader material compiles once now, so no frame stalls later in play.
            backend->warm_up(shaders);
            game->tree().get_root()->add_child(std::make_unique<ShaderCache>(warm_materials));
        }
    }
    int rc = sandbox_refused ? 2 : 0;
    if (!screenshot.empty() && !engine::PngFile::write(screenshot, backend->read_screen())) rc = 1;
    SandboxHost::install(nullptr);
    if (window && !fixed_view) game->services().window_manager().remember_windowed_size();
    game->tree().set_language_follower({});
    game.reset();
    backend.reset();
    window.reset();
    SDL_Quit();
    return rc;
}
