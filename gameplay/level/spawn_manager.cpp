/*
 * Turns started waves into queued spawns, releases them on a private clock and counts enemies out
 * again until their wave is done. start_wave merges new spawns into spawn_queue; each physics step
 * advances the clock, takes due spawns off the front and places them as enemies in active_enemies.
 * A died or destroyed signal leads through on_enemy_left to after_enemy_left, which decides on
 * completion and may move the clock forward. Spawn points must be registered before spawns fall
 * due, or those spawns are dropped. Signals run listeners in the middle of these steps, so several
 * methods test a handle before going on.
 */
#include "gameplay/level/spawn_manager.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "effects/audio.h"
#include "engine/core/log.h"
#include "engine/scene/scene_tree.h"
#include "entities/enemy/enemy.h"
#include "entities/spawn_point/spawn_point.h"
#include "gameplay/level/level.h"
#include "gameplay/status/status.h"
#include "gameplay/status/status_entity.h"
#include "gameplay/status/status_options.h"
#include "levels/levels.h"
#include "utilities/services.h"
#include "utilities/upgrade_values.h"

ENGINE_REGISTER_CLASS(SpawnManager)

namespace {

// Stays silent when there are no services or no audio among them, so the manager also runs without
// sound.
void play(Audio::sfx sound, double volume_db) {
    if (Services* s = Services::current())
        if (Audio* audio = s->find<Audio>()) audio->play_fx(sound, {.volume_db = volume_db});
}

void make_fast(Enemy& enemy, double duration) {
    StatusOptions o;
    o.status_type = Status::Type::ENEMY_FAST;
    o.target = engine::Handle<engine::Node>(&enemy);
    o.effect_value = SpawnManager::EARLY_SPAWN_SPEEDUP_AMOUNT;
    o.duration = duration;
    Status::apply_status(StatusEntity::create(o));
}

bool is_leaper_kind(Enemies::Types type) { return Enemies::is_enemy_leaper(type); }

} // namespace

// The spawn clock advances only in _physics_process, so without this no queued spawn would be
// released.
SpawnManager::SpawnManager() : engine::Node("SpawnManager") { set_physics_process(true); }

SpawnManager::~SpawnManager() = default;

Level* SpawnManager::level() const { return Level::of(this); }

bool SpawnManager::endless() const {
    Level* l = level();
    return l && Levels::is_any_endless_mode(l->mode);
}

std::string SpawnManager::memo_key(const char* what) const {
    // One memo serves the program; the id keeps two managers (tests, previews) apart.
    return std::string(what) + "#" + std::to_string(get_instance_id());
}

// --- registration ----------------------------------------------------------------------

void SpawnManager::register_spawn_point(SpawnPoint& spawn_point) {
    // Indices into this list are stored in the rotations and in queued spawns, so entries are
    // appended and never removed here. A point that has been freed keeps its slot and falls into
    // the regular group below.
    spawn_points.emplace_back(&spawn_point);
    std::vector<int> leaper, regular;
    for (size_t i = 0; i < spawn_points.size(); ++i) {
        SpawnPoint* sp = spawn_points[i].get();
        if (sp && sp->is_leaper_spawn_point) leaper.push_back(int(i));
        else regular.push_back(int(i));
    }
    engine::log_info("Leaper spawn points: " + std::to_string(leaper.size()));
    engine::log_info("Regular spawn points: " + std::to_string(regular.size()));
    // Both rotations are rebuilt from the whole list on each registration. A list given by the
    // level's configuration then replaces the computed one entirely, and either can be replaced
    // without the other.
    rotating_spawn_point_indices = regular;
    rotating_leaper_spawn_point_indices = leaper;
    if (Level* l = level()) {
        const LevelConfig& row = l->level_config();
        if (row.rotating_spawn_point_indices) rotating_spawn_point_indices = *row.rotating_spawn_point_indices;
        if (row.rotating_leaper_spawn_point_indices)
            rotating_leaper_spawn_point_indices = *row.rotating_leaper_spawn_point_indices;
    }
}

