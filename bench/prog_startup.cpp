// Start-up and memory of the game, headless: the time from a program's start
// to its first frame, and its peak resident memory.
//
//   startup [--runs N] [--program PATH] [--wave N]
//
// Each case runs N times (default 7) in a child process with the offscreen
// video and dummy audio drivers and a user data folder of its own; the table
// gives the median time to the first frame and the median and largest peak
// resident memory (getrusage of the child).
//
//   dev, cold cache   corehold --frames 1, empty data folder: every sound renders
//   dev, cold, 3 s    corehold --frames 180, empty data folder: memory while the
//                     sounds render in the background and once they are all in
//   dev, warm cache   corehold --frames 1, the sounds read back from the cache
//   dev, 3 s          corehold --frames 180: memory with every sound in and music playing
//   LEVEL_10 drawn    the largest level as the game plays it: the program's
//                     start-up, then LEVEL_10 with its heads-up display and the
//                     campaign's scenario for it replayed to the end, every
//                     20th step drawn (three frames a second of game time);
//                     run once, since it takes about a minute
//   wave, 3 s         this program's own scene: the development scene plus a level
//                     with a full wave of enemies (--wave, default 300) walking,
//                     then, in the same process, the first three minutes of
//                     LEVEL_10 (one wave of every kind) played headless with a
//                     core that takes no damage
//
// The first frame is the moment the child logs "First frame"; PATH defaults to
// the corehold beside the bench folder. `startup --subject wave [--wave N]
// [--frames F] [--level-ticks T]` runs the wave scene alone (for a profiler:
// fewer frames and level steps).
#include <SDL2/SDL.h>

#include <malloc.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/window_display.h"
#include "effects/engine_audio_output.h"
#include "effects/shader_cache.h"
#include "engine/core/heap_pages.h"
#include "engine/core/log.h"
#include "engine/io/content_folder.h"
#include "engine/platform/freetype_shaper.h"
#include "engine/platform/gl_backend.h"
#include "engine/platform/sdl_audio_backend.h"
#include "engine/platform/window.h"
#include "engine/render/canvas.h"
#include "engine/scene/node2d.h"
#include "engine/scene/scene_drawer.h"
#include "engine/scene/scene_tree.h"
#include "engine/text/text_system.h"
#include "engine/widgets/gui_root.h"
#include "entities/enemy/enemies.h"
#include "entities/enemy/enemy.h"
#include "gameplay/level/headless_level_run.h"
#include "gameplay/level/level_interface.h"
#include "gameplay/scenario_loader/scenario_loader.h"
#include "gameplay/status/status_entity.h"
#include "gameplay/status/status_options.h"
#include "gameplay/status_effects/enemy_status_manager.h"
#include "sandbox/render_demo.h"
#include "utilities/game_main_loop.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

// --- the wave scene (child side) ---------------------------------------------

class WaveSpawnPoint : public engine::Node2D, public LevelInterface::SpawnPointInterface {
public:
    std::vector<std::vector<engine::Vec2>> paths;
    std::vector<engine::Vec2> jumps;
    int next = 0;
    int get_spawn_index() override { return next++; }
    LevelInterface::EnemyPath get_path_for_enemy(const Enemy&, int) override {
        int i = (next - 1) % int(paths.size());
        return {paths[std::size_t(i)], i};
    }
    const std::vector<engine::Vec2>& get_jump_world_coords() const override { return jumps; }
};

class WaveLevel : public engine::Node2D, public LevelInterface {
public:
    WaveLevel() : LevelInterface(*this, 2024) {}
    engine::Node2D* get_level_node() override { return this; }
};

// Long paths of 128-unit cells across the screen, so the wave stays in view.
std::vector<engine::Vec2> zigzag(float y0) {
    std::vector<engine::Vec2> p;
    float x = 0, y = y0;
    for (int i = 0; i < 400; ++i) {
        p.push_back({x, y});
        if (i % 2 == 0) x += 128;
        else y += (i % 4 == 1) ? 64 : -64;
    }
    return p;
}

