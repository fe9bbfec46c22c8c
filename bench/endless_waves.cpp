// Endless waves 1 to 500 of every level that has an endless mode, from a
// fresh generator each time (the generator reads its curve when it is made).

#include <benchmark/benchmark.h>

#include "levels/levels.h"
#include "levels/wave_generator.h"

namespace {
const Levels& catalogue() {
    static const Levels levels;
    return levels;
}

void run_levels(benchmark::State& state, bool verbose) {
    const Levels& levels = catalogue();
    std::int64_t entries = 0;
    for (auto _ : state) {
        for (int order = 1; order <= 10; ++order) {
            LevelType level = *Levels::get_level_type_by_order(order);
            if (!levels.has_level_endless_mode(level)) continue;
            WaveGenerator generator(levels, level, Mode::ENDLESS);
            generator.set_verbose(verbose);
            for (int w = 0; w < 500; ++w) {
                Wave wave = generator.get_next_wave(w);
                entries += static_cast<std::int64_t>(wave.entries.size());
                benchmark::DoNotOptimize(generator.get_health_modifier(w));
                benchmark::DoNotOptimize(generator.get_boss_health_multiplier(w));
            }
        }
    }
    state.counters["entries"] = benchmark::Counter(static_cast<double>(entries), benchmark::Counter::kAvgIterations);
}

void BM_EndlessWaves500EveryLevel(benchmark::State& state) { run_levels(state, false); }
BENCHMARK(BM_EndlessWaves500EveryLevel)->Unit(benchmark::kMillisecond);

// With the developer lines formatted (a development build's sink discards them here).
void BM_EndlessWaves500EveryLevelVerbose(benchmark::State& state) { run_levels(state, true); }
BENCHMARK(BM_EndlessWaves500EveryLevelVerbose)->Unit(benchmark::kMillisecond);
} // namespace