int SpawnManager::get_implicit_spawn_point_index(const SpawnEntry& entry, std::int64_t n) const {
    return get_implicit_spawn_point_index(entry.type, n);
}

int SpawnManager::get_implicit_spawn_point_index(Enemies::Types type, std::int64_t n) const {
    // Leapers fall back to the regular rotation when no leaper points are listed.
    const std::vector<int>& list = is_leaper_kind(type) && !rotating_leaper_spawn_point_indices.empty()
                                       ? rotating_leaper_spawn_point_indices
                                       : rotating_spawn_point_indices;
    if (list.empty()) return 0;
    const std::int64_t size = std::int64_t(list.size());
    // The double modulo keeps negative numbers in range. With the list {0, 2, 3}, n = 4 picks
    // position 1, point 2; n = -1 gives (-1 + 3) % 3 = 2, point 3.
    return list[size_t(((n % size) + size) % size)];
}

// --- starting a wave ------------------------------------------------------------------

bool SpawnManager::start_wave(const Wave& wave_spawns, int wave_index) {
    play(Audio::sfx::WAVE_SPAWN, -5.0);
    Level* l = level();
    // Early means that the wave before has not yet reached full progress: with 7 of its 10 enemies
    // gone it stands at 0.7, so this start is early. Wave 0 has no predecessor and is never early.
    spawned_early = wave_index > 0 && get_wave_progress(wave_index - 1) < 1.0;
    if (spawned_early) {
        // The rewards and the speed-up both work on current_wave_index, which still names the
        // overtaken wave. They must run before it is changed below, or the new wave would be paid
        // for and sped up instead.
        const EarlySpawnRewards rewards = get_early_spawn_rewards();
        if (l) l->collect_gems(rewards.gems, l->start_wave_button.get_gem_drop_position());
        apply_speedup_to_wave(current_wave_index, 0.0);
        const UpgradeValues& up = upgrade_values();
        if (up.get_current_level(UpgradeId::EARLY_SPAWN_CHARGE) > 0 && l)
            l->charge_towers(up.get_value(UpgradeId::EARLY_SPAWN_CHARGE) +
                             up.get_value(UpgradeId::EARLY_SPAWN_CHARGE_EXTRA));
    }
    current_wave_index = wave_index;

    std::optional<double> last_due;
    // The queue is kept sorted by due time, so its back is the latest spawn still waiting.
    if (!spawn_queue.empty()) last_due = spawn_queue.back().target_spawn_progress_time;
    const std::vector<Wave::ScheduledSpawn> scheduled = wave_spawns.schedule(spawn_progress_time, last_due);
    const int point_count = int(spawn_points.size());
    for (size_t i = 0; i < scheduled.size(); ++i) {
        const Wave::ScheduledSpawn& s = scheduled[i];
        const SpawnEntry& entry = wave_spawns.entries[size_t(s.entry_index)];
        QueuedSpawn q;
        q.type = entry.type;
        q.props = entry.props;
        q.target_spawn_progress_time = s.due_time;
        q.wave_index = wave_index;
        q.spawn_index = spawn_index;
        // An entry's own spawn point wins if it passes the check against the registered count;
        // otherwise the rotation decides. spawn_index runs on across waves, so a new wave
        // continues the rotation where the last one stopped.
        std::optional<int> own = entry.checked_spawn_point_index(point_count);
        q.spawn_point_index = own ? *own : get_implicit_spawn_point_index(entry, spawn_index);
        // First and last by what is queued: an entry of count 0 must not swallow the wave's markers.
        q.first_of_wave = i == 0;
        q.last_of_wave = i + 1 == scheduled.size();
        spawn_queue.push_back(std::move(q));
        ++spawn_index;
        // Counted when queued, not when placed, so progress is measured against the full wave from
        // the start. A spawn that is later dropped must therefore be counted as defeated.
        ++total_enemies[wave_index];
    }
    // Stable: spawns due at the same time keep the order they were queued in.
    std::stable_sort(spawn_queue.begin(), spawn_queue.end(), [](const QueuedSpawn& a, const QueuedSpawn& b) {
        return a.target_spawn_progress_time < b.target_spawn_progress_time;
    });
    if (scheduled.empty()) {
        // A wave with nothing to spawn would never end; it ends at the next step instead.
        engine::log_warning("SpawnManager: wave " + std::to_string(wave_index) + " has no spawns; it counts as done");
        empty_waves_.push_back(wave_index);
    }

    // With the early spawn upgrade the next start is offered after a delay, without waiting for
    // this wave to end. Endless modes also need the level's current_wave to be below
    // waves_completed + 1: with 2 waves completed, it must be under 3.
    if (upgrade_values().get_current_level(UpgradeId::EARLY_SPAWN) >= 1) {
        if (!endless() || (l && l->current_wave < waves_completed + 1)) emit_spawn_available_later();
    }
    wave_progress.emit(wave_index, get_wave_progress(wave_index));
    return spawned_early;
}

