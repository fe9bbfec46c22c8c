// Shape queries over a field of moving bodies, the way towers look for targets:
// every step all bodies move, then a batch of circle queries runs.

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "engine/physics/physics_world.h"

using namespace engine;

namespace {

// Bodies and queries meet through these bits: a query with mask ENEMY asks for bit 0 alone, while
// the pools sit on bit 3 (value 8).
constexpr LayerMask ENEMY = 1u << 0;
constexpr LayerMask POOL = 1u << 3;
constexpr float WIDTH = 2560.0f, HEIGHT = 1536.0f;

// The generator has a fixed seed, so a given build sets up the same field every run. Draws are
// made in order, bodies first and towers last, so adding or moving a draw changes everything after
// it.
struct Field {
    PhysicsWorld world{128.0f};
    std::vector<BodyId> bodies;
    std::vector<Vec2> velocity;
    std::vector<Vec2> towers;
    std::mt19937 rng{1234};

    explicit Field(int count, int tower_count = 100) {
        std::uniform_real_distribution<float> x(0, WIDTH), y(0, HEIGHT), v(-3, 3), r(8, 24);
        for (int i = 0; i < count; ++i) {
            BodyDef def;
            def.kind = BodyKind::AREA;
            def.position = {x(rng), y(rng)};
            def.layers = ENEMY;
            def.owner = static_cast<ObjectId>(i + 1);
            def.shapes = {Shape::circle(r(rng))};
            bodies.push_back(world.create_body(def));
            velocity.push_back({v(rng), v(rng)});
        }
        for (int i = 0; i < tower_count; ++i) towers.push_back({x(rng), y(rng)});
    }

    void move_all() {
        for (size_t i = 0; i < bodies.size(); ++i) {
            // The edge test comes after the step and the position is not clamped, so a body may
            // sit up to 3 units outside for one step. At x = 2559 with velocity 3 it is stored at
            // 2562, its velocity turns to -3, and the next step brings it back to 2559.
            Vec2 p = world.get_position(bodies[i]) + velocity[i];
            if (p.x < 0 || p.x > WIDTH) velocity[i].x = -velocity[i].x;
            if (p.y < 0 || p.y > HEIGHT) velocity[i].y = -velocity[i].y;
            world.set_position(bodies[i], p);
        }
    }

    // A body counts once for each tower circle that finds it, so the sum can exceed the number of
    // bodies.
    size_t query_all(float radius) const {
        size_t found = 0;
        for (Vec2 t : towers) found += world.overlap_circle(t, radius, {.mask = ENEMY}).size();
        return found;
    }
};

// The target figure: move 2,000 bodies, then 100 circle queries of tower range.
void BM_MoveAndQuery(benchmark::State& state) {
    Field field(static_cast<int>(state.range(0)));
    size_t found = 0;
    for (auto _ : state) {
        field.move_all();
        found += field.query_all(static_cast<float>(state.range(1)));
    }
    // The 100.0 must match the default tower_count of Field, which this benchmark relies on. With
    // 3 iterations and 2100 found, the counter shows 7.
    state.counters["hits_per_query"] =
        benchmark::Counter(static_cast<double>(found) / (static_cast<double>(state.iterations()) * 100.0));
}
// Each pair is body count, then query radius.
BENCHMARK(BM_MoveAndQuery)->Args({2000, 150})->Args({2000, 400})->Args({10000, 150})->Unit(benchmark::kMicrosecond);

void BM_MoveOnly(benchmark::State& state) {
    // With no towers nothing is queried; the bodies are the same as in a 2000-body field with
    // towers, since those are drawn last.
    Field field(static_cast<int>(state.range(0)), 0);
    for (auto _ : state) field.move_all();
}
BENCHMARK(BM_MoveOnly)->Arg(2000)->Unit(benchmark::kMicrosecond);

void BM_Rays(benchmark::State& state) {
    Field field(2000);
    // 6.28 is just under a full turn, so rays go in all directions. The angles come from the
    // field's own generator, inside the timed loop.
    std::uniform_real_distribution<float> angle(0, 6.28f);
    for (auto _ : state) {
        field.move_all();
        int hits = 0;
        for (Vec2 t : field.towers)
            hits += field.world.ray_cast(t, t + Vec2::from_angle(angle(field.rng)) * 300.0f, {.mask = ENEMY, .hit_areas = true})
                        .has_value();
        benchmark::DoNotOptimize(hits);
    }
}
BENCHMARK(BM_Rays)->Unit(benchmark::kMicrosecond);

// Step with 50 ground pools detecting the moving bodies.
void BM_MoveAndStepWithPools(benchmark::State& state) {
    Field field(2000, 0);
    std::uniform_real_distribution<float> x(0, WIDTH), y(0, HEIGHT);
    for (int i = 0; i < 50; ++i) {
        BodyDef def;
        def.kind = BodyKind::AREA;
        def.position = {x(field.rng), y(field.rng)};
        def.layers = POOL;
        def.mask = ENEMY;
        def.shapes = {Shape::circle(48)};
        // The pool's id is not added to bodies, so move_all leaves it in place.
        field.world.create_body(def);
    }
    size_t events = 0;
    for (auto _ : state) {
        field.move_all();
        field.world.step();
        events += field.world.enter_events().size() + field.world.exit_events().size();
    }
    state.counters["events_per_step"] =
        benchmark::Counter(static_cast<double>(events) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_MoveAndStepWithPools)->Unit(benchmark::kMicrosecond);

} // namespace
