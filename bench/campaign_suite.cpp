// The checked campaign played headless, as CI plays it: every scenario of
// content/scenarios/campaign.suite with the seed it carries, one after the
// other through the suite runner, each in a game of its own (a level played
// after another in the same game can end otherwise). The time is the replays'
// alone, start-up left out; a counter per scenario gives its own
// milliseconds, so a slow level shows by name.

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <map>

#include "engine/io/user_files.h"
#include "gameplay/level/headless_level_run.h"
#include "gameplay/scenario_loader/scenario_suite.h"
#include "gameplay/scenario_loader/scenario_suite_runner.h"
#include "utilities/game_main_loop.h"

namespace {

void BM_CampaignSuite(benchmark::State& state) {
    const std::filesystem::path folder = std::filesystem::path(COREHOLD_CONTENT_DIR) / "scenarios";
    std::optional<ScenarioSuite> suite = ScenarioSuite::load_file(folder / "campaign.suite", folder);
    if (!suite) {
        state.SkipWithError("the campaign suite cannot be read");
        return;
    }
    const std::filesystem::path data = std::filesystem::temp_directory_path() / "corehold-bench-suite";
    engine::user_files::set_user_data_root(data);
    ServicesConfig config;
    config.console_output = [](std::string_view) {};
    config.console_rich_output = [](std::string_view) {};

    std::map<std::string, double> milliseconds;
    int passed = 0;
    std::string failed;
    for (auto _ : state) {
        ScenarioSuiteRunner runner;
        runner.print = [](const std::string&) {};
        double seconds = 0.0;
        runner.run_suite_with(*suite, [&](const ScenarioRecord& record) {
            auto game = std::make_unique<GameMainLoop>(BuildFlags{}, config);
            game->start();
            HeadlessLevelRun::Options options;
            options.level = record.level_type().value_or(LevelType::LEVEL_1);
            options.mode = record.mode;
            options.scenario = record;
            options.seed = record.seed.value_or(1);
            const auto started = std::chrono::steady_clock::now();
            const HeadlessLevelRun::Result result = HeadlessLevelRun::run(game->tree(), options);
            const double taken = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
            seconds += taken;
            milliseconds[record.name] += taken * 1000.0;
            return result.won;
        });
        state.SetIterationTime(seconds);
        passed = runner.passed_count();
        failed.clear();
        for (const ScenarioSuiteRunner::ReportItem& item : runner.report)
            if (!item.assertion_met) failed += " " + item.name;
    }
    for (const auto& [name, ms] : milliseconds)
        state.counters[name + "_ms"] = benchmark::Counter(ms, benchmark::Counter::kAvgIterations);
    state.counters["scenarios"] = double(suite->loaded_scenarios.size());
    state.counters["passed"] = double(passed);
    if (!failed.empty()) state.SkipWithError(("did not end as they assert:" + failed).c_str());
    engine::user_files::set_user_data_root({});
}
BENCHMARK(BM_CampaignSuite)->Unit(benchmark::kMillisecond)->Iterations(2)->UseManualTime();

} // namespace
