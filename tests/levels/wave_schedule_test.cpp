/*
 * Checks when the spawns of a wave fall due and which spawn point an entry may name. Small
 * hand-made waves isolate one timing rule each, and two shipped levels confirm the rules on real
 * data. Spawns are listed entry by entry, so due times may step backwards where entries overlap.
 */
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "levels/levels.h"

namespace {

using E = Enemies::Types;

SpawnEntry entry(E type, std::int64_t count, double cooldown, double delay = 0.0, bool overlaps = false) {
    SpawnEntry e;
    e.type = type;
    e.count = count;
    e.spawn_cooldown = cooldown;
    e.delay = delay;
    e.overlaps_with_previous = overlaps;
    return e;
}

std::vector<double> due_times(const Wave& wave, double clock = 0.0, std::optional<double> last = std::nullopt) {
    std::vector<double> times;
    for (const auto& s : wave.schedule(clock, last)) times.push_back(s.due_time);
    return times;
}

// The size check leaves this helper early, which keeps the loop from indexing past the shorter
// vector.
void expect_times(const std::vector<double>& actual, const std::vector<double>& expected) {
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < actual.size(); ++i) EXPECT_NEAR(actual[i], expected[i], 1e-9) << "spawn " << i;
}

TEST(WaveSchedule, OverlappingLeapersAndDelayedElites) {
    Wave wave;
    wave.entries = {entry(E::LEAPER, 4, 0.75), entry(E::LEAPER, 4, 0.75, 0.0, true),
                    entry(E::LEAPER_ELITE, 1, 0.75, 2.0), entry(E::LEAPER_ELITE, 1, 0.75, 2.0, true)};
    // An entry that does not overlap starts at the previous last spawn plus its own cooldown and
    // delay: 2.25 + 0.75 + 2.0 = 5.0.
    expect_times(due_times(wave), {0, 0.75, 1.5, 2.25, 0, 0.75, 1.5, 2.25, 5.0, 5.0});
}

// An overlapping entry with a longer previous cooldown starts earlier, and its
// own delay is not applied.
TEST(WaveSchedule, OverlapOfALongerCooldownStartsEarlier) {
    Wave wave;
    wave.entries = {entry(E::GRUNT, 3, 4.0), entry(E::RUNNER, 6, 1.0, 7.0, true)};
    auto times = due_times(wave, 10.0);
    // An overlapping entry starts at the previous entry's first spawn, minus that entry's
    // cooldown, plus its own: 10 - 4 + 1 = 7.
    expect_times(times, {10.0, 14.0, 18.0, 7.0, 8.0, 9.0, 10.0, 11.0, 12.0});
    // The first four runners are due no later than the first grunt: released in its step.
    int with_first_grunt = 0;
    // Runners fill places 3 to 8. Those due at 7, 8, 9 and 10 count, as the first grunt is due at
    // 10.
    for (size_t i = 3; i < times.size(); ++i) with_first_grunt += times[i] <= times[0];
    EXPECT_EQ(with_first_grunt, 4);
}

TEST(WaveSchedule, ZeroCooldownAndChainingAfterEarlierWaves) {
    Wave wave;
    wave.entries = {entry(E::RUNNER_BOSS, 3, 0.0), entry(E::GRUNT, 2, 0.5, 1.0)};
    // The gap uses the new entry's cooldown, not the previous one of 0: 4.0 + 0.5 + 1.0 = 5.5.
    expect_times(due_times(wave, 4.0), {4.0, 4.0, 4.0, 5.5, 6.0});
    // Spawns still queued from an earlier wave: the new wave follows the latest.
    expect_times(due_times(wave, 4.0, 9.0), {9.0, 9.0, 9.0, 10.5, 11.0});
}

TEST(WaveSchedule, OverlapOnTheFirstEntryHasNothingToOverlap) {
    Wave wave;
    wave.entries = {entry(E::GRUNT, 2, 1.0, 3.0, true)};
    // Neither the flag nor the delay of 3 moves the first entry away from the clock.
    expect_times(due_times(wave), {0.0, 1.0});
}

TEST(WaveSchedule, LevelFiveWaveThreeAsDesigned) {
    Levels levels(Levels::Edition{});
    const Wave& wave = levels.get_level_config(LevelType::LEVEL_5).mode.at(Mode::NORMAL).waves[2];
    ASSERT_EQ(wave.entries.size(), 14u);
    const double first[] = {0, 1.0, 2.0, 3.0, 3.5, 3.5, 6.0, 11.5, 12.5, 13.5, 14.5, 15.0, 15.0, 17.5};
    const double last[] = {0, 1.0, 2.0, 3.0, 5.5, 5.5, 10.5, 11.5, 12.5, 13.5, 14.5, 17.0, 17.0, 22.0};
    // No due time here is negative, so -1 marks an entry that never spawned and makes its
    // comparison fail.
    std::vector<double> firsts(14, -1), lasts(14, -1);
    for (const auto& s : wave.schedule(0.0)) {
        if (s.spawn_in_entry == 0) firsts[s.entry_index] = s.due_time;
        // Overwritten by each spawn, so the entry's final one remains.
        lasts[s.entry_index] = s.due_time;
    }
    for (int i = 0; i < 14; ++i) {
        EXPECT_NEAR(firsts[i], first[i], 1e-9) << "entry " << i + 1;
        EXPECT_NEAR(lasts[i], last[i], 1e-9) << "entry " << i + 1;
    }
    EXPECT_EQ(wave.enemy_count(), 48);
}

TEST(WaveSchedule, LevelOneDueTimes) {
    Levels levels(Levels::Edition{});
    const auto& waves = levels.get_level_config(LevelType::LEVEL_1).mode.at(Mode::NORMAL).waves;
    const double last[] = {0, 2.0, 13.5, 18.0, 0};
    for (size_t w = 0; w < waves.size(); ++w) {
        auto times = due_times(waves[w]);
        EXPECT_NEAR(times.front(), 0.0, 1e-9);
        EXPECT_NEAR(times.back(), last[w], 1e-9);
    }
}

TEST(SpawnPoints, AnIndexTheLevelLacksFallsBackToTheRotation) {
    SpawnEntry e = entry(E::GRUNT, 1, 0.75);
    EXPECT_EQ(e.checked_spawn_point_index(3), std::nullopt);  // none given: rotation, no warning
    e.spawn_point_index = 2;
    // Indices count from 0: 2 is the last of three points, but out of range when the level has
    // only two.
    EXPECT_EQ(e.checked_spawn_point_index(3), 2);
    engine::LogCapture capture;
    EXPECT_EQ(e.checked_spawn_point_index(2), std::nullopt);
    EXPECT_TRUE(capture.contains("not among the level's 2 spawn points"));
}

} // namespace
