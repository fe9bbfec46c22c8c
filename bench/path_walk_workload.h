#pragma once
// The path-walk workload: enemies of the game's own class walk one zigzag path
// while towers look for them every step and hit the one furthest along once a
// second, through the game's queries and damage. An enemy that reaches the end
// or dies starts again at the path start with full health, so the field stays
// full for as long as the run lasts.
//
// Header only, so the path_walk program and its smoke test share one copy.

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <ctime>
#include <memory>
#include <vector>

#include "engine/core/heap_pages.h"
#include "engine/core/task.h"
#include "engine/math/vec2.h"
#include "engine/random/rng.h"
#include "engine/scene/node2d.h"
#include "engine/scene/scene_tree.h"

#include "entities/enemy/enemy.h"
#include "entities/enemy/grunt.h"
#include "gameplay/damage/damage.h"
#include "gameplay/damage/damage_entity.h"
#include "gameplay/damage/damage_options.h"
#include "gameplay/health/health_component.h"
#include "gameplay/level/level_interface.h"
#include "gameplay/level/level_world.h"
#include "utilities/collision_check.h"

namespace path_walk {

constexpr int PATH_POINTS = 21;
constexpr float PATH_STEP_X = 128.0f;
constexpr float PATH_LOW_Y = 576.0f, PATH_HIGH_Y = 960.0f;
// The enemies are grunts, the plain walkers at 100 units/s.
constexpr float ENEMY_RADIUS = 24.0f;
constexpr int ENEMY_HEALTH = 100;
/// Enemies start spread over this share of the path.
constexpr double START_SPREAD = 0.9;
constexpr float FIELD_WIDTH = 2560.0f;
constexpr float TOWER_LOW_Y = 512.0f, TOWER_HIGH_Y = 1024.0f;
constexpr float TOWER_RANGE = 300.0f;
// Enemies carry the game's own hit circle. Two circles overlap when their
// centres are closer than the sum of the radii, so widening the query by the
// difference finds exactly the enemies a circle of ENEMY_RADIUS would.
constexpr float TOWER_QUERY_RADIUS = TOWER_RANGE + (ENEMY_RADIUS - Enemy::AREA_RADIUS);
constexpr int TOWER_MAX_TARGETS = 32;
constexpr double TOWER_COOLDOWN = 1.0;
/// Tower i's first cooldown runs out at i × this.
constexpr double TOWER_STAGGER = 1.0 / 40.0;
constexpr double TOWER_DAMAGE = 15.0;

struct Config {
    int enemies = 1000;
    int towers = 40;
    int steps = 3600;
    /// Also run one frame after each physics step (the headless game loop).
    bool with_frames = false;
};

struct Counts {
    int64_t hits = 0;
    int64_t kills = 0;
    int64_t laps = 0;
    bool operator==(const Counts&) const = default;
};

struct Result {
    Counts counts;
    /// Wall time of the steps alone, not of the set-up.
    double step_seconds = 0.0;
    /// Processor time of the same (what a busy machine's other work does not add to).
    double step_cpu_seconds = 0.0;
    /// Enemies still walking when the steps are over (all of them, unless a restart failed).
    int enemies_walking = 0;
    /// Sum over the enemies in index order of each position's x as a float: two builds
    /// (or the hand-written reference) that walk alike print the same whole number.
    double position_checksum = 0.0;
};

/// Point i at (128 i, 576 for even i, else 960): 20 equal diagonal segments.
inline std::vector<engine::Vec2> make_path() {
    std::vector<engine::Vec2> points;
    points.reserve(PATH_POINTS);
    for (int i = 0; i < PATH_POINTS; ++i)
        points.push_back({PATH_STEP_X * float(i), i % 2 == 0 ? PATH_LOW_Y : PATH_HIGH_Y});
    return points;
}

inline double path_length(const std::vector<engine::Vec2>& points) {
    double total = 0.0;
    for (size_t i = 1; i < points.size(); ++i) total += points[i - 1].distance_to(points[i]);
    return total;
}

/// Towers alternate between two rows, evenly spread across the field.
inline engine::Vec2 tower_position(int index, int tower_count) {
    return {(float(index) + 0.5f) * FIELD_WIDTH / float(tower_count), index % 2 == 0 ? TOWER_LOW_Y : TOWER_HIGH_Y};
}

/// Puts an enemy back at the path start with full health, as a fresh spawn:
/// a death under way is called off so this same body walks on.
inline void restart_at_path_start(Enemy& enemy) {
    enemy.cancel_tasks();
    enemy.is_dead = false;
    enemy.traversed_path_length = 0.0;
    enemy.path_segment_index = 0;
    enemy.path_segment_start_length = 0.0;
    enemy.previous_states.clear();
    enemy.elapsed_physics_time = 0.0;
    enemy.last_state_registered_at = 0.0;
    enemy.health_component->reset_health();
    enemy.update_velocity_multiplier();
    enemy.move(0.0);
}

/// The level the enemies report to: it counts laps and kills and sends the
/// enemy back to the start once the step is over.
class PathWalkLevel : public engine::Node2D, public LevelInterface {
public:
    static constexpr uint64_t SEED = 20261231;
    Counts counts;