// A full wave all at once: four kinds, a third slowed, a tenth marked.
void add_wave(engine::Node& root, int count) {
    auto* level = static_cast<WaveLevel*>(root.add_child(std::make_unique<WaveLevel>()));
    level->make_child<EnemyStatusManager>();
    auto* sp = level->make_child<WaveSpawnPoint>();
    for (int i = 0; i < 4; ++i) sp->paths.push_back(zigzag(120.0f + float(i) * 150.0f));
    const Enemies::Types kinds[] = {Enemies::Types::GRUNT, Enemies::Types::RUNNER, Enemies::Types::GRUNT_ELITE,
                                    Enemies::Types::LEAPER};
    for (int i = 0; i < count; ++i) {
        auto e = Enemies::instantiate(kinds[i % 4]);
        e->spawn_point = sp;
        e->path_offset = Enemies::get_path_offset(kinds[i % 4]);
        e->traversed_path_length = -float(i % 75) * 24.0f;
        auto* added = static_cast<Enemy*>(level->add_child(std::move(e)));
        if (i % 3 == 0)
            Status::apply_status(StatusEntity::create({.status_type = Status::Type::ENEMY_SLOW, .target = added, .effect_value = 0.3}));
        if (i % 10 == 2)
            Status::apply_status(StatusEntity::create({.status_type = Status::Type::ENEMY_VULNERABLE, .target = added}));
    }
}

// The program's start-up order (app/main.cpp), up to the first frame's draw:
// the heap, the content folder, a window with GL, the game with its audio and
// display, and the drawing side. `ok` is false when a step failed.
struct BenchGame {
    const Clock::time_point launched = Clock::now();
    fs::path content;
    std::unique_ptr<engine::Window> window;
    std::shared_ptr<engine::GlBackend> gl;
    std::shared_ptr<EngineAudioOutput> audio;
    std::unique_ptr<GameMainLoop> game;
    // The drawing side, made after the game has started, as the program does.
    struct Drawing {
        engine::FreeTypeShaper shaper;
        engine::TextureStore textures;
        engine::TextSystem text{shaper, textures};
        engine::ShaderRegistry shaders;
        engine::Canvas canvas{textures, &text};
        std::optional<RenderDemo> demo;
        engine::SceneDrawer drawer;
        std::vector<engine::MaterialId> warm;
    };
    std::unique_ptr<Drawing> d;
    bool ok = false;

    /// `with_demo`: the renderer's development scene is drawn behind the tree.
    explicit BenchGame(bool with_demo) {
        mallopt(M_MMAP_THRESHOLD, 1 << 20); // as the program does
        engine::HeapPages::prefer_large_pages();
        content = engine::ContentFolder::find_upwards(fs::path(COREHOLD_SOURCE_DIR), "upgrades/catalogue.txt");
        if (content.empty()) content = COREHOLD_CONTENT_DIR;
        engine::ContentFolder::set(content);
        if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return;
        engine::WindowOptions options;
        options.design_size = RenderDemo::DESIGN_SIZE;
        std::string error;
        window = engine::Window::create(options, error);
        if (!window) return;
        gl = std::make_shared<engine::GlBackend>();
        if (!gl->ok()) return;
        ServicesConfig config;
        audio = EngineAudioOutput::from_content(nullptr);
        config.audio_output = audio;
        config.display = std::make_shared<WindowDisplay>(*window, gl);
        game = std::make_unique<GameMainLoop>(BuildFlags::compiled(), std::move(config));
        game->start();
        d = std::make_unique<Drawing>();
        if (with_demo) d->demo.emplace(d->textures, d->shaders);
        game->tree().get_root()->make_child<engine::GuiRoot>()->set_viewport_size(RenderDemo::DESIGN_SIZE);
        d->warm = ShaderCache::register_shaders(d->shaders);
        gl->set_shaders(d->shaders);
        ok = true;
    }

    ~BenchGame() {
        game.reset();
        gl.reset();
        window.reset();
        SDL_Quit();
    }

    /// One frame of the tree (behind it the development scene, when asked for).
    void draw() {
        gl->set_output(window->drawable_size(), window->content_viewport());
        d->canvas.begin_frame(RenderDemo::DESIGN_SIZE);
        if (d->demo) d->demo->draw(d->canvas, 0.0f);
        d->drawer.draw(game->tree(), d->canvas, RenderDemo::DESIGN_SIZE);
        gl->render(d->canvas.finish(), d->textures);
        d->text.end_frame();
        window->present();
    }