void SpawnManager::emit_spawn_available_later() {
    engine::Handle<SpawnManager> self(this);
    // The handle is a parameter, not a capture: the coroutine keeps its parameters while it waits,
    // whereas the lambda object is gone once this function returns. The manager may be freed
    // during the wait, hence the test before emitting.
    auto wait = [](engine::Handle<SpawnManager> me) -> engine::Task<> {
        co_await engine::wait_seconds(SPAWN_AVAILABLE_DELAY, false, true);
        if (me) me->spawn_available.emit();
    };
    engine::detach(wait(self));
}

// --- clock and release ---------------------------------------------------------------

bool SpawnManager::is_accelerated() const { return speedup_duration > 0.0 || current_wave_index > waves_spawned; }

void SpawnManager::_physics_process(double delta) {
    // Wave indices start at 0, so current_wave_index exceeds waves_spawned only while an earlier
    // wave still has spawns to release. Starting wave 1 during wave 0 gives 1 > 0 and a fast
    // clock; when wave 0's last spawn is out, 1 > 1 fails and the clock slows again.
    const double factor = is_accelerated() ? (endless() ? ENDLESS_ACCELERATED_SPAWN_PROGRESS_TIME_MULTIPLIER
                                                        : ACCELERATED_SPAWN_PROGRESS_TIME_MULTIPLIER)
                                           : 1.0;
    spawn_progress_time += delta * factor;
    // The speed-up runs down by the plain delta, not the multiplied one, so the fast clock does
    // not shorten it.
    speedup_duration = std::max(0.0, speedup_duration - delta);
    release_due_spawns();
    if (!empty_waves_.empty()) {
        // The list is taken over before any signal runs. If a listener starts another empty wave,
        // that one joins the emptied member and completes in the next step, without disturbing
        // this loop.
        std::vector<int> waves = std::move(empty_waves_);
        empty_waves_.clear();
        for (int w : waves) complete_empty_wave(w);
    }
}

void SpawnManager::release_due_spawns() {
    engine::Handle<SpawnManager> self(this);
    // The front is taken off before its signals run: a listener may start a wave and re-sort.
    while (self && !spawn_queue.empty() && spawn_queue.front().target_spawn_progress_time <= spawn_progress_time) {
        QueuedSpawn spawn = std::move(spawn_queue.front());
        spawn_queue.pop_front();
        if (spawn.first_of_wave) wave_started.emit(spawn.wave_index);
        if (!self) return;
        spawn_enemy(spawn);
        if (!self) return;
        // This is reached even if spawn_enemy dropped the spawn, so a lost last spawn still marks
        // its wave as fully spawned.
        if (spawn.last_of_wave) {
            wave_spawned.emit(spawn.wave_index);
            ++waves_spawned;
        }
    }
}

void SpawnManager::complete_empty_wave(int wave_index) {
    // An empty wave has no last spawn to raise this count, so it is raised here; otherwise
    // is_accelerated would take the wave as still spawning.
    ++waves_spawned;
    // Enemies registered from outside may carry this wave's index. The wave then completes through
    // after_enemy_left when the last of them is gone.
    if (is_wave_in_progress(wave_index)) return;
    ++waves_completed;
    engine::Handle<SpawnManager> self(this);
    wave_completed.emit(wave_index);
    if (self) spawn_available.emit();
}

