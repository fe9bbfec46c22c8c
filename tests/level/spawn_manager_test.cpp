// The spawn manager inside a real level: the queue and its order, release
// on the clock, early starts and their gems, the clock's skip ahead and
// wave tracking.

#include <gtest/gtest.h>

#include "entities/enemy/enemy.h"
#include "gameplay/damage/damage.h"
#include "gameplay/damage/damage_entity.h"
#include "gameplay/damage/damage_options.h"
#include "gameplay/health/health_component.h"
#include "gameplay/level/spawn_manager.h"
#include "support/level_fixture.h"

using test_support::LevelFixture;
using T = Enemies::Types;

namespace {

// Fixes the type to GRUNT, so queue tests differ in timing alone; by default an entry has no delay
// and does not overlap the one before it.
SpawnEntry entry(int count, double cooldown, double delay = 0.0, bool overlaps = false) {
    SpawnEntry e;
    e.type = T::GRUNT;
    e.count = count;
    e.spawn_cooldown = cooldown;
    e.delay = delay;
    e.overlaps_with_previous = overlaps;
    return e;
}

// Goes through the normal damage path instead of setting a death flag, so the game's own death
// handling runs. Damage of 1000 above the current health makes the hit fatal whatever health the
// enemy has left.
void kill(Enemy* e) {
    DamageOptions o;
    o.damage = e->health_component->get_health() + 1000.0;
    o.target = engine::Handle<engine::Node>(e);
    Damage::apply_damage(DamageEntity::create(o));
}

// A killed enemy stays in the manager's active list while it is dying, so tests that need a living
// target filter by is_dead here.
std::vector<Enemy*> alive(SpawnManager& sm) {
    std::vector<Enemy*> out;
    for (Enemy* e : sm.get_active_enemies())
        if (!e->is_dead) out.push_back(e);
    return out;
}

} // namespace

// The three entries are called A, B and D below. Spawn indices follow entry order: A has 0 to 2, B
// has 3 and 4, D has 5. The queue is sorted by due time, and A's index 0 stays ahead of B's index
// 4 although both are due at t.
TEST(SpawnManager, QueueExampleOrdersEqualDueTimesStablyAndReleasesTogether) {
    LevelFixture f(LevelFixture::row_with_waves({}));
    Level& level = f.start();
    SpawnManager& sm = *level.get_spawn_manager();
    f.seconds(1);
    // Due times are compared relative to this clock reading, so the second already run does not
    // matter.
    const double t = sm.spawn_progress_time;
    Wave wave;
    wave.entries = {entry(3, 1.0), entry(2, 0.5, 0.0, true), entry(1, 0.75, 2.0)};
    std::vector<int> started, spawned;
    sm.wave_started.connect([&](int w) { started.push_back(w); }, &level);
    sm.wave_spawned.connect([&](int w) { spawned.push_back(w); }, &level);
    EXPECT_FALSE(sm.start_wave(wave, 0));

    // B, then A and B (both at T), then A, A, D.
    const double expected[] = {t - 0.5, t, t, t + 1, t + 2, t + 2.75};
    // B overlaps A, so its two spawns fall at t - 0.5 and t instead of after A's last one at t +
    // 2. D's time is B's last time plus D's delay and cooldown: t + 2.0 + 0.75 = t + 2.75.
    const int spawn_indices[] = {3, 0, 4, 1, 2, 5};
    ASSERT_EQ(sm.spawn_queue.size(), 6u);
    for (size_t i = 0; i < 6; ++i) {
        EXPECT_NEAR(sm.spawn_queue[i].target_spawn_progress_time, expected[i], 1e-9) << i;
        EXPECT_EQ(sm.spawn_queue[i].spawn_index, spawn_indices[i]) << i;
    }
    // A single tick must release everything already due, here the spawns at t - 0.5, t and t, and
    // not one spawn per tick.
    f.ticks(1);
    EXPECT_EQ(sm.spawn_queue.size(), 3u);
    EXPECT_EQ(sm.active_enemies.size(), 3u);
    EXPECT_EQ(started, std::vector<int>{0});
    // The last spawn is due at t + 2.75, so three seconds empty the queue; wave_spawned must then
    // have fired exactly once.
    f.seconds(3);
    EXPECT_EQ(spawned, std::vector<int>{0});
    EXPECT_EQ(sm.waves_spawned, 1);
}

