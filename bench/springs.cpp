// Animator costs: a physics step with many springs writing a node property,
// and the same number of springs at rest (which should cost nothing).
#include <benchmark/benchmark.h>

#include "effects/spring.h"
#include "engine/scene/node2d.h"
#include "engine/scene/scene_tree.h"

namespace {
void make_springs(engine::SceneTree& tree, int count, bool moving) {
    engine::Node* world = tree.get_root()->make_child<engine::Node2D>("World");
    for (int i = 0; i < count; ++i) {
        auto* sprite = world->make_child<engine::Node2D>();
        Spring* s = Spring::create({.add_to = sprite,
                                    .animated_node = {sprite},
                                    .animated_prop = "scale",
                                    .start = engine::Vec2{1, 1},
                                    .target = engine::Vec2{1, 1},
                                    .stiffness = 200.0,
                                    .damping = 0.0});
        // Undamped springs around a target they keep missing never settle.
        if (moving) s->set_target(engine::Vec2{2, 2});
    }
}
}  // namespace

static void BM_MovingSprings(benchmark::State& state) {
    engine::SceneTree tree;
    make_springs(tree, static_cast<int>(state.range(0)), true);
    for (auto _ : state) tree.step_physics();
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_MovingSprings)->Arg(1000)->Arg(10000);

static void BM_SpringsAtRest(benchmark::State& state) {
    engine::SceneTree tree;
    make_springs(tree, static_cast<int>(state.range(0)), false);
    for (auto _ : state) tree.step_physics();
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SpringsAtRest)->Arg(10000);
