#pragma once
// SpawnManager: the level's only source of wave enemies. Each started wave
// becomes timed spawns in one queue, sorted by due time, released on a
// virtual clock of its own in the fixed-rate step. The clock runs faster
// while an overtaken wave still spawns and while an "accelerate" lasts. It
// follows every enemy it placed (and the boss parts handed to it) until the
// enemy leaves the field, and reports wave start, progress and completion.
//
// Enemies are kept by handle: a freed enemy reads as gone, never dangles.

#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/signal.h"
#include "engine/math/vec2.h"
#include "engine/scene/node.h"
#include "entities/enemy/enemies.h"
#include "levels/enemy_wave_props.h"
#include "levels/spawn_entry.h"
#include "levels/wave.h"

class Enemy;
class Level;
class SpawnPoint;

class SpawnManager : public engine::Node {
    ENGINE_CLASS(SpawnManager, engine::Node)

public:
    /// Effect value of the fast status given to overtaken and accelerated enemies (speed x 1.5).
    static constexpr double EARLY_SPAWN_SPEEDUP_AMOUNT = 0.5;
    static constexpr double ACCELERATED_SPAWN_PROGRESS_TIME_MULTIPLIER = 2.0;
    static constexpr double ENDLESS_ACCELERATED_SPAWN_PROGRESS_TIME_MULTIPLIER = 4.0;
    /// When every enemy on the field is dead, the next spawn comes at most this long after.
    static constexpr double MAX_IDLE_GAP = 1.5;
    /// Game seconds after a start (with early spawning) before the next start is offered.
    static constexpr double SPAWN_AVAILABLE_DELAY = 1.0;
    /// The gem share of an early start when the catalogue gives none.
    static constexpr double DEFAULT_EARLY_SPAWN_GEM_SHARE = 0.25;

    /// One spawn waiting on the clock.
    struct QueuedSpawn {
        Enemies::Types type = Enemies::Types::GRUNT;
        EnemyWaveProps props;
        double target_spawn_progress_time = 0.0;
        int wave_index = 0;
        int spawn_index = 0;
        int spawn_point_index = 0;
        bool first_of_wave = false;
        bool last_of_wave = false;
    };
    /// What is left of a wave: on the field first, then still queued.
    struct RemainingEnemy {
        Enemies::Types type = Enemies::Types::GRUNT;
        int spawn_index = 0;
    };
    /// What an early start would pay.
    struct EarlySpawnRewards {
        std::int64_t gems = 0;
    };
    /// An enemy under watch: its wave is read once, when it is registered.
    struct ActiveEnemy {
        engine::Handle<Enemy> enemy;
        int wave_index = 0;
        int spawn_index = 0;
    };

    /// Class-wide, for listeners that do not hold a manager (music, the core's wave burn, the mark).
    struct StaticSignals {
        /// Every enemy placed or handed over, by id (valid during the emission).
        engine::Signal<engine::ObjectId> enemy_spawned;
        engine::Signal<int> wave_speedup;
    };
    static inline StaticSignals static_signals;

    SpawnManager();
    ~SpawnManager() override;

    // --- state (the level reads it; the developer skip writes it) -----------------
    std::vector<engine::Handle<SpawnPoint>> spawn_points;
    double spawn_progress_time = 0.0;
    std::deque<QueuedSpawn> spawn_queue;
    std::vector<ActiveEnemy> active_enemies;
    int waves_spawned = 0;
    int waves_completed = 0;
    int current_wave_index = 0;
    bool spawned_early = false;
    int spawn_index = 0;
    std::vector<int> rotating_spawn_point_indices;
    std::vector<int> rotating_leaper_spawn_point_indices;
    std::map<int, int> total_enemies;
    std::map<int, int> defeated_enemies;
    double speedup_duration = 0.0;

    // --- signals --------------------------------------------------------------------
    engine::Signal<> spawn_available;
    engine::Signal<int> wave_started;
    engine::Signal<int> wave_spawned;
    engine::Signal<int, double> wave_progress;
    engine::Signal<int> wave_completed;
    engine::Signal<engine::ObjectId> enemy_spawned;
    engine::Signal<engine::ObjectId> enemy_defeated;

    // --- operations -------------------------------------------------------------------
    /// A spawn point whose paths are built joins the list; the rotations are worked out again.
    void register_spawn_point(SpawnPoint& spawn_point);
    /// Queues the wave's spawns; true when the start was early (the wave before still ran).
    bool start_wave(const Wave& wave_spawns, int wave_index);
    /// The spawn point of an entry without its own, for running number `n`.
    int get_implicit_spawn_point_index(const SpawnEntry& entry, std::int64_t n) const;
    int get_implicit_spawn_point_index(Enemies::Types type, std::int64_t n) const;
    /// Puts an enemy made outside the queue under watch; set its spawned_wave_index first.
    void register_spawned_enemy(Enemy& enemy);
    /// Makes wave `wave_index`'s enemies fast for `duration` game seconds (0: until removed) and runs the clock fast as long.
    void apply_speedup_to_wave(int wave_index, double duration = 0.0);

    /// Share of the wave's enemies that left the field, at most 1.
    double get_wave_progress(int wave_index) const;
    /// Some enemy of the wave is on the field (dying ones too) or still queued.
    bool is_wave_in_progress(int wave_index) const;
    /// A living enemy on the field or a queued spawn; the first answer of a physics step holds for the whole step.
    bool is_any_wave_in_progress() const;
    /// The same question answered now, never from the step's memo.
    bool compute_any_wave_in_progress() const;
    /// Living enemies by spawn order; memoised per physics step. The pointers are valid for the current call only.
    std::vector<Enemy*> get_alive_enemies_sorted_by_spawn_index() const;
    std::vector<RemainingEnemy> get_remaining_enemies(int wave_index) const;
    EarlySpawnRewards get_early_spawn_rewards() const;
    /// The enemies under watch that still exist (valid for the current call only).
    std::vector<Enemy*> get_active_enemies() const;
    /// Whether the clock runs fast in this step.
    bool is_accelerated() const;

protected:
    void _physics_process(double delta) override;

private:
    Level* level() const;
    bool endless() const;
    void release_due_spawns();
    void spawn_enemy(const QueuedSpawn& spawn);
    void on_enemy_left(engine::ObjectId enemy);
    /// A spawn that could not be placed counts as gone at once, so its wave still ends.
    void count_lost_spawn(int wave_index);
    void after_enemy_left(int wave_index);
    void complete_empty_wave(int wave_index);
    void emit_spawn_available_later();
    std::string memo_key(const char* what) const;

    // The step memo's keys, made once: the queries are asked by every tower in every step.
    const std::string wave_in_progress_key_ = memo_key("is_any_wave_in_progress");
    const std::string alive_by_spawn_index_key_ = memo_key("get_alive_enemies_sorted_by_spawn_index");

    std::vector<int> empty_waves_;
};