void SpawnManager::spawn_enemy(const QueuedSpawn& spawn) {
    SpawnPoint* point = nullptr;
    if (spawn.spawn_point_index >= 0 && spawn.spawn_point_index < int(spawn_points.size()))
        point = spawn_points[size_t(spawn.spawn_point_index)].get();
    if (!point) {
        engine::log_error("SpawnManager: no spawn point " + std::to_string(spawn.spawn_point_index) + " for a " +
                          std::string(Enemies::type_name(spawn.type)) + "; the spawn is dropped");
        count_lost_spawn(spawn.wave_index);
        return;
    }
    std::unique_ptr<Enemy> enemy = Enemies::instantiate(spawn.type);
    if (!enemy) {
        engine::log_error("SpawnManager: cannot make a " + std::string(Enemies::type_name(spawn.type)));
        count_lost_spawn(spawn.wave_index);
        return;
    }
    // This mismatch is only logged; the enemy is still placed.
    if (point->is_leaper_spawn_point && !is_leaper_kind(spawn.type))
        engine::log_error("Spawned the wrong enemy type on a leaper spawn point: " + Enemies::get_enemy_name(spawn.type));

    engine::Node* parent = level();
    if (!parent) parent = get_parent();
    if (!parent) {
        count_lost_spawn(spawn.wave_index);
        return;
    }
    const engine::Vec2 world = point->get_global_position();
    auto* parent_2d = engine::object_cast<engine::Node2D>(parent);
    // A child's position is relative to its parent, so the point's global position is converted
    // when the parent is a Node2D.
    enemy->set_position(parent_2d ? parent_2d->to_local(world) : world);
    enemy->spawn_point = engine::Handle<engine::Node>(point);
    enemy->path_offset = Enemies::get_path_offset(spawn.type);
    // Set before registration, which copies the wave index into the watch list; a later change
    // would not move the enemy to another wave.
    enemy->spawned_wave_index = spawn.wave_index;
    enemy->wave_prop_overrides = spawn.props.to_variant_map();
    enemy->spawn_index = spawn.spawn_index;
    enemy->spawn_point_index = spawn.spawn_point_index;
    enemy->set_name(std::string(Enemies::type_name(spawn.type)) + "_" + std::to_string(spawn.spawn_index));

    Enemy* added = static_cast<Enemy*>(parent->add_child(std::move(enemy)));
    engine::Handle<Enemy> alive(added);
    register_spawned_enemy(*added);
    if (!alive) return;
    // A spawn from an overtaken wave was still queued when that wave was sped up, so it gets the
    // status here, with duration 0. Enemies of the current wave get only the time left: with 3
    // seconds remaining, 3 seconds.
    if (spawn.wave_index < current_wave_index) make_fast(*added, 0.0);
    else if (speedup_duration > 0.0) make_fast(*added, speedup_duration);
}

void SpawnManager::register_spawned_enemy(Enemy& enemy) {
    const engine::ObjectId id = enemy.get_instance_id();
    // Listeners to any of the three signals may free the enemy, so it is tested after each one. It
    // joins active_enemies only afterwards and is not yet listed while they run.
    engine::Handle<Enemy> alive(&enemy);
    enemy_spawned.emit(id);
    if (!alive) return;
    static_signals.enemy_spawned.emit(id);
    if (!alive) return;
    if (Level* l = level()) l->enemy_spawned.emit(id);
    if (!alive) return;
    active_enemies.push_back({alive, enemy.spawned_wave_index, enemy.spawn_index});
    // Either signal counts the enemy out. The handlers capture the id, not the pointer, so they do
    // not depend on the enemy's memory.
    enemy.died.connect([this, id] { on_enemy_left(id); }, this);
    enemy.destroyed.connect([this, id] { on_enemy_left(id); }, this);
}

// --- leaving the field ------------------------------------------------------------------