// The bonus level 5 sets 0.05 × 5 = 0.25. Added to the base quarter this makes one half, so the
// reward doubles from 4 gems to 8.
TEST(SpawnManager, EarlyStartPaysAQuarterOfTheRemainingGemsAndSpeedsTheOvertakenWave) {
    struct Case {
        int bonus_level;
        std::int64_t gems;
    };
    for (Case c : {Case{0, 4}, Case{5, 8}}) {
        LevelFixture f(LevelFixture::row_with_waves(
            {LevelFixture::wave_of(T::GRUNT, 8, 1.0), LevelFixture::wave_of(T::GRUNT, 1)}));
        if (c.bonus_level) f.upgrades->set(UpgradeId::EARLY_SPAWN_GEM_BONUS, 0.05 * c.bonus_level, c.bonus_level);
        Level& level = f.start();
        SpawnManager& sm = *level.get_spawn_manager();
        level._on_start_wave_button_pressed();
        // With one second between spawns, 2.5 s release the grunts due at 0, 1 and 2 s, which
        // leaves five of the eight queued.
        f.seconds(2.5);
        ASSERT_EQ(sm.active_enemies.size(), 3u);
        ASSERT_EQ(sm.spawn_queue.size(), 5u);
        kill(alive(sm).front());  // dying: still on the field for 0.3 s
        // Read just before the early start, so the difference at the end must equal the reward
        // alone.
        const std::int64_t before = level.get_current_gems();
        EXPECT_EQ(sm.get_early_spawn_rewards().gems, c.gems);
        level._on_start_wave_button_pressed();
        EXPECT_TRUE(sm.spawned_early);
        // Wave 0 still spawns: the clock runs at twice the speed until its last spawn is out.
        EXPECT_TRUE(sm.is_accelerated());
        // Sixty ticks are one second, which adds 2.0 at double speed. Wave 0's last spawn is about
        // 4.5 clock seconds away, over 2 s of play, so the speed-up cannot end within the
        // measurement.
        const double clock = sm.spawn_progress_time;
        f.ticks(60);
        EXPECT_NEAR(sm.spawn_progress_time - clock, 2.0, 1e-6);
        // The reward's gems fly into the wallet by themselves.
        EXPECT_EQ(level.get_current_gems() - before, c.gems) << "bonus level " << c.bonus_level;
    }
}

// The second grunt is due 10.75 s after the first, far beyond the permitted idle gap. The skip
// moves the clock forward and leaves the queued due times alone, so the due time read before the
// kill stays valid.
TEST(SpawnManager, ClockSkipsAheadWhenEveryEnemyOnTheFieldIsDead) {
    Wave wave;
    wave.entries = {entry(1, 0.75), entry(1, 0.75, 10.0)};
    LevelFixture f(LevelFixture::row_with_waves({wave}));
    Level& level = f.start();
    SpawnManager& sm = *level.get_spawn_manager();
    level._on_start_wave_button_pressed();
    f.ticks(2);
    ASSERT_EQ(alive(sm).size(), 1u);
    const double due = sm.spawn_queue.front().target_spawn_progress_time;
    kill(alive(sm).front());
    f.seconds(0.5);  // the grunt left when it died, 0.3 s after the hit; the clock jumped then
    EXPECT_NEAR(sm.spawn_progress_time, due - SpawnManager::MAX_IDLE_GAP + 0.2, 2.0 / 60.0);
    f.seconds(1.4);
    EXPECT_EQ(alive(sm).size(), 1u);  // the second grunt came 1.5 s after the first left
}

// Here the second grunt is due 0.5 + 0.75 = 1.25 s after the first, already inside the idle gap.
// The 0.4 s run covers the dying grunt's removal, and the clock must advance by just that much.
TEST(SpawnManager, NoSkipWhenTheNextSpawnIsNear) {
    Wave wave;
    wave.entries = {entry(1, 0.75), entry(1, 0.75, 0.5)};
    LevelFixture f(LevelFixture::row_with_waves({wave}));
    Level& level = f.start();
    SpawnManager& sm = *level.get_spawn_manager();
    level._on_start_wave_button_pressed();
    f.ticks(2);
    const double clock = sm.spawn_progress_time;
    kill(alive(sm).front());
    f.seconds(0.4);
    EXPECT_NEAR(sm.spawn_progress_time - clock, 0.4, 2.0 / 60.0);
}