    /// What the program does once its first frame is out.
    void after_first_frame() {
        const auto ms = std::chrono::duration<double, std::milli>(Clock::now() - launched);
        engine::log_info("First frame " + std::to_string(long(ms.count())) + " ms after start");
        audio->start_device(std::make_unique<engine::SdlAudioBackend>());
        gl->warm_up(d->shaders);
        game->tree().get_root()->add_child(std::make_unique<ShaderCache>(d->warm));
    }
};

// The program's start-up with the wave added before the first frame. Returns
// the exit code.
int run_wave_scene(int enemies, long frames, long level_ticks) {
    BenchGame bench(true);
    if (!bench.ok) return 1;
    add_wave(*bench.game->tree().get_root(), enemies);
    for (long frame = 0; frame < frames; ++frame) {
        bench.window->pump_events();
        bench.game->iterate(1.0 / 60.0);
        bench.draw();
        if (frame == 0) bench.after_first_frame();
    }
    // The largest level of the catalogue beside the scene, its wave at full strength.
    HeadlessLevelRun::Options level;
    level.level = LevelType::LEVEL_10;
    level.seed = 7;
    level.invulnerable_core = true;
    level.max_ticks = level_ticks;
    // What the game's loop does beside each step (a step a frame).
    level.after_tick = [&](std::int64_t) { bench.game->after_steps(1.0 / 60.0); };
    engine::log_info("LEVEL_10: " + HeadlessLevelRun::run(bench.game->tree(), level).line());
    return 0;
}

// LEVEL_10 as the game shows it, replayed from the checked campaign's
// scenario with every 20th step drawn. Returns the exit code.
int run_level_scene() {
    BenchGame bench(false);
    if (!bench.ok) return 1;
    std::optional<ScenarioRecord> record =
        ScenarioLoader::load_scenario_file((bench.content / "scenarios" / "level_10_four_kinds.json").string());
    if (!record) return 1;
    bench.window->pump_events();
    bench.draw();
    bench.after_first_frame();
    HeadlessLevelRun::Options level;
    level.level = LevelType::LEVEL_10;
    level.scenario = record;
    level.show_hud = true;
    level.after_tick = [&](std::int64_t tick) {
        bench.game->after_steps(1.0 / 60.0); // as the game's loop does beside each step
        if (tick % 20 != 0) return;
        bench.window->pump_events();
        bench.draw();
    };
    engine::log_info("LEVEL_10: " + HeadlessLevelRun::run(bench.game->tree(), level).line());
    return 0;
}

// --- the driver ----------------------------------------------------------------

struct Run {
    double first_frame_ms = -1;
    double exit_ms = -1; // stands in for the first frame with `--frames 1` of a program that does not log it
    long peak_kb = 0;
    int status = -1;
};

// Runs `argv` with the headless drivers and `data_dir` as its data home; the
// first frame is when a line with "First frame" arrives on its output.
Run run_child(const std::vector<std::string>& argv, const fs::path& data_dir) {
    Run run;
    int pipe_fd[2];
    if (pipe(pipe_fd) != 0) return run;
    const Clock::time_point t0 = Clock::now();
    pid_t pid = fork();
    if (pid == 0) {
        dup2(pipe_fd[1], STDOUT_FILENO);
        dup2(pipe_fd[1], STDERR_FILENO);
        close(pipe_fd[0]);
        close(pipe_fd[1]);
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        setenv("XDG_DATA_HOME", data_dir.c_str(), 1);
        std::vector<char*> args;
        for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        execv(args[0], args.data());
        _exit(127);
    }
    close(pipe_fd[1]);
    if (pid < 0) {
        close(pipe_fd[0]);
        return run;
    }
    std::string seen;
    char buf[4096];
    for (ssize_t n; (n = read(pipe_fd[0], buf, sizeof buf)) > 0;) {
        seen.append(buf, std::size_t(n));
        if (run.first_frame_ms < 0 && seen.find("First frame") != std::string::npos)
            run.first_frame_ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
    }
    close(pipe_fd[0]);
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    run.exit_ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.peak_kb = usage.ru_maxrss;
    if (run.status != 0) std::fprintf(stderr, "child failed (%d):\n%s\n", run.status, seen.c_str());
    return run;
}