    PathWalkLevel() : LevelInterface(*this, SEED) {}
    engine::Node2D* get_level_node() override { return this; }

    void core_enter_with_enemy(Enemy& enemy) override {
        ++counts.laps;
        restart_later(enemy);
    }
    void register_defeated_enemy(Enemy& enemy, bool) override {
        ++counts.kills;
        restart_later(enemy);
    }

private:
    void restart_later(Enemy& enemy) {
        // Not now: the enemy is inside its own walk or death handler.
        get_tree()->call_deferred([handle = engine::Handle<Enemy>(&enemy)] {
            if (Enemy* e = handle.get()) restart_at_path_start(*e);
        });
    }
};

/// A stand-in tower: every step it looks for enemies in range and, once its
/// cooldown has run out, hits the one furthest along the path (of the first
/// TOWER_MAX_TARGETS the query gives).
class PathWalkTower : public engine::Node2D {
public:
    explicit PathWalkTower(double first_cooldown) : engine::Node2D("Tower"), cooldown_left_(first_cooldown) {}

protected:
    void _enter_tree() override {
        world_ = engine::Handle<LevelWorld>(LevelWorld::of(this));
        set_physics_process(true);
    }

    void _physics_process(double delta) override {
        cooldown_left_ -= delta;
        LevelWorld* world = world_.get();
        if (!world) return;
        static const uint32_t enemy_layer = CollisionCheck::mask_of({"Enemy"});
        const CollisionCheck& shapes = world->collision();
        const engine::Vec2 at = get_global_position();
        // Of the first TOWER_MAX_TARGETS hits in the query's grid order, the living
        // enemy furthest along (the first of equals). Priorities come from the
        // world's dense array: the best hit is found without touching an enemy,
        // and looked up once. Only when that one cannot be shot (it died this
        // step, or is no enemy) do the hits go round again, each looked up.
        bool any = false;
        CollisionCheck::SlotHit best_hit;
        double best = -Enemy::INF;
        shapes.visit_circle(at, TOWER_QUERY_RADIUS, enemy_layer, TOWER_MAX_TARGETS,
                            [&](const CollisionCheck::SlotHit& hit) {
                                const double priority = shapes.priority(hit.slot);
                                if (any && !(priority > best)) return;
                                any = true;
                                best_hit = hit;
                                best = priority;
                            });
        Enemy* target = any ? shootable(best_hit.owner) : nullptr;
        if (any && !target) {
            best = -Enemy::INF;
            shapes.visit_circle(at, TOWER_QUERY_RADIUS, enemy_layer, TOWER_MAX_TARGETS,
                                [&](const CollisionCheck::SlotHit& hit) {
                                    const double priority = shapes.priority(hit.slot);
                                    if (target && !(priority > best)) return;
                                    if (Enemy* enemy = shootable(hit.owner)) {
                                        target = enemy;
                                        best = priority;
                                    }
                                });
        }
        // A hair of rounding must not cost a whole step of cooldown.
        if (cooldown_left_ > 1e-9 || !target) return;
        DamageOptions options;
        options.damage = TOWER_DAMAGE;
        options.source = engine::Handle<engine::Node>(this);
        options.target = engine::Handle<engine::Node>(target);
        options.direction = (target->get_global_position() - at).normalized();
        Damage::apply_damage(DamageEntity::create(options));
        cooldown_left_ = TOWER_COOLDOWN;
    }

private:
    static Enemy* shootable(engine::ObjectId owner) {
        auto* enemy = engine::object_cast<Enemy>(engine::object_from_id(owner));
        return enemy && !enemy->is_dead ? enemy : nullptr;
    }

