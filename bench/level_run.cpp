// A whole NORMAL level played headless. With no towers the enemies walk to a
// core that loses no health, so every wave spawns, walks its route and
// leaves; with towers, LEVEL_1 is replayed from the fixed arrow-tower scenario
// of content/scenarios (towers firing, arrows flying, gems picked up) and won.
// The counter gives simulated seconds per real second.

#include <benchmark/benchmark.h>

#include <filesystem>

#include "engine/io/user_files.h"
#include "gameplay/level/headless_level_run.h"
#include "gameplay/scenario_loader/scenario_loader.h"
#include "utilities/game_main_loop.h"

namespace {

void run_level(benchmark::State& state, LevelType level, std::optional<ScenarioRecord> scenario = std::nullopt) {
    const std::filesystem::path data = std::filesystem::temp_directory_path() / "corehold-bench-level";
    engine::user_files::set_user_data_root(data);
    ServicesConfig config;
    config.console_output = [](std::string_view) {};
    config.console_rich_output = [](std::string_view) {};
    auto game = std::make_unique<GameMainLoop>(BuildFlags{}, config);
    game->start();
    double simulated = 0.0;
    std::int64_t waves = 0;
    bool won = true;
    for (auto _ : state) {
        HeadlessLevelRun::Options options;
        options.level = level;
        options.seed = 7;
        options.invulnerable_core = !scenario;
        options.scenario = scenario;
        HeadlessLevelRun::Result result = HeadlessLevelRun::run(game->tree(), options);
        simulated += double(result.ticks) / 60.0;
        waves += result.waves_completed;
        won = won && result.won;
    }
    state.counters["sim_seconds_per_second"] = benchmark::Counter(simulated, benchmark::Counter::kIsRate);
    state.counters["sim_seconds"] = benchmark::Counter(simulated, benchmark::Counter::kAvgIterations);
    state.counters["waves"] = benchmark::Counter(double(waves), benchmark::Counter::kAvgIterations);
    if (!won) state.SkipWithError("the level did not end in victory");
    game.reset();
    engine::user_files::set_user_data_root({});
}

void BM_Level1NormalNoTowers(benchmark::State& state) { run_level(state, LevelType::LEVEL_1); }
BENCHMARK(BM_Level1NormalNoTowers)->Unit(benchmark::kMillisecond);

void BM_Level9NormalNoTowers(benchmark::State& state) { run_level(state, LevelType::LEVEL_9); }
BENCHMARK(BM_Level9NormalNoTowers)->Unit(benchmark::kMillisecond);

void BM_Level1NormalArrowTowers(benchmark::State& state) {
    const std::string file = std::string(COREHOLD_CONTENT_DIR) + "/scenarios/level_1_arrow_towers.json";
    std::optional<ScenarioRecord> scenario = ScenarioLoader::load_scenario_file(file);
    if (!scenario) {
        state.SkipWithError("the arrow-tower scenario cannot be read");
        return;
    }
    run_level(state, LevelType::LEVEL_1, scenario);
}
BENCHMARK(BM_Level1NormalArrowTowers)->Unit(benchmark::kMillisecond);

} // namespace
