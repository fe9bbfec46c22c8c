// Engine core costs: a physics step over many processing nodes, and signal
// emission with a few listeners.
#include <benchmark/benchmark.h>

#include "engine/core/signal.h"
#include "engine/scene/node2d.h"
#include "engine/scene/scene_tree.h"

using namespace engine;

namespace {
class Mover : public Node2D {
public:
    Vec2 velocity{1.0f, 0.5f};

protected:
    void _physics_process(double delta) override { translate(velocity * static_cast<float>(delta)); }
};
} // namespace

static void BM_PhysicsStep10kNodes(benchmark::State& state) {
    SceneTree tree;
    Node* world = tree.get_root()->make_child<Node2D>("World");
    for (int i = 0; i < 10000; ++i) {
        auto* m = world->make_child<Mover>();
        m->set_physics_process(true);
    }
    // Idle nodes cost nothing: add as many that never process.
    for (int i = 0; i < 10000; ++i) world->make_child<Node2D>();
    for (auto _ : state) tree.step_physics();
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_PhysicsStep10kNodes)->Unit(benchmark::kMicrosecond);

static void BM_SignalEmitFourListeners(benchmark::State& state) {
    Signal<int, double> sig;
    double sum = 0;
    Node owner;
    for (int i = 0; i < 4; ++i) sig.connect([&](int a, double b) { sum += a * b; }, &owner);
    for (auto _ : state) sig.emit(3, 0.5);
    benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_SignalEmitFourListeners);

static void BM_SignalEmitNoListeners(benchmark::State& state) {
    Signal<int> sig;
    for (auto _ : state) sig.emit(1);
}
BENCHMARK(BM_SignalEmitNoListeners);