    engine::Handle<LevelWorld> world_;
    double cooldown_left_;
};

/// The timed part: `steps` physics steps (each with a frame when asked).
/// Kept out of line so a profiler can single it out.
[[gnu::noinline]] inline void run_steps(engine::SceneTree& tree, const Config& config) {
    if (config.with_frames) {
        tree.run_ticks(config.steps);
        return;
    }
    for (int s = 0; s < config.steps; ++s) tree.step_physics();
}

/// Builds the level, runs the steps and tears it all down again.
inline Result run(const Config& config) {
    Result result;
    auto tree = std::make_unique<engine::SceneTree>();
    auto* level = tree->get_root()->make_child<PathWalkLevel>();
    HealthComponent::static_signals.receive_damage.connect(
        [level](const std::shared_ptr<DamageEntity>&) { ++level->counts.hits; }, level);

    const std::vector<engine::Vec2> path = make_path();
    const double length = path_length(path);
    std::vector<Enemy*> enemies;
    enemies.reserve(size_t(std::max(config.enemies, 0)));
    // The enemies go in first, so every step walks them before the towers look.
    for (int k = 0; k < config.enemies; ++k) {
        std::unique_ptr<Enemy> enemy = Grunt::make(Enemies::Types::GRUNT);
        enemy->path = path;
        enemy->wave_prop_overrides = engine::VariantMap{{"max_health", ENEMY_HEALTH}};
        enemy->traversed_path_length = double(k) * START_SPREAD * length / double(config.enemies);
        enemies.push_back(static_cast<Enemy*>(level->add_child(std::move(enemy))));
    }
    // Place everyone before the clock starts, so the first timed step is an ordinary one.
    for (Enemy* enemy : enemies) enemy->move(0.0);
    for (int i = 0; i < config.towers; ++i) {
        auto* tower = level->make_child<PathWalkTower>(double(i) * TOWER_STAGGER);
        tower->set_position(tower_position(i, config.towers));
    }

    // The game's loop hands free pages back and merges full ranges into large
    // pages within ten seconds of any change; a step of a standing wave runs on that heap.
    engine::HeapPages::release_free_pages(true);

    const std::clock_t cpu_start = std::clock();
    const auto start = std::chrono::steady_clock::now();
    run_steps(*tree, config);
    const auto end = std::chrono::steady_clock::now();
    const std::clock_t cpu_end = std::clock();

    result.step_seconds = std::chrono::duration<double>(end - start).count();
    result.step_cpu_seconds = double(cpu_end - cpu_start) / CLOCKS_PER_SEC;
    result.counts = level->counts;
    for (Enemy* enemy : enemies) result.position_checksum += double(enemy->get_global_position().x);
    for (engine::Node* node : tree->get_nodes_in_group("enemies")) {
        auto* enemy = dynamic_cast<Enemy*>(node);
        if (enemy && !enemy->is_dead && enemy->health_component->get_health() > 0.0) ++result.enemies_walking;
    }
    tree.reset();
    engine::detail::TaskRegistry::destroy_all();
    return result;
}

} // namespace path_walk
