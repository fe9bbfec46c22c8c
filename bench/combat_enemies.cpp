// Combat costs: one physics step of 1,000 enemies walking long paths with
// statuses on them, and 10,000 hits through their hooks.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/core/task.h"
#include "engine/scene/node2d.h"
#include "engine/scene/scene_tree.h"
#include "effects/combat/explosion.h"
#include "entities/enemy/enemy.h"
#include "gameplay/damage/damage.h"
#include "gameplay/damage/damage_entity.h"
#include "gameplay/damage/damage_options.h"
#include "gameplay/level/level_interface.h"
#include "gameplay/status/status_entity.h"
#include "gameplay/status/status_options.h"
#include "gameplay/status_effects/enemy_status_manager.h"
#include "utilities/collision_check.h"

namespace {
using engine::Vec2;
using T = Enemies::Types;
using ST = Status::Type;

// Hands its paths out in turn: get_spawn_index advances the counter and get_path_for_enemy reads
// it back, so the index has to be drawn before the path is asked for. The paths must be filled in
// before the first enemy asks, because their count is the divisor.
class BenchSpawnPoint : public engine::Node2D, public LevelInterface::SpawnPointInterface {
public:
    std::vector<std::vector<Vec2>> paths;
    std::vector<Vec2> jumps;
    int next = 0;
    int get_spawn_index() override { return next++; }
    LevelInterface::EnemyPath get_path_for_enemy(const Enemy&, int) override {
        // Uses the index drawn last, not the int argument. With four paths the first draw leaves
        // next at 1 and gives path 0; the fifth leaves it at 5 and gives path 0 again.
        int i = (next - 1) % int(paths.size());
        return {paths[i], i};
    }
    const std::vector<Vec2>& get_jump_world_coords() const override { return jumps; }
};

class BenchLevel : public engine::Node2D, public LevelInterface {
public:
    // Node2D is the first base, so that part already exists when *this goes to LevelInterface.
    BenchLevel() : LevelInterface(*this, 2024) {}
    engine::Node2D* get_level_node() override { return this; }
};

/// Long zigzag paths of 128-unit cells so nobody reaches the core while measured.
std::vector<Vec2> zigzag(float y0) {
    std::vector<Vec2> p;
    float x = 0, y = y0;
    // Even steps go 384 right, odd ones alternately 128 up and down in y: (0, y0), (384, y0),
    // (384, y0+128), (768, y0+128), (768, y0). The 800 points span 204,672 units and stay within
    // 128 of y0.
    for (int i = 0; i < 800; ++i) {
        p.push_back({x, y});
        if (i % 2 == 0) x += 128 * 3;
        else y += (i % 4 == 1) ? 128 : -128;
    }
    return p;
}

struct Arena {
    std::unique_ptr<engine::SceneTree> tree = std::make_unique<engine::SceneTree>();
    BenchLevel* level = nullptr;
    // Borrowed pointers: the nodes belong to the tree, so these must not be used after it is
    // reset.
    std::vector<Enemy*> enemies;

