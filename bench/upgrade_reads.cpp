// Upgrade reads as gameplay makes them, through upgrade_values(): in the
// game's full context (the service found among the others) and with no
// context (the none-bought source).
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/scene/scene_tree.h"
#include "utilities/services.h"
#include "utilities/upgrade_values.h"
#include "utilities/upgrades.h"

namespace {
/// A few reads of one burn tick's worth.
double burn_reads() {
    const UpgradeValues& u = upgrade_values();
    return u.get_value(UpgradeId::BURN_DAMAGE) + u.get_value(UpgradeId::BURN_DAMAGE_EXTRA) +
           u.get_data_value(UpgradeId::BURN_DAMAGE_EXTRA_FOR_REDUCED_TICK_RATE, "damage_increase", 0.0);
}
} // namespace

static void BM_UpgradeReadsInTheGameContext(benchmark::State& state) {
    engine::SceneTree tree;
    ServicesConfig config;
    config.console_output = [](std::string_view) {};
    Services services(tree, BuildFlags{}, config);
    services.get<Upgrades>().increase_level(UpgradeId::ARROW_TOWER_UNLOCK, true);
    for (auto _ : state) benchmark::DoNotOptimize(burn_reads());
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_UpgradeReadsInTheGameContext);

// The door alone: finding the context's source.
static void BM_UpgradeSourceLookupInTheGameContext(benchmark::State& state) {
    engine::SceneTree tree;
    ServicesConfig config;
    config.console_output = [](std::string_view) {};
    Services services(tree, BuildFlags{}, config);
    for (auto _ : state) benchmark::DoNotOptimize(&upgrade_values());
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_UpgradeSourceLookupInTheGameContext);

static void BM_UpgradeReadsWithoutAContext(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(burn_reads());
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_UpgradeReadsWithoutAContext);