void SpawnManager::on_enemy_left(engine::ObjectId id) {
    auto it = std::find_if(active_enemies.begin(), active_enemies.end(),
                           [id](const ActiveEnemy& a) { return a.enemy.id() == id; });
    if (it == active_enemies.end()) return;  // each enemy counts once
    const int wave = it->wave_index;
    // The entry goes before any signal is sent, so the checks in after_enemy_left no longer see
    // this enemy and listeners may change the list freely. The wave index is copied first because
    // erasing invalidates the iterator.
    active_enemies.erase(it);
    ++defeated_enemies[wave];
    engine::Handle<SpawnManager> self(this);
    wave_progress.emit(wave, get_wave_progress(wave));
    if (!self) return;
    enemy_defeated.emit(id);
    if (!self) return;
    after_enemy_left(wave);
}

void SpawnManager::count_lost_spawn(int wave_index) {
    // The spawn has already left the queue, so raising this count is all that is needed to settle
    // it. No enemy_defeated follows, as there is no enemy id to report.
    ++defeated_enemies[wave_index];
    engine::Handle<SpawnManager> self(this);
    wave_progress.emit(wave_index, get_wave_progress(wave_index));
    if (self) after_enemy_left(wave_index);
}

void SpawnManager::after_enemy_left(int wave) {
    engine::Handle<SpawnManager> self(this);
    // Completion depends on what is still on the field or queued, not on progress, which can reach
    // 1 while extra enemies such as split children remain.
    if (!is_wave_in_progress(wave)) {
        ++waves_completed;
        // A listener may start the next wave (auto start) before the rest of this runs.
        wave_completed.emit(wave);
        if (!self) return;
        // Outside endless modes the next start is offered here only without the early spawn
        // upgrade; with it, start_wave has already arranged the offer.
        if (endless()) {
            Level* l = level();
            if (l && l->current_wave < waves_completed + 1) spawn_available.emit();
        } else if (upgrade_values().get_current_level(UpgradeId::EARLY_SPAWN) == 0) {
            spawn_available.emit();
        }
        if (!self) return;
    }
    if (!is_any_wave_in_progress() || spawn_queue.empty()) return;
    // One living enemy of any wave keeps the clock as it is; dead ones still on the field do not.
    for (const ActiveEnemy& a : active_enemies)
        if (Enemy* e = a.enemy.get(); e && !e->is_dead) return;
    const double next_due = spawn_queue.front().target_spawn_progress_time;
    // With the clock at 10 and the next spawn due at 18, the clock jumps to 16.5. A spawn due at
    // 11 is within the gap and nothing changes, so the clock never moves backwards.
    if (next_due > spawn_progress_time + MAX_IDLE_GAP) spawn_progress_time = next_due - MAX_IDLE_GAP;
}

// --- speed-up -----------------------------------------------------------------------------

void SpawnManager::apply_speedup_to_wave(int wave_index, double duration) {
    play(Audio::sfx::SPEEDUP, 3.0);
    static_signals.wave_speedup.emit(wave_index);
    // Durations add up: a call with 3 seconds while 2 remain leaves 5 on the clock. The 0 passed
    // by an early start adds nothing.
    speedup_duration += duration;
    // Handles are collected first so that applying the status does not iterate active_enemies,
    // which may change meanwhile.
    std::vector<engine::Handle<Enemy>> targets;
    for (const ActiveEnemy& a : active_enemies)
        if (a.wave_index == wave_index) targets.push_back(a.enemy);
    for (const engine::Handle<Enemy>& h : targets)
        if (Enemy* e = h.get()) make_fast(*e, duration);
}

// --- queries ------------------------------------------------------------------------------

double SpawnManager::get_wave_progress(int wave_index) const {
    auto d = defeated_enemies.find(wave_index);
    auto t = total_enemies.find(wave_index);
    const double defeated = d == defeated_enemies.end() ? 0.0 : double(d->second);
    // A missing or zero total becomes 1 to avoid dividing by zero.
    const double total = t == total_enemies.end() || t->second <= 0 ? 1.0 : double(t->second);
    // Split children and boss halves can push the count past the queued total.
    return std::min(1.0, defeated / total);
}