// One second lets both enemies die and then leave the tree. Two enemies must give a count of 2,
// not 4, although the wave queued just one, and the reported progress is capped at 1.
TEST(SpawnManager, AnEnemyThatDiesAndIsDestroyedCountsOnceAndProgressStaysAtOne) {
    LevelFixture f(LevelFixture::row_with_waves({LevelFixture::wave_of(T::GRUNT, 1)}));
    Level& level = f.start();
    SpawnManager& sm = *level.get_spawn_manager();
    std::vector<double> progress;
    sm.wave_progress.connect([&](int, double p) { progress.push_back(p); }, &level);
    level._on_start_wave_button_pressed();
    f.ticks(2);
    Enemy* grunt = alive(sm).front();
    // A boss half handed over later in the same wave pushes the count past the queued total.
    auto extra = Enemies::instantiate(T::GRUNT);
    // add_child takes ownership of the enemy, so from there on the test works with the raw pointer
    // it returns. An enemy added by hand bypasses the queue and has to be registered to count
    // toward the wave.
    extra->spawn_point = engine::Handle<engine::Node>(level.get_spawn_points().at(0));
    Enemy* added = static_cast<Enemy*>(level.add_child(std::move(extra)));
    sm.register_spawned_enemy(*added);
    kill(grunt);
    kill(added);
    f.seconds(1);
    EXPECT_EQ(sm.defeated_enemies[0], 2);
    EXPECT_EQ(sm.waves_completed, 1);
    for (double p : progress) EXPECT_LE(p, 1.0);
    EXPECT_DOUBLE_EQ(sm.get_wave_progress(0), 1.0);
}

// The running number picks the list element by remainder: with two indices, 6 gives 0 and 7 gives
// 1. Leapers have a list of their own, so number 7 gives them 2 while a grunt still gets 1.
TEST(SpawnManager, ImplicitSpawnPointsRotateAcrossTheLevel) {
    LevelFixture f(LevelFixture::row_with_waves({}));
    Level& level = f.start();
    SpawnManager& sm = *level.get_spawn_manager();
    sm.rotating_spawn_point_indices = {0, 1};
    std::vector<int> got;
    for (int n = 6; n <= 9; ++n) got.push_back(sm.get_implicit_spawn_point_index(T::GRUNT, n));
    EXPECT_EQ(got, (std::vector<int>{0, 1, 0, 1}));
    sm.rotating_leaper_spawn_point_indices = {2};
    EXPECT_EQ(sm.get_implicit_spawn_point_index(T::LEAPER, 7), 2);
    EXPECT_EQ(sm.get_implicit_spawn_point_index(T::GRUNT, 7), 1);
}

// The answer is cached for the length of a step. After the kill the cached query still says true
// while the direct computation already says false; the next tick brings them together.
TEST(SpawnManager, AnyWaveInProgressKeepsTheStepsFirstAnswer) {
    LevelFixture f(LevelFixture::row_with_waves({LevelFixture::wave_of(T::GRUNT, 1)}));
    Level& level = f.start();
    SpawnManager& sm = *level.get_spawn_manager();
    level._on_start_wave_button_pressed();
    f.ticks(2);
    EXPECT_TRUE(sm.is_any_wave_in_progress());
    kill(alive(sm).front());
    EXPECT_TRUE(sm.is_any_wave_in_progress());
    EXPECT_FALSE(sm.compute_any_wave_in_progress());
    f.ticks(1);
    EXPECT_FALSE(sm.is_any_wave_in_progress());
}

// The three grunts are due at about 0, 4 and 8 s on the clock. Five seconds at double speed add
// 10, so this speed-up runs its full time even after the last spawn is out, unlike the one an
// early start brings.
TEST(SpawnManager, AccelerateTheLastWaveForFiveSeconds) {
    LevelFixture f(LevelFixture::row_with_waves({LevelFixture::wave_of(T::GRUNT, 3, 4.0)}));
    f.upgrades->set(UpgradeId::EARLY_SPAWN, 1.0, 1);
    Level& level = f.start();
    SpawnManager& sm = *level.get_spawn_manager();
    level._on_start_wave_button_pressed();
    f.ticks(1);
    level._on_start_wave_button_pressed();  // every wave is out: accelerate
    EXPECT_FALSE(level.start_wave_button.is_enabled());
    EXPECT_NEAR(sm.speedup_duration, 5.0, 1e-9);
    const double clock = sm.spawn_progress_time;
    f.seconds(5);
    EXPECT_NEAR(sm.spawn_progress_time - clock, 10.0, 1e-6);
    EXPECT_TRUE(level.start_wave_button.is_enabled());  // back after 4 s
}