template <typename T>
T median(std::vector<T> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? T{} : v[v.size() / 2];
}

void report(const char* name, const std::vector<Run>& runs) {
    std::vector<double> ms, exit_ms;
    std::vector<long> kb;
    for (const Run& r : runs) {
        if (r.first_frame_ms >= 0) ms.push_back(r.first_frame_ms);
        exit_ms.push_back(r.exit_ms);
        kb.push_back(r.peak_kb);
    }
    std::printf("%-22s first frame %7.0f ms%s (median of %zu)   peak RSS median %5.0f MB, max %5.0f MB\n", name,
                ms.empty() ? median(exit_ms) : median(ms), ms.empty() ? " (to exit)" : "", runs.size(), double(median(kb)) / 1024.0, double(*std::max_element(kb.begin(), kb.end())) / 1024.0);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv) {
    int runs = 7;
    int wave = 300;
    long frames = 180;
    long level_ticks = 60 * 60 * 3;
    std::string program;
    std::string subject;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string a = argv[i];
        if (a == "--runs") runs = std::max(1, std::atoi(argv[i + 1]));
        else if (a == "--program") program = argv[i + 1];
        else if (a == "--wave") wave = std::max(0, std::atoi(argv[i + 1]));
        else if (a == "--subject") subject = argv[i + 1];
        else if (a == "--frames") frames = std::max(1L, std::atol(argv[i + 1]));
        else if (a == "--level-ticks") level_ticks = std::max(1L, std::atol(argv[i + 1]));
        else {
            std::fprintf(stderr, "usage: startup [--runs N] [--program PATH] [--wave N]\n");
            return 2;
        }
    }
    if (subject == "wave") return run_wave_scene(wave, frames, level_ticks);
    if (subject == "level") return run_level_scene();

    const fs::path self = fs::canonical("/proc/self/exe");
    if (program.empty()) program = (self.parent_path().parent_path() / "corehold").string();
    if (!fs::exists(program)) {
        std::fprintf(stderr, "startup: no program at %s (give --program)\n", program.c_str());
        return 1;
    }
    const fs::path scratch = fs::temp_directory_path() / ("corehold-startup-" + std::to_string(getpid()));
    std::printf("program %s, %d runs per case\n", program.c_str(), runs);
    auto fresh = [&](const std::string& name) {
        fs::path d = scratch / name;
        fs::remove_all(d);
        fs::create_directories(d);
        return d;
    };
    std::vector<Run> cold, cold_long, warm, dev_long, wave_long, level_long;
    for (int i = 0; i < runs; ++i) cold.push_back(run_child({program, "--frames", "1"}, fresh("cold")));
    report("dev, cold cache", cold);
    for (int i = 0; i < runs; ++i) cold_long.push_back(run_child({program, "--frames", "180"}, fresh("cold")));
    report("dev, cold, 3 s", cold_long);
    const fs::path warm_dir = fresh("warm");
    run_child({program, "--frames", "180"}, warm_dir); // fills the cache
    for (int i = 0; i < runs; ++i) warm.push_back(run_child({program, "--frames", "1"}, warm_dir));
    report("dev, warm cache", warm);
    for (int i = 0; i < runs; ++i) dev_long.push_back(run_child({program, "--frames", "180"}, warm_dir));
    report("dev, 3 s", dev_long);
    const std::string waves = std::to_string(wave);
    for (int i = 0; i < runs; ++i)
        wave_long.push_back(run_child({self.string(), "--subject", "wave", "--wave", waves}, warm_dir));
    report(("wave of " + waves + ", 3 s").c_str(), wave_long);
    // Once: the whole level takes about a minute with a software renderer.
    level_long.push_back(run_child({self.string(), "--subject", "level"}, warm_dir));
    report("LEVEL_10 drawn", level_long);
    fs::remove_all(scratch);
    return 0;
}