bool SpawnManager::is_wave_in_progress(int wave_index) const {
    for (const ActiveEnemy& a : active_enemies)
        if (a.wave_index == wave_index && a.enemy.get()) return true;
    for (const QueuedSpawn& q : spawn_queue)
        if (q.wave_index == wave_index) return true;
    return false;
}

bool SpawnManager::compute_any_wave_in_progress() const {
    if (!spawn_queue.empty()) return true;
    for (const ActiveEnemy& a : active_enemies)
        if (Enemy* e = a.enemy.get(); e && !e->is_dead) return true;
    return false;
}

bool SpawnManager::is_any_wave_in_progress() const {
    Services* s = Services::current();
    // Without services there is no memo to use, so the answer is worked out on every call.
    if (!s) return compute_any_wave_in_progress();
    return s->varrow_cache().get_or_compute<bool>(wave_in_progress_key_,
                                                  [this] { return compute_any_wave_in_progress(); });
}

std::vector<Enemy*> SpawnManager::get_alive_enemies_sorted_by_spawn_index() const {
    auto compute = [this] {
        std::vector<std::pair<int, engine::ObjectId>> alive;
        for (const ActiveEnemy& a : active_enemies)
            if (Enemy* e = a.enemy.get(); e && !e->is_dead) alive.push_back({e->spawn_index, a.enemy.id()});
        std::stable_sort(alive.begin(), alive.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
        // The memo holds ids, not pointers. They are resolved on each call below, so an enemy
        // freed later in the same step drops out of the result instead of dangling.
        std::vector<engine::ObjectId> ids;
        for (const auto& p : alive) ids.push_back(p.second);
        return ids;
    };
    Services* s = Services::current();
    std::vector<engine::ObjectId> ids =
        s ? s->varrow_cache().get_or_compute<std::vector<engine::ObjectId>>(
                alive_by_spawn_index_key_, compute)
          : compute();
    std::vector<Enemy*> out;
    for (engine::ObjectId id : ids)
        if (auto* e = engine::object_cast<Enemy>(engine::object_from_id(id))) out.push_back(e);
    return out;
}

std::vector<SpawnManager::RemainingEnemy> SpawnManager::get_remaining_enemies(int wave_index) const {
    std::vector<RemainingEnemy> out;
    for (const ActiveEnemy& a : active_enemies)
        if (Enemy* e = a.enemy.get(); e && a.wave_index == wave_index) out.push_back({e->type, a.spawn_index});
    for (const QueuedSpawn& q : spawn_queue)
        if (q.wave_index == wave_index) out.push_back({q.type, q.spawn_index});
    return out;
}

SpawnManager::EarlySpawnRewards SpawnManager::get_early_spawn_rewards() const {
    const UpgradeValues& up = upgrade_values();
    const double share = up.get_data_value(UpgradeId::EARLY_SPAWN, "gem", DEFAULT_EARLY_SPAWN_GEM_SHARE) +
                         up.get_value(UpgradeId::EARLY_SPAWN_GEM_BONUS);
    double gems = 0.0;
    // Only the current wave's remaining enemies count, placed or queued. Fractions round up: five
    // enemies worth 1 gem each at a share of 0.25 give 1.25, paid as 2.
    for (const RemainingEnemy& r : get_remaining_enemies(current_wave_index)) gems += Enemies::get_gem_drops(r.type);
    // A tiny tolerance keeps 8 x 2 x 0.25 at 4, not 5, when the share carries rounding.
    return {std::int64_t(std::ceil(gems * share - 1e-9))};
}

std::vector<Enemy*> SpawnManager::get_active_enemies() const {
    std::vector<Enemy*> out;
    // Dead enemies that still exist are included, unlike in
    // get_alive_enemies_sorted_by_spawn_index.
    for (const ActiveEnemy& a : active_enemies)
        if (Enemy* e = a.enemy.get()) out.push_back(e);
    return out;
}