    explicit Arena(int count) {
        level = static_cast<BenchLevel*>(tree->get_root()->add_child(std::make_unique<BenchLevel>()));
        level->make_child<EnemyStatusManager>();
        auto* sp = level->make_child<BenchSpawnPoint>();
        // Lanes start 600 apart and are 128 high, so they do not overlap.
        for (int i = 0; i < 4; ++i) sp->paths.push_back(zigzag(float(i) * 600.0f));
        const T kinds[] = {T::GRUNT, T::RUNNER, T::GRUNT_ELITE, T::LEAPER};
        for (int i = 0; i < count; ++i) {
            auto e = Enemies::instantiate(kinds[i % 4]);
            e->spawn_point = sp;
            e->path_offset = Enemies::get_path_offset(kinds[i % 4]);
            // Staggers the starting progress from 0 down to -980 in steps of 20, repeating every
            // 50 enemies, so that they do not all move as one clump.
            e->traversed_path_length = -float(i % 50) * 20.0f;
            e->wave_prop_overrides.set("max_health", 1000000);
            // The move empties e, so whatever follows has to go through added.
            Enemy* added = static_cast<Enemy*>(level->add_child(std::move(e)));
            // Keeps the crowd at its full count however many hits the benchmarks land.
            added->health_component->infinite_health = true;
            enemies.push_back(added);
        }
        // A third slowed, a sixth sped up, a tenth vulnerable (the marked kind: until removed).
        for (int i = 0; i < count; ++i) {
            // Slow and fast never meet on one enemy, since i % 6 == 1 implies i % 3 == 1.
            // Vulnerable can join slow, as at i = 12. Of 1,000 enemies 334 are slowed, 167 sped up
            // and 100 vulnerable.
            Enemy* e = enemies[i];
            if (i % 3 == 0)
                Status::apply_status(StatusEntity::create({.status_type = ST::ENEMY_SLOW, .target = e, .effect_value = 0.3}));
            if (i % 6 == 1)
                Status::apply_status(StatusEntity::create({.status_type = ST::ENEMY_FAST, .target = e, .effect_value = 0.5}));
            if (i % 10 == 2) Status::apply_status(StatusEntity::create({.status_type = ST::ENEMY_VULNERABLE, .target = e}));
        }
        // Two seconds: the bodies have grown in and their springs rest.
        for (int i = 0; i < 120; ++i) tree->step_physics();
    }
    ~Arena() {
        // Members are destroyed only after this body, so the explicit reset is what makes the
        // nodes go before the task registry is emptied.
        tree.reset();
        engine::detail::TaskRegistry::destroy_all();
    }
};
} // namespace

static void BM_PhysicsStep1000EnemiesWithStatuses(benchmark::State& state) {
    // Built outside the timed loop; the same enemies walk on from one iteration to the next.
    Arena arena(1000);
    for (auto _ : state) arena.tree->step_physics();
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_PhysicsStep1000EnemiesWithStatuses)->Unit(benchmark::kMicrosecond);

static void BM_TenThousandHits(benchmark::State& state) {
    Arena arena(1000);
    for (auto _ : state) {
        for (int i = 0; i < 10000; ++i) {
            // Spreads the hits evenly, ten per enemy in each iteration. The divisor must not
            // exceed the arena's count.
            Enemy* e = arena.enemies[i % 1000];
            Damage::apply_damage(DamageEntity::create({.damage = 20.0,
                                                       .damage_variance = 0.2,
                                                       .target = e,
                                                       .report_as = DamageComponent::DamageReportType::ARROW_TOWER}));
        }
    }
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_TenThousandHits)->Unit(benchmark::kMicrosecond);

static void BM_ExplosionInACrowd(benchmark::State& state) {
    Arena arena(1000);
    for (auto _ : state) {
        // Read anew each time, because the step below moves the enemy.
        Vec2 at = arena.enemies[0]->get_global_position();
        benchmark::DoNotOptimize(Explosion::explode_at(arena.level->world(), at, ExplosionEntity({.base_damage = 10.0})));
        arena.tree->step_physics();  // the blasts free themselves as frames pass
    }
}
BENCHMARK(BM_ExplosionInACrowd)->Unit(benchmark::kMicrosecond);

// The worst case for the body springs: every enemy was just hit, so its
// position and scale springs move during the step.
static void BM_PhysicsStepRightAfterEveryEnemyWasHit(benchmark::State& state) {
    Arena arena(1000);
    for (auto _ : state) {
        // Landing the hits stays off the clock; only the step that follows is measured.
        state.PauseTiming();
        for (Enemy* e : arena.enemies)
            Damage::apply_damage(DamageEntity::create({.damage = 5.0, .target = e, .direction = engine::Vec2(1, 0)}));
        state.ResumeTiming();
        arena.tree->step_physics();
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_PhysicsStepRightAfterEveryEnemyWasHit)->Unit(benchmark::kMicrosecond);
