// Checks the level files against the figures the campaign and artifact levels
// are designed to: every summary figure is recomputed from the entries.

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "levels/level_file_reader.h"
#include "levels/levels.h"

namespace {

using LT = LevelType;
using E = Enemies::Types;
using KindCounts = std::vector<std::pair<E, std::int64_t>>;

// The catalogue is built on the first call and then shared by the tests, which read it through a
// const reference. That reference stays valid until the program ends, so block can hand out
// references into it.
const Levels& levels() {
    static const Levels catalogue(Levels::Edition{});
    return catalogue;
}

// at throws when a level has no block for the mode, so a table row naming such a pair ends its
// test with an exception instead of comparing against an empty block.
const ModeConfig& block(LT level, Mode mode) { return levels().get_level_config(level).mode.at(mode); }

// Sums the counts per kind over all waves; a kind seen for the first time starts from zero. The
// map is sorted by kind, so the result compares equal whatever order the waves bring the kinds in.
std::map<E, std::int64_t> kind_totals(const ModeConfig& b) {
    std::map<E, std::int64_t> totals;
    for (const auto& wave : b.waves)
        for (const auto& [kind, count] : wave.kind_counts()) totals[kind] += count;
    return totals;
}

// The expected figures for one level and mode, written by hand and compared with what the loaded
// entries add up to. Nothing here is computed from the files, so a change to a level file that
// alters a count must be matched in the row.
struct WaveSummary {
    LT level;
    Mode mode;
    // Enemies per wave, wave 1 first.
    std::vector<std::int64_t> per_wave;
    std::int64_t total;
    // Totals over the whole block. Order is free here because the test turns the list into a map,
    // but a kind written twice would keep just one of its counts.
    KindCounts kinds;
    // With a per-wave list this may be longer than the waves: LEVEL_2 HARD has ten values for six
    // waves. The whole list is compared, surplus included.
    std::vector<double> multiplier;  // one value: the same for every wave
    bool per_wave_multiplier;
    // Compared as a list, so the kinds must stand in the order the block holds them.
    std::vector<std::pair<TokenKind, double>> token_multipliers;
    // An empty list and no list are opposites: an empty one means that no kind is named, as in
    // LEVEL_1 NORMAL, while no value stands for the flag that covers all kinds. The order of the
    // kinds counts too.
    std::optional<std::vector<E>> advanced;  // none: true
};

constexpr auto N = Mode::NORMAL;
constexpr auto H = Mode::HARD;
using TK = TokenKind;

// The rows check themselves to a degree, because the counts are stated in three ways that must
// agree. For LEVEL_1 NORMAL the waves give 1 + 2 + 10 + 25 + 1 = 39, the total says 39, and 38
// grunts plus 1 boss make 39 again. When a count changes, all three have to be adjusted together.
const std::vector<WaveSummary>& summaries() {
    static const std::vector<WaveSummary> table = {
        {LT::LEVEL_1, N, {1, 2, 10, 25, 1}, 39, {{E::GRUNT, 38}, {E::GRUNT_BOSS, 1}}, {0.8}, false, {{TK::BASIC, 1.0}}, std::vector<E>{}},
        {LT::LEVEL_1, H, {1, 2, 10, 25, 1}, 39, {{E::GRUNT, 38}, {E::GRUNT_BOSS, 1}}, {150}, false,
         {{TK::BASIC, 10.0}, {TK::ADVANCED, 10.0}}, std::vector<E>{E::GRUNT_BOSS}},
        {LT::LEVEL_2, N, {16, 13, 8, 70, 31, 1}, 139, {{E::GRUNT, 120}, {E::GRUNT_ELITE, 18}, {E::GRUNT_BOSS, 1}}, {1.0}, false,
         {{TK::BASIC, 1.25}}, std::vector<E>{}},
        {LT::LEVEL_2, H, {10, 16, 9, 70, 31, 1}, 137, {{E::GRUNT, 114}, {E::GRUNT_ELITE, 22}, {E::GRUNT_BOSS, 1}},
         {34, 34, 50, 60, 64, 68, 68, 68, 68, 68}, true, {{TK::BASIC, 5.0}, {TK::ADVANCED, 7.5}}, std::vector<E>{E::GRUNT_BOSS}},
        {LT::LEVEL_3, N, {13, 28, 38, 16, 25, 54, 1}, 175,
         {{E::GRUNT, 78}, {E::GRUNT_ELITE, 30}, {E::RUNNER, 47}, {E::RUNNER_ELITE, 19}, {E::RUNNER_BOSS, 1}}, {2.5}, false,
         {{TK::BASIC, 1.5}}, std::vector<E>{}},
        {LT::LEVEL_3, H, {13, 23, 45, 15, 24, 58, 1}, 179,
         {{E::GRUNT, 80}, {E::GRUNT_ELITE, 34}, {E::RUNNER, 47}, {E::RUNNER_ELITE, 17}, {E::RUNNER_BOSS, 1}},
         {38, 38, 56, 79, 84, 88, 96, 96, 96, 96}, true, {{TK::BASIC, 3.5}, {TK::ADVANCED, 5.0}}, std::vector<E>{E::RUNNER_BOSS}},
        {LT::LEVEL_4, N, {10, 22, 37, 10, 44, 45, 1}, 169,
         {{E::GRUNT, 43}, {E::GRUNT_ELITE, 31}, {E::RUNNER, 66}, {E::RUNNER_ELITE, 28}, {E::RUNNER_BOSS, 1}},
         {3.0, 3.0, 3.5, 4.0, 4.0, 5.0, 6.0}, true, {{TK::BASIC, 3.0}, {TK::ADVANCED, 1.0}}, std::vector<E>{E::RUNNER_BOSS}},
        {LT::LEVEL_4, H, {9, 20, 35, 15, 45, 45, 1}, 170,
         {{E::GRUNT, 51}, {E::GRUNT_ELITE, 25}, {E::RUNNER, 68}, {E::RUNNER_ELITE, 25}, {E::RUNNER_BOSS, 1}},
         {45, 60, 66, 84, 102, 105, 120}, true, {{TK::BASIC, 7.5}, {TK::ADVANCED, 3.5}},
         std::vector<E>{E::RUNNER_BOSS, E::GRUNT_ELITE, E::RUNNER_ELITE}},
        {LT::LEVEL_5, N, {10, 10, 48, 30, 65, 26, 56, 1}, 246,
         {{E::GRUNT, 79}, {E::GRUNT_ELITE, 30}, {E::RUNNER, 34}, {E::RUNNER_ELITE, 22}, {E::LEAPER, 68}, {E::LEAPER_ELITE, 12}, {E::TWIN_BOSS, 1}},
         {5.0, 5.0, 5.0, 5.0, 5.0, 6.0, 6.5, 6.5, 9.0}, true, {{TK::BASIC, 4.0}, {TK::ADVANCED, 1.0}},
         std::vector<E>{E::GRUNT_ELITE, E::LEAPER_ELITE, E::RUNNER_ELITE, E::TWIN_BOSS}},
        {LT::LEVEL_5, H, {10, 10, 48, 30, 60, 26, 66, 1}, 251,
         {{E::GRUNT, 84}, {E::GRUNT_ELITE, 30}, {E::RUNNER, 40}, {E::RUNNER_ELITE, 16}, {E::LEAPER, 68}, {E::LEAPER_ELITE, 12}, {E::TWIN_BOSS, 1}},
         {70, 75, 85, 110, 110, 110, 110, 110}, true, {{TK::BASIC, 15.0}, {TK::ADVANCED, 2.5}},
         std::vector<E>{E::LEAPER, E::GRUNT_ELITE, E::LEAPER_ELITE, E::RUNNER_ELITE, E::TWIN_BOSS}},
        {LT::LEVEL_6, N, {26, 24, 33, 10, 20, 22, 52, 1}, 188,
         {{E::GRUNT, 84}, {E::GRUNT_ELITE, 42}, {E::RUNNER_ELITE, 10}, {E::LEAPER, 25}, {E::LEAPER_ELITE, 18}, {E::SHIELDER, 8}, {E::TWIN_BOSS, 1}},
         {6.0}, false, {{TK::BASIC, 3.0}, {TK::ADVANCED, 0.5}},
         std::vector<E>{E::GRUNT_ELITE, E::SHIELDER, E::LEAPER_ELITE, E::TWIN_BOSS}},
        {LT::LEVEL_6, H, {26, 24, 33, 10, 15, 20, 52, 1}, 181,
         {{E::GRUNT, 84}, {E::GRUNT_ELITE, 47}, {E::LEAPER, 25}, {E::LEAPER_ELITE, 18}, {E::SHIELDER, 6}, {E::TWIN_BOSS, 1}},
         {105, 120, 140, 160, 175, 190, 210}, true, {{TK::BASIC, 15.0}, {TK::ADVANCED, 2.5}},
         std::vector<E>{E::GRUNT_ELITE, E::SHIELDER, E::LEAPER_ELITE, E::TWIN_BOSS}},
        {LT::LEVEL_7, N, {50, 40, 23, 53, 45, 60, 1}, 272,
         {{E::GRUNT, 50}, {E::GRUNT_ELITE, 60}, {E::RUNNER, 90}, {E::RUNNER_ELITE, 40}, {E::LEAPER, 10}, {E::LEAPER_ELITE, 18},
          {E::LEAPER_BOSS, 1}, {E::SHIELDER, 3}},
         {2.0, 2.0, 2.3, 2.5, 2.7, 3.0, 3.0}, true, {{TK::ADVANCED, 0.5}}, std::nullopt},
        {LT::LEVEL_7, H, {50, 30, 23, 52, 45, 45, 1}, 246,
         {{E::GRUNT, 60}, {E::GRUNT_ELITE, 50}, {E::RUNNER, 84}, {E::RUNNER_ELITE, 31}, {E::LEAPER, 10}, {E::LEAPER_ELITE, 8},
          {E::LEAPER_BOSS, 1}, {E::SHIELDER, 2}},
         {10, 10, 10, 10, 12, 15, 15}, true, {{TK::BASIC, 5.0}, {TK::ADVANCED, 2.5}},
         std::vector<E>{E::GRUNT_ELITE, E::SHIELDER, E::RUNNER, E::RUNNER_ELITE, E::LEAPER_ELITE, E::TWIN_BOSS}},
        {LT::LEVEL_8, N, {24, 55, 40, 70, 40, 80, 155, 1}, 465,
         {{E::GRUNT, 220}, {E::GRUNT_ELITE, 44}, {E::RUNNER, 133}, {E::RUNNER_ELITE, 40}, {E::LEAPER, 22}, {E::LEAPER_ELITE, 5}, {E::SLIME_BOSS, 1}},
         {3.5, 3.5, 3.5, 3.8, 3.8, 4.2, 4.2, 4.2}, true, {{TK::ADVANCED, 0.75}}, std::nullopt},
        {LT::LEVEL_8, H, {19, 45, 28, 50, 19, 45, 30, 1}, 237,
         {{E::GRUNT, 95}, {E::GRUNT_ELITE, 13}, {E::RUNNER, 88}, {E::RUNNER_ELITE, 13}, {E::LEAPER, 27}, {E::SLIME_BOSS, 1}},
         {17, 21, 25, 31, 33, 35, 37, 40}, true, {{TK::ADVANCED, 5.0}}, std::nullopt},
        {LT::LEVEL_9, N, {21, 60, 44, 100, 36, 80, 150, 1}, 492,
         {{E::GRUNT, 35}, {E::GRUNT_ELITE, 153}, {E::RUNNER, 65}, {E::RUNNER_ELITE, 128}, {E::LEAPER, 56}, {E::LEAPER_ELITE, 40},
          {E::SHIELDER, 14}, {E::CENTIPEDE_BOSS, 1}},
         {4.0, 4.5, 5.0, 5.5, 6.0, 6.0, 6.0, 6.0, 6.0, 6.0}, true, {{TK::ADVANCED, 0.5}}, std::nullopt},
        {LT::LEVEL_9, H, {19, 55, 44, 100, 34, 80, 148, 1}, 481,
         {{E::GRUNT, 35}, {E::GRUNT_ELITE, 153}, {E::RUNNER, 65}, {E::RUNNER_ELITE, 121}, {E::LEAPER, 56}, {E::LEAPER_ELITE, 40},
          {E::SHIELDER, 10}, {E::CENTIPEDE_BOSS, 1}},
         {27, 33, 35, 40, 72, 84, 96, 108, 150}, true, {{TK::ADVANCED, 2.0}}, std::nullopt},
        {LT::LEVEL_10, N, {658}, 658,
         {{E::GRUNT, 280}, {E::GRUNT_ELITE, 86}, {E::GRUNT_BOSS, 12}, {E::RUNNER, 100}, {E::RUNNER_ELITE, 64}, {E::RUNNER_BOSS, 12},
          {E::LEAPER, 30}, {E::LEAPER_ELITE, 44}, {E::LEAPER_BOSS, 12}, {E::SHIELDER, 8}, {E::SLIME_BOSS, 4}, {E::TWIN_BOSS, 2},
          {E::CENTIPEDE_BOSS, 4}},
         {2.0}, false, {{TK::ADVANCED, 0.35}}, std::nullopt},
    };
    return table;
}

// Recounts each listed block from its entries and compares it with its row. Per-wave counts, total
// and kind totals are separate checks, so swapping two kinds of equal size within a wave still
// shows up in the kind totals, and moving enemies between waves shows up in the per-wave list.
TEST(CampaignTable, WaveSummariesMatchTheEntries) {
    for (const auto& s : summaries()) {
        SCOPED_TRACE(std::string(level_type_name(s.level)) + " " + std::string(mode_name(s.mode)));
        const ModeConfig& b = block(s.level, s.mode);
        std::vector<std::int64_t> per_wave;
        std::int64_t total = 0;
        for (const auto& wave : b.waves) {
            per_wave.push_back(wave.enemy_count());
            total += wave.enemy_count();
        }
        EXPECT_EQ(per_wave, s.per_wave);
        EXPECT_EQ(total, s.total);
        EXPECT_EQ(kind_totals(b), (std::map<E, std::int64_t>(s.kinds.begin(), s.kinds.end())));
        // The optional is dereferenced just below, so an unset multiplier has to stop the test
        // here. The rows after the failing one are then not checked in that run.
        ASSERT_TRUE(b.base_health_multiplier);
        EXPECT_EQ(b.base_health_multiplier->per_wave, s.per_wave_multiplier);
        EXPECT_EQ(b.base_health_multiplier->values, s.multiplier);
        EXPECT_EQ(b.token_multipliers, s.token_multipliers);
        // The flag and the list are tested as alternatives: a row with a list requires the flag to
        // be off, even when that list is empty. For a row without one, just the flag is looked at.
        if (s.advanced) {
            EXPECT_FALSE(b.advanced_token_enemies.all);
            EXPECT_EQ(b.advanced_token_enemies.kinds, *s.advanced);
        } else {
            EXPECT_TRUE(b.advanced_token_enemies.all);
        }
    }
}

// Every wave that asks the base multiplier has an element for it.
TEST(CampaignTable, PerWaveMultipliersCoverEveryWaveThatReadsThem) {
    // Walks the campaign catalogue itself and not the summary rows, so a per-wave list is checked
    // here even for a block that has no row in the table. The artifact levels are kept apart in
    // artifact_levels and are not visited.
    for (const auto& [type, row] : levels().levels()) {
        for (const auto& [mode, b] : row.mode) {
            // A single factor serves whatever number of waves there is, so just real per-wave
            // lists can run short.
            if (!b.base_health_multiplier || !b.base_health_multiplier->per_wave) continue;
            for (size_t w = 0; w < b.waves.size(); ++w) {
                // An entry needs the wave's factor when it sets neither max_health nor
                // health_multiplier, since either of those replaces it. One such entry is enough
                // to make the wave need an element.
                bool reads = false;
                for (const auto& e : b.waves[w].entries)
                    reads |= !e.props.max_health() && !e.props.health_multiplier();
                // The index must be below the list size: wave 8 is w = 7 and needs at least eight
                // values. A wave whose entries all bring their own health may lie beyond the end.
                if (reads) {
                    EXPECT_LT(w, b.base_health_multiplier->values.size()) << level_type_name(type);
                }
            }
        }
    }
    // The one list shorter than its waves.
    EXPECT_EQ(block(LT::LEVEL_6, H).base_health_multiplier->values.size(), 7u);
    // Wave 8 at index 7 has no factor to read, and needs none: it is a single TWIN_BOSS with
    // max_health 500000. Adding an entry without its own health to that wave would call for an
    // eighth value.
    EXPECT_EQ(block(LT::LEVEL_6, H).waves.size(), 8u);
}

// What the last wave of a level must hold. Health and tokens are given per mode, while kind, spawn
// point, second point and speed have to be the same in NORMAL and HARD.
struct BossSummary {
    LT level;
    E kind;
    std::int64_t normal_health, hard_health;
    // No value means that the entry must leave token_drops unset, which is not the same as setting
    // it to 0.
    std::optional<std::int64_t> normal_tokens, hard_tokens;
    // No value means that the entry names no point and takes the rotation.
    std::optional<int> point;
    // -1 is what the accessor returns for an unset property, so most rows just state that default.
    // LEVEL_6 names point 1 for the second half while the entry itself stands on point 0.
    std::int64_t other_half;
    // 1.0 is likewise the accessor's default; LEVEL_7 is the one row that speeds its boss up.
    double velocity;
};

// Covers levels 1 to 9 in both modes. LEVEL_10 has no row because its single wave mixes several
// boss kinds with ordinary enemies, so the one-boss rule cannot hold there.
TEST(CampaignTable, BossWavesHoldExactlyOneBoss) {
    const BossSummary bosses[] = {
        {LT::LEVEL_1, E::GRUNT_BOSS, 1500, 120000, std::nullopt, std::nullopt, std::nullopt, -1, 1.0},
        {LT::LEVEL_2, E::GRUNT_BOSS, 7500, 200000, 100, 100, std::nullopt, -1, 1.0},
        {LT::LEVEL_3, E::RUNNER_BOSS, 4000, 150000, 150, 300, std::nullopt, -1, 1.0},
        {LT::LEVEL_4, E::RUNNER_BOSS, 7500, 300000, 100, 50, std::nullopt, -1, 1.0},
        {LT::LEVEL_5, E::TWIN_BOSS, 10000, 400000, 100, 100, std::nullopt, -1, 1.0},
        {LT::LEVEL_6, E::TWIN_BOSS, 12500, 500000, 150, 150, 0, 1, 1.0},
        {LT::LEVEL_7, E::LEAPER_BOSS, 10000, 150000, 300, 300, 2, -1, 1.5},
        {LT::LEVEL_8, E::SLIME_BOSS, 15000, 100000, 400, 400, 1, -1, 1.0},
        {LT::LEVEL_9, E::CENTIPEDE_BOSS, 40000, 2000000, 500, 500, std::nullopt, -1, 1.0},
    };
    for (const auto& boss : bosses) {
        SCOPED_TRACE(std::string(level_type_name(boss.level)));
        for (Mode mode : {N, H}) {
            // The loop below compares the earlier waves with this level's own boss kind. Its bound
            // w + 1 < size leaves out the last wave and avoids subtracting from an unsigned size.
            const ModeConfig& b = block(boss.level, mode);
            // Only the last wave holds a boss.
            for (size_t w = 0; w + 1 < b.waves.size(); ++w)
                for (const auto& e : b.waves[w].entries) EXPECT_NE(e.type, boss.kind);
            const Wave& last = b.waves.back();
            // front needs an entry to exist, and a second entry beside the boss would break the
            // rule this test is about.
            ASSERT_EQ(last.entries.size(), 1u);
            const SpawnEntry& e = last.entries.front();
            EXPECT_EQ(e.type, boss.kind);
            EXPECT_EQ(e.count, 1);
            EXPECT_EQ(e.delay, 0.0);
            // The boss entries write no cooldown, so the default has to come through unchanged.
            // With a count of 1 and no delay, the boss is the first spawn of its wave.
            EXPECT_EQ(e.spawn_cooldown, SpawnEntry::DEFAULT_SPAWN_COOLDOWN);
            EXPECT_EQ(e.spawn_point_index, boss.point);
            // The accessor returns an optional, and an unset one is unequal to a number. A boss
            // that falls back on the wave multiplier therefore fails here, whatever health it
            // would have ended up with.
            EXPECT_EQ(e.props.max_health(), mode == N ? boss.normal_health : boss.hard_health);
            // Both sides are optionals, and two unset ones are equal. The LEVEL_1 row thus demands
            // that its boss has no token_drops property.
            EXPECT_EQ(e.props.token_drops(), mode == N ? boss.normal_tokens : boss.hard_tokens);
            EXPECT_EQ(e.props.other_half_spawn_point_index(), boss.other_half);
            EXPECT_EQ(e.props.base_movement_velocity_multiplier(), boss.velocity);
        }
    }
}

// Compares the sequence of enemy kinds in each wave, not their counts, cooldowns or points.
// LEVEL_2 shows why: its first wave has 16 enemies in NORMAL and 10 in HARD, and still passes as
// long as the kinds follow each other in the same order.
TEST(CampaignTable, HardRepeatsNormalEntriesExceptTheListedWaves) {
    // Wave numbers count from 1. A level that is not in the map must match in all its waves, as
    // levels 1, 2 and 3 must.
    const std::map<LT, std::vector<int>> differing = {
        {LT::LEVEL_4, {1, 3}}, {LT::LEVEL_5, {5}}, {LT::LEVEL_6, {5, 6}}, {LT::LEVEL_7, {6}},
        {LT::LEVEL_8, {2}},    {LT::LEVEL_9, {5, 7}},
    };
    // Stops at 9 because the comparison needs both a NORMAL and a HARD block, and for LEVEL_10 the
    // tables here state just NORMAL.
    for (int n = 1; n <= 9; ++n) {
        LT level = *Levels::get_level_type_by_order(n);
        const auto& normal = block(level, N).waves;
        const auto& hard = block(level, H).waves;
        // Both lists are indexed with the same w below, so equal lengths have to be settled first.
        ASSERT_EQ(normal.size(), hard.size()) << n;
        for (size_t w = 0; w < normal.size(); ++w) {
            std::vector<E> normal_kinds, hard_kinds;
            for (const auto& e : normal[w].entries) normal_kinds.push_back(e.type);
            for (const auto& e : hard[w].entries) hard_kinds.push_back(e.type);
            auto it = differing.find(level);
            // The map counts waves from 1 and w from 0, hence the + 1. For LEVEL_4, waves 1 and 3
            // are listed, so w = 0 and w = 2 are looked up as 1 and 3 and found.
            bool listed = it != differing.end() &&
                          std::find(it->second.begin(), it->second.end(), static_cast<int>(w) + 1) != it->second.end();
            // A listed wave must really differ. If the two modes are brought into line later, this
            // fails until the wave is taken out of the map, so the list cannot go stale.
            if (listed) EXPECT_NE(normal_kinds, hard_kinds) << n << " wave " << w + 1;
            else EXPECT_EQ(normal_kinds, hard_kinds) << n << " wave " << w + 1;
        }
    }
}

// Checks the fields that belong to a level as a whole and not to one of its modes: challenge, time
// goal, rotation, paths and display flags.
TEST(CampaignTable, LevelRows) {
    struct Row {
        LT level;
        // No value means a level without a challenge, as in LEVEL_10, which has no time goal
        // either.
        std::optional<std::string> challenge;
        std::vector<std::pair<std::string, PropValue>> props;
        std::optional<double> time;
        // No value means that the file gives no rotation. LEVEL_5 rotates over point 2 alone,
        // which keeps its unnamed spawns away from points 0 and 1, where its leapers appear.
        std::optional<std::vector<int>> rotation;
        // The tiles path is not stored, because the test derives it from this one: levels/level_1
        // must go with levels/level_1_tiles. Levels 1 to 3 lie directly in levels, the later ones
        // in levels/full.
        std::string scene;
    };
    const Row rows[] = {
        {LT::LEVEL_1, "BIG_CRIT", {{"crit_goal", std::int64_t{300}}}, 35, std::nullopt, "levels/level_1"},
        {LT::LEVEL_2, "COIN_CANNON", {}, 55, std::nullopt, "levels/level_2"},
        {LT::LEVEL_3, "BURN", {{"burn_goal", std::int64_t{40000}}}, 100, std::nullopt, "levels/level_3"},
        {LT::LEVEL_4, "GOLD_HOARDER", {{"gold_goal", std::int64_t{500}}}, 75, std::nullopt, "levels/full/level_4"},
        {LT::LEVEL_5, "LIGHTNING_JUMPS", {{"lightning_jumps_goal", std::int64_t{15}}}, 130, std::vector<int>{2},
         "levels/full/level_5"},
        {LT::LEVEL_6, "POISON", {{"poison_goal", std::int64_t{300}}}, 110, std::nullopt, "levels/full/level_6"},
        {LT::LEVEL_7, "CORE_DAMAGE", {{"damage_taken_goal", std::int64_t{50}}}, 135, std::vector<int>{0, 1},
         "levels/full/level_7"},
        {LT::LEVEL_8, "EXPLOSION", {{"explosion_damage_goal", std::int64_t{175000}}}, 135, std::nullopt,
         "levels/full/level_8"},
        {LT::LEVEL_9, "BIG_CRIT", {{"crit_goal", std::int64_t{25000}}}, 300, std::nullopt, "levels/full/level_9"},
        {LT::LEVEL_10, std::nullopt, {}, std::nullopt, std::nullopt, "levels/full/level_10"},
    };
    for (const auto& r : rows) {
        const LevelConfig& row = levels().get_level_config(r.level);
        SCOPED_TRACE(std::string(level_type_name(r.level)));
        EXPECT_EQ(row.challenge, r.challenge);
        EXPECT_EQ(row.challenge_props, r.props);
        EXPECT_EQ(row.time_challenge_duration, r.time);
        EXPECT_EQ(row.rotating_spawn_point_indices, r.rotation);
        EXPECT_EQ(row.scene_path, r.scene);
        EXPECT_EQ(row.tiles_path, r.scene + "_tiles");
        // These three optionals are joined with ||, so one of them being set is enough to fail.
        // The name and the upgrade are fields that the artifact rows fill; a campaign row must
        // leave them empty.
        EXPECT_FALSE(row.name || row.unlocks_upgrade || row.rotating_leaper_spawn_point_indices);
        EXPECT_TRUE(row.tile_config.empty());
        // Comparing the flag with a condition tests both directions at once: LEVEL_10 must hide
        // the boss bar and show the progress bar, and the other nine must do neither.
        EXPECT_EQ(row.hide_boss_health_bar, r.level == LT::LEVEL_10);
        EXPECT_EQ(row.show_progress_bar, r.level == LT::LEVEL_10);
    }
}

// One row describes two blocks of a level, ENDLESS and TOKEN_LIMIT, because both are checked in
// the same pass. The rewards are written once below since they are the same for all nine levels.
TEST(CampaignTable, EndlessAndTokenLimitBlocks) {
    // A null-terminated name that turns into a std::string in the rows, so the later comparison is
    // by content and not by address.
    const char* const LOOP = ModeConfig::DEFAULT_HEALTH_CURVE;
    struct Endless {
        bool unrestricted;
        std::int64_t wave_to_reach;
        double boss_multiplier;
        // No value where the level has no unrestricted endless mode: LEVEL_9 sets unrestricted to
        // false and leaves this out.
        std::optional<double> unrestricted_health;
        std::string seed_suffix;
        std::string health_curve;
        double health_curve_multiplier;
        // Order and repeats count. LEVEL_5 names GRUNT_BOSS twice, and a list with the repeat
        // removed would not compare equal. No value means that the block gives no list.
        std::optional<std::vector<E>> allowed_bosses;
        bool hide_requirements_panel;
        // Amounts by position: the number at index k belongs to the token kind with value k.
        // Changing the order of the kinds would silently give these numbers to other kinds.
        std::vector<std::int64_t> max_tokens;
        // The same layout, but for the TOKEN_LIMIT block.
        std::vector<std::int64_t> limit_tokens;
    };
    // Rows carry no level name; the row for level n is found at index n - 1. Their order is
    // therefore part of the data, and a row may not be inserted in the middle without moving the
    // rest.
    const Endless blocks[] = {
        {true, 10, 1.0, 400, "", LOOP, 1.0, std::nullopt, false, {1100, 0, 1, 1, 1, 1}, {100, 0, 0, 0, 0, 0}},
        {true, 20, 0.25, 480, "", LOOP, 1.0, std::nullopt, false, {2500, 0, 2, 1, 1, 1}, {2500, 0, 1, 1, 0, 0}},
        {true, 20, 0.25, 650, "1", LOOP, 1.0, std::nullopt, false, {8000, 200, 3, 3, 3, 2}, {3500, 0, 2, 1, 1, 1}},
        {true, 20, 0.25, 850, "", LOOP, 1.0, std::nullopt, false, {12500, 400, 4, 3, 3, 2}, {7500, 100, 3, 2, 2, 1}},
        {true, 20, 0.25, 800, "", LOOP, 1.0, std::vector<E>{E::GRUNT_BOSS, E::GRUNT_BOSS, E::TWIN_BOSS}, false,
         {17500, 1250, 5, 4, 4, 3}, {12500, 400, 4, 3, 3, 1}},
        {true, 20, 0.25, 800, "", LOOP, 1.0, std::nullopt, false, {20000, 1500, 7, 5, 5, 3}, {17500, 650, 5, 4, 4, 2}},
        {true, 20, 0.25, 700, "", "gameplay/level/level_7_endless_health_multiplier", 1.0, std::nullopt, false,
         {25000, 5500, 10, 6, 6, 4}, {20000, 1500, 6, 5, 5, 2}},
        {true, 20, 0.25, 950, "", "gameplay/level/level_8_endless_health_multiplier", 1.0, std::nullopt, false,
         {30000, 8000, 15, 8, 8, 5}, {25000, 2500, 7, 6, 6, 3}},
        {false, 20, 1.0, std::nullopt, "", "gameplay/level/level_9_endless_health_multiplier", 4.0,
         std::vector<E>{E::GRUNT_BOSS, E::RUNNER_BOSS, E::LEAPER_BOSS, E::SLIME_BOSS, E::CENTIPEDE_BOSS}, true,
         {100000, 100000, 100, 100, 100, 100}, {30000, 6500, 8, 7, 7, 4}},
    };
    // Turns a positional list into pairs of kind and amount in the order of the kinds. Zero
    // amounts are kept as pairs, so {100, 0, 0, 0, 0, 0} expects a block that also states its
    // zeros. The indexing is unchecked: each list needs a number for every kind up to
    // TOKEN_KIND_COUNT.
    auto amounts = [](const std::vector<std::int64_t>& values) {
        TokenAmountList result;
        for (int k = 0; k < TOKEN_KIND_COUNT; ++k) result.emplace_back(static_cast<TokenKind>(k), values[k]);
        return result;
    };
    for (int n = 1; n <= 9; ++n) {
        LT level = *Levels::get_level_type_by_order(n);
        SCOPED_TRACE(n);
        const Endless& want = blocks[n - 1];
        const ModeConfig& endless = block(level, Mode::ENDLESS);
        EXPECT_EQ(endless.unrestricted_endless, want.unrestricted);
        EXPECT_EQ(endless.wave_to_reach, want.wave_to_reach);
        EXPECT_EQ(endless.boss_multiplier, want.boss_multiplier);
        EXPECT_EQ(endless.unrestricted_base_health_multiplier, want.unrestricted_health);
        EXPECT_EQ(endless.seed_suffix, want.seed_suffix);
        EXPECT_EQ(endless.health_curve, want.health_curve);
        EXPECT_EQ(endless.health_curve_multiplier, want.health_curve_multiplier);
        EXPECT_EQ(endless.allowed_bosses, want.allowed_bosses);
        EXPECT_EQ(endless.hide_requirements_panel, want.hide_requirements_panel);
        EXPECT_EQ(endless.max_tokens, amounts(want.max_tokens));
        // ENDLESS rewards one CHALLENGE and two TIME tokens, and TOKEN_LIMIT the reverse. The
        // pairs are compared in order, CHALLENGE first.
        EXPECT_EQ(endless.reward_tokens, (TokenAmountList{{TK::CHALLENGE, 1}, {TK::TIME, 2}}));
        // Neither of these two blocks may hold waves of its own. That is why the wave tests in
        // this suite ask for NORMAL and HARD.
        EXPECT_TRUE(endless.waves.empty());
        const ModeConfig& limit = block(level, Mode::TOKEN_LIMIT);
        EXPECT_EQ(limit.max_tokens, amounts(want.limit_tokens));
        EXPECT_EQ(limit.reward_tokens, (TokenAmountList{{TK::CHALLENGE, 2}, {TK::TIME, 1}}));
        EXPECT_TRUE(limit.waves.empty());
    }
}

// LEAPER_BOSS counts as a leaper, so the LEVEL_7 rule covers that level's boss without a second
// test. SLIME_BOSS does not, which is why the LEVEL_8 check names it separately.
bool is_leaper(E kind) { return kind == E::LEAPER || kind == E::LEAPER_ELITE || kind == E::LEAPER_BOSS; }

// Checks where enemies appear, level by level, as rules over the loaded entries instead of full
// lists. An entry without a spawn point is on the rotation. The last step makes sure that the maps
// have as many points as these rules use.
TEST(CampaignTable, SpawnPointLayout) {
    const auto& all = levels();
    // No spawn point, overlap or delay anywhere in levels 1, 2, 3 and 9.
    for (LT level : {LT::LEVEL_1, LT::LEVEL_2, LT::LEVEL_3, LT::LEVEL_9})
        for (Mode mode : {N, H})
            for (const auto& wave : block(level, mode).waves)
                for (const auto& e : wave.entries) {
                    // A named point 0 fails as well: what counts is whether the optional is set,
                    // not the number in it.
                    EXPECT_FALSE(e.spawn_point_index || e.overlaps_with_previous || e.delay != 0.0)
                        << level_type_name(level);
                }
    // Level 4 NORMAL: all spawns rotate, one delay of 1.5 s in wave 1, one overlap in wave 3.
    {
        // The checks inside the loop say where a delay or overlap may stand, but they would also
        // pass if there were none. The two counters close that gap by demanding exactly one of
        // each.
        int delays = 0, overlaps = 0;
        const auto& waves = block(LT::LEVEL_4, N).waves;
        for (size_t w = 0; w < waves.size(); ++w)
            for (const auto& e : waves[w].entries) {
                EXPECT_FALSE(e.spawn_point_index);
                if (e.delay != 0.0) {
                    ++delays;
                    // w counts from 0, so 0 is wave 1 here and 2 is wave 3 below.
                    EXPECT_EQ(w, 0u);
                    EXPECT_EQ(e.delay, 1.5);
                }
                if (e.overlaps_with_previous) {
                    ++overlaps;
                    EXPECT_EQ(w, 2u);
                }
            }
        EXPECT_EQ(delays, 1);
        EXPECT_EQ(overlaps, 1);
    }
    // Level 5: leapers on 0 and 1 from wave 3 (HARD from wave 2), all else on the rotation [2].
    for (Mode mode : {N, H}) {
        const auto& waves = block(LT::LEVEL_5, mode).waves;
        // The index of the first wave whose leapers name a point: 2 is wave 3 in NORMAL, 1 is wave
        // 2 in HARD. In earlier waves even a leaper must stay on the rotation.
        size_t first_named = mode == N ? 2 : 1;
        for (size_t w = 0; w < waves.size(); ++w)
            for (const auto& e : waves[w].entries) {
                if (is_leaper(e.type) && w >= first_named) {
                    // The next check dereferences the point, so it must be known to be set.
                    ASSERT_TRUE(e.spawn_point_index);
                    EXPECT_LE(*e.spawn_point_index, 1);
                } else {
                    EXPECT_FALSE(e.spawn_point_index) << "wave " << w + 1;
                }
            }
        // Equal entries at 0 then 1 overlap, and nothing else does; single elite
        // leapers take 0 and 1 in turn.
        for (size_t w = first_named; w < waves.size(); ++w) {
            const auto& entries = waves[w].entries;
            // Reset for each wave, so the first single elite leaper of a wave is always expected
            // at point 0.
            int next_single = 0;
            for (size_t i = 0; i < entries.size(); ++i) {
                const SpawnEntry& e = entries[i];
                // In NORMAL wave 3, LEAPER x5 at 0 followed by LEAPER x5 at 1 is such a pair, so
                // the second must overlap. LEAPER_ELITE x1 at 0 and at 1 are no pair there,
                // because a GRUNT_ELITE stands between them. The test i > 0 keeps entries[i - 1]
                // in range, and an unset point equals neither 0 nor 1.
                bool second_of_pair = i > 0 && entries[i - 1].spawn_point_index == 0 && e.spawn_point_index == 1 &&
                                      entries[i - 1].type == e.type && entries[i - 1].count == e.count;
                // An equality, so it works both ways: a pair without the overlap fails, and so
                // does an overlap outside a pair.
                EXPECT_EQ(e.overlaps_with_previous, second_of_pair) << "wave " << w + 1 << " entry " << i + 1;
                if (e.type == E::LEAPER_ELITE && e.count == 1) {
                    EXPECT_EQ(e.spawn_point_index, next_single) << "wave " << w + 1 << " entry " << i + 1;
                    // Flips between 0 and 1. The four single elite leapers of NORMAL wave 3 are
                    // expected at 0, 1, 0 and 1.
                    next_single = 1 - next_single;
                }
            }
        }
    }
    // Level 6: non-leaper entries of waves 1, 2, 4 and 7 alternate points 1 and 0.
    for (Mode mode : {N, H}) {
        const auto& waves = block(LT::LEVEL_6, mode).waves;
        // Zero-based indices for waves 1, 2, 4 and 7.
        for (size_t w : {0u, 1u, 3u, 6u}) {
            const auto& entries = waves[w].entries;
            // The loop below takes entries two at a time and reads i + 1, which stays in range
            // just for an even count.
            ASSERT_EQ(entries.size() % 2, 0u);
            for (size_t i = 0; i < entries.size(); i += 2) {
                EXPECT_EQ(entries[i].spawn_point_index, 1);
                EXPECT_EQ(entries[i + 1].spawn_point_index, 0);
                // Both halves of a pair bring the same kind in the same number, so the two points
                // get equal shares of the wave.
                EXPECT_EQ(entries[i].type, entries[i + 1].type);
                EXPECT_EQ(entries[i].count, entries[i + 1].count);
            }
        }
        // Waves 3, 5 and 6, which stay on the rotation. The remaining wave 8 is the boss, and its
        // point 0 is checked with the boss waves.
        for (size_t w : {2u, 4u, 5u})
            for (const auto& e : waves[w].entries) EXPECT_FALSE(e.spawn_point_index);
    }
    // Level 7: leapers and the boss on 2, all else on the rotation [0, 1].
    // Level 8: leapers and the boss on 1; wave 2 opens with grunts on 0 and 2 together.
    for (Mode mode : {N, H}) {
        for (const auto& wave : block(LT::LEVEL_7, mode).waves)
            for (const auto& e : wave.entries)
                EXPECT_EQ(e.spawn_point_index, is_leaper(e.type) ? std::optional<int>(2) : std::nullopt);
        const auto& waves = block(LT::LEVEL_8, mode).waves;
        for (size_t w = 0; w < waves.size(); ++w)
            for (size_t i = 0; i < waves[w].entries.size(); ++i) {
                const auto& e = waves[w].entries[i];
                if (is_leaper(e.type) || e.type == E::SLIME_BOSS) {
                    EXPECT_EQ(e.spawn_point_index, 1);
                } else if (w != 1 || i >= 2) {
                    EXPECT_FALSE(e.spawn_point_index);
                }
            }
    }
    // Pins the two entries skipped above, for NORMAL. The overlap on the second makes the grunts
    // at 0 and 2 come together. HARD has another sequence of kinds in this wave, so these entries
    // are not assumed for it.
    const auto& opening = block(LT::LEVEL_8, N).waves[1].entries;
    EXPECT_EQ(opening[0].type, E::GRUNT);
    EXPECT_EQ(opening[0].spawn_point_index, 0);
    EXPECT_EQ(opening[1].type, E::GRUNT);
    EXPECT_EQ(opening[1].spawn_point_index, 2);
    EXPECT_TRUE(opening[1].overlaps_with_previous);
    // Level 10: only the twins name spawn points.
    for (const auto& e : block(LT::LEVEL_10, N).waves[0].entries) {
        // The twins stand at points 0 and 2 and send their other halves to 1 and 3. The two groups
        // thus use four points between them.
        if (e.type == E::TWIN_BOSS) EXPECT_TRUE(e.spawn_point_index);
        else EXPECT_FALSE(e.spawn_point_index);
    }
    // The maps these layouts need.
    const std::map<LT, int> points = {{LT::LEVEL_5, 3}, {LT::LEVEL_6, 2}, {LT::LEVEL_7, 3}, {LT::LEVEL_8, 3},
                                      {LT::LEVEL_10, 4}};
    // The count has to exceed the highest index in use: LEVEL_7 places leapers on point 2 and so
    // needs three points. A map with more points is fine, hence >= and not equality.
    for (const auto& [level, count] : points) EXPECT_GE(all.get_level_config(level).spawn_point_count, count);
}

// A coarse net over the campaign entries that catches slipped digits, such as a cooldown of 15 for
// 1.5. The artifact levels are not part of it, and they do use cooldowns outside these bounds:
// EARTH has bosses at 0.0, ICE at 5.0.
TEST(CampaignTable, CooldownsAndDelaysStayInRange) {
    for (const auto& [type, row] : levels().levels()) {
        int order = Levels::get_level_order(type);
        for (const auto& [mode, b] : row.mode)
            for (const auto& wave : b.waves)
                for (const auto& e : wave.entries) {
                    SCOPED_TRACE(std::string(level_type_name(type)) + " " + std::string(Enemies::type_name(e.type)));
                    EXPECT_GE(e.spawn_cooldown, 0.05);
                    EXPECT_LE(e.spawn_cooldown, 4.0);
                    // 0 stands for no delay, so the lower bound of 1 second applies just to delays
                    // that are written.
                    if (e.delay == 0.0) continue;
                    // LEVEL_10 spaces its groups within a single wave and gets a wider limit: its
                    // longest delay is the 35 seconds before the first runners. No lower bound is
                    // applied to it.
                    if (order == 10) {
                        EXPECT_LE(e.delay, 35.0);
                    } else {
                        // A delay in levels 1 to 3 fails here, in agreement with the layout test,
                        // which forbids delays there and in level 9.
                        EXPECT_GE(order, 4);
                        EXPECT_GE(e.delay, 1.0);
                        EXPECT_LE(e.delay, 5.0);
                    }
                }
    }
}

// Runs loaded entries through the health rule, joining the level files to compute_max_health. The
// wave index passed to health_multiplier_for_wave counts from 0.
TEST(CampaignTable, LevelOneHealthAndLevelTwoHardElites) {
    const auto& b = block(LT::LEVEL_1, N);
    const auto& first = b.waves[0].entries[0];
    // 50 × 0.8 = 40, already a multiple of 5, so the cut changes nothing.
    EXPECT_EQ(first.props.compute_max_health(50, b.health_multiplier_for_wave(0)), 40);
    const auto& boss = b.waves[4].entries[0];
    // The absurd factor 12345 is there to be ignored: the entry's max_health of 1500 must win over
    // base times multiplier.
    EXPECT_EQ(boss.props.compute_max_health(1200, 12345.0), 1500);
    const auto& hard = block(LT::LEVEL_2, H);
    ASSERT_EQ(hard.waves[2].entries.size(), 1u);
    EXPECT_EQ(hard.waves[2].entries[0].type, E::GRUNT_ELITE);
    EXPECT_EQ(hard.waves[2].entries[0].count, 9);
    // Index 2 picks the third value of the list 34, 34, 50, 60 and so on. The elites get 300 × 50
    // = 15000, while an index off by one towards the front would give 10200.
    EXPECT_EQ(hard.waves[2].entries[0].props.compute_max_health(300, hard.health_multiplier_for_wave(2)), 300 * 50);
}

// Expands the one LEVEL_10 wave into single spawns and checks their number, one join between two
// entries and the total length. The wave starts at time 0, so due times are seconds into the wave.
TEST(CampaignTable, LevelTenTiming) {
    const Wave& wave = block(LT::LEVEL_10, N).waves[0];
    ASSERT_EQ(wave.entries.size(), 39u);
    auto spawns = wave.schedule(0.0);
    // One spawn per enemy, which is the same 658 as in the summary table.
    ASSERT_EQ(spawns.size(), 658u);
    double last_of_20 = 0, first_of_21 = 0;
    for (const auto& s : spawns) {
        // Entry index 19 is the 20th entry, four shielders. The assignment runs for each of them,
        // so the value left over is that of the last one listed.
        if (s.entry_index == 19) last_of_20 = s.due_time;
        // Index 20 is the 21st entry, GRUNT x20 with no delay; spawn_in_entry 0 picks its first
        // grunt.
        if (s.entry_index == 20 && s.spawn_in_entry == 0) first_of_21 = s.due_time;
    }
    // Without a delay, the next entry follows after one cooldown of 0.05, neither at the same
    // instant nor after a pause. The tolerance is needed because due times are sums of decimals
    // that binary doubles cannot hold exactly.
    EXPECT_NEAR(first_of_21 - last_of_20, 0.05, 1e-9);
    // Adding delay plus count times cooldown over the 39 entries, with the default 0.75 for the
    // twins, gives 405.9 seconds. The window of one second holds that figure, so changing one
    // delay by a full second or more makes this test fail.
    EXPECT_GT(spawns.back().due_time, 405.0);
    EXPECT_LT(spawns.back().due_time, 406.0);
}

// The entries designed down to every field, in the level file syntax: from
// entry `first` (counted from 1) of wave `wave` on, the level's entries must
// be these, field for field (from entry 1: the whole wave). A field not
// written is the default.
struct FullEntries {
    LT level;
    Mode mode;
    // Counted from 1, like the first field.
    int wave;
    int first;
    // One entry per line. Rows with a single entry may leave out the closing newline.
    std::string entries;
};

// Puts the entry lines into the smallest level text used for this purpose and reads them with the
// same parser as the level files. Expected and loaded entries thus share one syntax and one set of
// defaults. What a default or a quotient should come to is therefore not tested here but in the
// reader's own tests.
std::vector<SpawnEntry> parse_entries(const std::string& text) {
    engine::LogCapture capture;
    // Four spawn points are declared because the LEVEL_10 twins use indices up to 3. With fewer,
    // the reader would warn and put entries with a higher point on the rotation.
    auto config = LevelFileReader::parse("level LEVEL_1\nscene_path s\ntiles_path t\nspawn_points 4\n"
                                         "mode NORMAL\nbase_health_multiplier 1\nwave\n" + text, "expected");
    // The reader drops a bad line and carries on, so a typing slip in a table row would quietly
    // shorten the expected list. Demanding no warnings reports it together with the text.
    EXPECT_EQ(capture.count(engine::LogLevel::WARNING), 0) << text;
    // An empty result stands for a failed parse. The caller asserts that the list is not empty, so
    // a failure cannot pass as a row with nothing to compare.
    if (!config || config->mode.at(Mode::NORMAL).waves.empty()) return {};
    return config->mode.at(Mode::NORMAL).waves[0].entries;
}

// Compares by name, not by position, so the order in which a file writes its properties does not
// matter. Since set replaces a repeated name in place, names are unique; equal sizes plus every
// name of one list found in the other then mean the same set.
bool same_props(const EnemyWaveProps& a, const EnemyWaveProps& b) {
    if (a.entries().size() != b.entries().size()) return false;
    for (const auto& [name, value] : a.entries()) {
        const PropValue* other = b.get(name);
        // get gives a null pointer for a name that is not there, which has to be tested before the
        // value is read. The values are compared through prop_value_real and not by their stored
        // kinds, so 2 and 2.0 count as equal.
        if (!other || !(prop_value_real(*other) == prop_value_real(value))) return false;
    }
    return true;
}

// Compares loaded entries with the design field by field, including the cooldowns, delays and
// properties that the summary tests skip. The helpers below just assemble text in the level file
// syntax.
TEST(LevelTables, EntriesGivenInFull) {
    const char* const HIDE = " hide_boss_health_bar=true";
    // The FIRE wave 8 passes two lines and 8, which makes 16 entries of shielder and elites in
    // turn.
    auto repeat = [](const std::string& text, int times) {
        std::string out;
        for (int i = 0; i < times; ++i) out += text;
        return out;
    };
    // Three copies of an entry at points 0, 1 and 2, of which the second and third overlap so that
    // all three groups come at once. The argument must not end in a newline, because the point is
    // appended to the same line.
    auto together = [](const std::string& entry) {
        return entry + " point 0\n" + entry + " point 1 overlaps\n" + entry + " point 2 overlaps\n";
    };
    // Adds the flag that hides the health bar and ends the line. Its result therefore cannot be
    // passed on to together; rows that need both append HIDE themselves, wrapped in std::string
    // where two plain character pointers could not be added.
    auto boss = [&](const std::string& entry) { return entry + HIDE + "\n"; };
    // A row covers one wave, or a part of it when first is above 1. WIND wave 3 starts at entry 2:
    // its two bosses are given in full, while the shielders before and after them are checked just
    // by kind and count in the artifact table.
    const FullEntries table[] = {
        {LT::LEVEL_1, N, 1, 1, "GRUNT x1"},
        {LT::LEVEL_1, N, 2, 1, "GRUNT x2 cooldown 2.0"},
        {LT::LEVEL_1, N, 3, 1, "GRUNT x10 cooldown 1.5"},
        {LT::LEVEL_1, N, 4, 1, "GRUNT x25 cooldown 0.75"},
        {LT::LEVEL_1, N, 5, 1, "GRUNT_BOSS x1 max_health=1500"},
        {LT::LEVEL_1, H, 1, 1, "GRUNT x1"},
        {LT::LEVEL_1, H, 2, 1, "GRUNT x2 cooldown 2.0"},
        {LT::LEVEL_1, H, 3, 1, "GRUNT x10 cooldown 1.5"},
        {LT::LEVEL_1, H, 4, 1, "GRUNT x25 cooldown 0.75"},
        {LT::LEVEL_1, H, 5, 1, "GRUNT_BOSS x1 max_health=120000"},
        {LT::LEVEL_5, N, 3, 1,
         "LEAPER_ELITE x1 cooldown 1.0 point 0\n"
         "GRUNT_ELITE x1 cooldown 1.0\n"
         "LEAPER_ELITE x1 cooldown 1.0 point 1\n"
         "GRUNT_ELITE x1 cooldown 1.0\n"
         "LEAPER x5 cooldown 0.5 point 0\n"
         "LEAPER x5 cooldown 0.5 point 1 overlaps\n"
         "GRUNT x10 cooldown 0.5\n"
         "GRUNT_ELITE x1 cooldown 1.0\n"
         "LEAPER_ELITE x1 cooldown 1.0 point 0\n"
         "GRUNT_ELITE x1 cooldown 1.0\n"
         "LEAPER_ELITE x1 cooldown 1.0 point 1\n"
         "LEAPER x5 cooldown 0.5 point 0\n"
         "LEAPER x5 cooldown 0.5 point 1 overlaps\n"
         "GRUNT x10 cooldown 0.5\n"},
        {LT::LEVEL_10, N, 1, 1,
         "GRUNT x20 cooldown 0.25\n"
         "GRUNT_ELITE x4 cooldown 0.2 delay 2.0\n"
         "GRUNT x40 cooldown 0.15 delay 3.0\n"
         "GRUNT_ELITE x8 cooldown 0.2 delay 2.0\n"
         "GRUNT_BOSS x4 cooldown 0.05 delay 5.0 max_health=400 token_drops=75\n"
         "RUNNER x20 cooldown 0.05 delay 35.0 health_multiplier=2\n"
         "RUNNER_ELITE x12 cooldown 0.05 delay 5.0 health_multiplier=2\n"
         "GRUNT x40 cooldown 0.25 delay 2.0 health_multiplier=2\n"
         "RUNNER_ELITE x25 cooldown 0.05 delay 5.0 health_multiplier=2\n"
         "RUNNER x60 cooldown 0.05 delay 5.0 health_multiplier=2\n"
         "GRUNT_ELITE x30 cooldown 0.2 delay 2.0 health_multiplier=2\n"
         "RUNNER_BOSS x4 cooldown 0.05 delay 5.0 max_health=600 token_drops=75\n"
         "LEAPER x30 cooldown 0.15 delay 25.0 health_multiplier=2\n"
         "GRUNT_ELITE x20 cooldown 0.15 delay 2.0 health_multiplier=2\n"
         "LEAPER_ELITE x20 cooldown 0.15 delay 2.0 health_multiplier=2\n"
         "GRUNT x40 cooldown 0.25 delay 2.0 health_multiplier=2.5\n"
         "RUNNER x20 cooldown 0.15 delay 2.0 health_multiplier=2.5\n"
         "RUNNER_ELITE x15 cooldown 0.15 delay 4.0 health_multiplier=2\n"
         "LEAPER_BOSS x4 cooldown 0.15 delay 5.0 max_health=1000 token_drops=75\n"
         "SHIELDER x4 cooldown 0.05 delay 25.0 health_multiplier=2.5\n"
         "GRUNT x20 cooldown 0.05 delay 0.0 health_multiplier=5\n"
         "GRUNT_ELITE x8 cooldown 0.05 delay 0.0 health_multiplier=4\n"
         "SHIELDER x4 cooldown 0.05 delay 5.0 health_multiplier=2.5\n"
         "GRUNT x20 cooldown 0.1 delay 0.0 health_multiplier=6.5\n"
         "LEAPER_ELITE x8 cooldown 0.15 delay 2.0 health_multiplier=4\n"
         "TWIN_BOSS x1 point 0 delay 10.0 max_health=1200 token_drops=50 other_half_spawn_point_index=1\n"
         "TWIN_BOSS x1 point 2 max_health=1200 token_drops=50 other_half_spawn_point_index=3\n"
         "GRUNT x100 cooldown 0.05 delay 25.0 health_multiplier=10\n"
         "GRUNT_ELITE x16 cooldown 0.25 delay 3.0 health_multiplier=4\n"
         "RUNNER_ELITE x12 cooldown 0.5 delay 3.0 health_multiplier=3.5\n"
         "LEAPER_ELITE x16 cooldown 0.5 delay 3.0 health_multiplier=3.5\n"
         "SLIME_BOSS x4 cooldown 0.05 delay 5.0 max_health=1800 token_drops=75\n"
         "GRUNT_BOSS x8 cooldown 2.0 delay 20.0 max_health=2000 token_drops=25\n"
         "RUNNER_BOSS x8 cooldown 1.0 delay 5.0 max_health=1000 token_drops=25\n"
         "LEAPER_BOSS x8 cooldown 2.0 delay 5.0 max_health=1400 token_drops=25\n"
         "CENTIPEDE_BOSS x1 cooldown 0.05 delay 20.0 max_health=28000 token_drops=150\n"
         "CENTIPEDE_BOSS x1 cooldown 0.05 delay 10.0 max_health=34000 token_drops=150\n"
         "CENTIPEDE_BOSS x1 cooldown 0.05 delay 10.0 max_health=28000 token_drops=150\n"
         "CENTIPEDE_BOSS x1 cooldown 0.05 delay 10.0 max_health=34000 token_drops=150\n"},
        {LT::LEVEL_ARTIFACT_ICE, N, 1, 1,
         "GRUNT x4 cooldown 0.5 point 0\n"
         "GRUNT x2 cooldown 0.5 point 1 overlaps\n"
         "GRUNT x2 cooldown 0.5 point 2 overlaps\n"
         "GRUNT_ELITE x2 cooldown 0.25 point 0 delay 2.5\n"},
        {LT::LEVEL_ARTIFACT_ICE, N, 9, 1, boss("GRUNT_BOSS x6 cooldown 5.0 max_health=12500 token_drops=50")},
        {LT::LEVEL_ARTIFACT_ICE, N, 10, 1,
         boss("TWIN_BOSS x1 point 0 max_health=6000 token_drops=100") +
             boss("TWIN_BOSS x1 point 2 delay 10.0 max_health=4200 token_drops=100 other_half_spawn_point_index=1")},
        {LT::LEVEL_ARTIFACT_FIRE, N, 3, 1, boss("RUNNER_BOSS x1 max_health=5000 token_drops=250")},
        {LT::LEVEL_ARTIFACT_FIRE, N, 6, 1, boss("GRUNT_BOSS x5 cooldown 3.0 max_health=22500 token_drops=250")},
        {LT::LEVEL_ARTIFACT_FIRE, N, 7, 1,
         "LEAPER x30 cooldown 0.5\n"
         "GRUNT_ELITE x20 cooldown 2.5 overlaps delay 5.0\n"
         "LEAPER_ELITE x15 cooldown 0.5\n"
         "GRUNT_ELITE x20 cooldown 2.5 overlaps delay 5.0\n" +
             boss("LEAPER_BOSS x1 max_health=5000 token_drops=250")},
        {LT::LEVEL_ARTIFACT_FIRE, N, 8, 1, repeat("SHIELDER x1 cooldown 0.25\nGRUNT_ELITE x5 cooldown 0.5\n", 8)},
        {LT::LEVEL_ARTIFACT_FIRE, N, 9, 1, "CENTIPEDE_BOSS x1 cooldown 0.5 max_health=100000 token_drops=250"},
        {LT::LEVEL_ARTIFACT_LIGHT, N, 1, 1, together("GRUNT x15 cooldown 0.5")},
        {LT::LEVEL_ARTIFACT_LIGHT, N, 2, 1, together("GRUNT x15 cooldown 0.5") + together("GRUNT_ELITE x5 cooldown 0.5")},
        {LT::LEVEL_ARTIFACT_LIGHT, N, 3, 1, together("RUNNER x10 cooldown 0.25")},
        {LT::LEVEL_ARTIFACT_LIGHT, N, 4, 1, together("RUNNER x10 cooldown 0.25") + together("RUNNER_ELITE x5 cooldown 0.25")},
        {LT::LEVEL_ARTIFACT_LIGHT, N, 7, 1,
         together("GRUNT_BOSS x1 max_health=4500 token_drops=100" + std::string(HIDE)) +
             boss("LEAPER_BOSS x1 delay 10.0 max_health=3750 token_drops=100")},
        {LT::LEVEL_ARTIFACT_LIGHT, N, 8, 1, together("RUNNER_BOSS x1 max_health=2500 token_drops=100" + std::string(HIDE))},
        {LT::LEVEL_ARTIFACT_LIGHT, N, 9, 1,
         boss("SLIME_BOSS x1 point 0 max_health=5000 token_drops=200") +
             boss("SLIME_BOSS x1 point 1 overlaps max_health=4375 token_drops=200") +
             boss("SLIME_BOSS x1 point 2 overlaps max_health=3750 token_drops=200")},
        {LT::LEVEL_ARTIFACT_WIND, N, 3, 2, repeat(boss("GRUNT_BOSS x1 cooldown 0.5 max_health=10000 token_drops=100"), 2)},
        {LT::LEVEL_ARTIFACT_WIND, N, 5, 1, boss("LEAPER_BOSS x2 cooldown 0.5 max_health=1500 token_drops=150")},
        {LT::LEVEL_ARTIFACT_WIND, N, 6, 2, boss("RUNNER_BOSS x2 cooldown 0.5 max_health=10000 token_drops=150")},
        {LT::LEVEL_ARTIFACT_WIND, N, 8, 1,
         boss("TWIN_BOSS x1 cooldown 0.5 point 0 max_health=12500 token_drops=250 other_half_spawn_point_index=1") +
             boss("TWIN_BOSS x1 cooldown 1.5 point 0 max_health=12500 token_drops=250 other_half_spawn_point_index=1")},
        {LT::LEVEL_ARTIFACT_EARTH, N, 4, 1,
         "RUNNER x10 cooldown 0.5 point 0\n"
         "RUNNER x10 cooldown 0.5 point 1\n"
         "RUNNER x10 cooldown 0.5 point 2\n"
         "RUNNER x30 cooldown 0.5/3\n"},
        {LT::LEVEL_ARTIFACT_EARTH, N, 5, 1, "RUNNER x30 cooldown 0.5/3\nLEAPER x20 cooldown 0.5 overlaps delay 5.0\n"},
        {LT::LEVEL_ARTIFACT_EARTH, N, 6, 2, boss("GRUNT_BOSS x3 cooldown 0.0 delay 3.0 max_health=3750 token_drops=100")},
        {LT::LEVEL_ARTIFACT_EARTH, N, 8, 1, boss("RUNNER_BOSS x3 cooldown 0.0 max_health=2500 token_drops=250")},
    };
    // Parses the expected text of each row, finds the wave in the catalogue and compares entry by
    // entry. The assertions come before the indexing they protect, so a short wave ends the test
    // instead of reading past its end.
    for (const auto& row : table) {
        SCOPED_TRACE(std::string(level_type_name(row.level)) + " " + std::string(mode_name(row.mode)) + " wave " +
                     std::to_string(row.wave));
        const std::vector<SpawnEntry> want = parse_entries(row.entries);
        ASSERT_FALSE(want.empty());
        const auto& waves = block(row.level, row.mode).waves;
        // Wave numbers count from 1, so a number equal to the size is still valid: it becomes
        // index size - 1 below.
        ASSERT_LE(static_cast<size_t>(row.wave), waves.size());
        const auto& have = waves[static_cast<size_t>(row.wave - 1)].entries;
        // A row from the first entry on is the whole wave.
        if (row.first == 1) {
            EXPECT_EQ(have.size(), want.size());
        }
        // For a row that starts later, this is the one length check. With first = 2 and two
        // expected entries, the wave needs at least 1 + 2 = 3 entries; further ones behind them
        // are accepted.
        ASSERT_LE(row.first - 1 + want.size(), have.size());
        for (size_t i = 0; i < want.size(); ++i) {
            // first counts from 1, hence the - 1: entry 2 of the wave is compared with expected
            // entry 0.
            const SpawnEntry& h = have[row.first - 1 + i];
            const SpawnEntry& w = want[i];
            SCOPED_TRACE("entry " + std::to_string(row.first + i));
            EXPECT_EQ(h.type, w.type);
            EXPECT_EQ(h.count, w.count);
            // Cooldowns may be quotients such as 0.5/3, which has no exact double, so a few units
            // in the last place are allowed. The delay is compared exactly.
            EXPECT_DOUBLE_EQ(h.spawn_cooldown, w.spawn_cooldown);
            EXPECT_EQ(h.delay, w.delay);
            EXPECT_EQ(h.overlaps_with_previous, w.overlaps_with_previous);
            EXPECT_EQ(h.spawn_point_index, w.spawn_point_index);
            EXPECT_TRUE(same_props(h.props, w.props));
        }
    }
}

// Artifact levels: per wave the multiplier and the entries as kind × count.
struct ArtifactWave {
    double multiplier;
    // Keeps the order of the entries and lists repeated kinds separately, unlike the totals in
    // WaveSummary. Three groups of 15 grunts are three pairs here and not one of 45.
    std::vector<std::pair<E, std::int64_t>> entries;
};

// Checks the five artifact levels against their design in one pass: multipliers and entry lists
// per wave, then the settings that all five have in common. Cooldowns, points and properties are
// left to the full entry table.
TEST(ArtifactTable, WavesMatchTheirDesign) {
    const std::map<LT, std::vector<ArtifactWave>> design = {
        {LT::LEVEL_ARTIFACT_ICE,
         {{4.0, {{E::GRUNT, 4}, {E::GRUNT, 2}, {E::GRUNT, 2}, {E::GRUNT_ELITE, 2}}},
          {4.0, {{E::GRUNT, 10}, {E::GRUNT, 5}, {E::GRUNT, 5}, {E::GRUNT_ELITE, 3}}},
          {1.5, {{E::SHIELDER, 4}, {E::SHIELDER, 4}, {E::GRUNT_ELITE, 10}}},
          {2.5, {{E::GRUNT_ELITE, 12}, {E::SHIELDER, 2}, {E::GRUNT_ELITE, 12}}},
          {5.0, {{E::GRUNT, 25}, {E::GRUNT_ELITE, 6}, {E::GRUNT, 25}}},
          {5.0, {{E::RUNNER, 50}, {E::RUNNER_ELITE, 25}}},
          {2.5, {{E::SHIELDER, 3}, {E::RUNNER_ELITE, 20}, {E::SHIELDER, 3}, {E::RUNNER_ELITE, 20}}},
          {6.0, {{E::RUNNER, 30}, {E::LEAPER, 50}, {E::LEAPER_ELITE, 10}}},
          {6.0, {{E::GRUNT_BOSS, 6}}},
          {6.0, {{E::TWIN_BOSS, 1}, {E::TWIN_BOSS, 1}}}}},
        {LT::LEVEL_ARTIFACT_FIRE,
         {{8.0, {{E::RUNNER, 30}}},
          {9.0, {{E::RUNNER_ELITE, 15}}},
          {10.0, {{E::RUNNER_BOSS, 1}}},
          {10.0, {{E::GRUNT, 50}}},
          {10.0, {{E::GRUNT_ELITE, 25}}},
          {9.0, {{E::GRUNT_BOSS, 5}}},
          {9.0, {{E::LEAPER, 30}, {E::GRUNT_ELITE, 20}, {E::LEAPER_ELITE, 15}, {E::GRUNT_ELITE, 20}, {E::LEAPER_BOSS, 1}}},
          {10.0, {{E::SHIELDER, 1}, {E::GRUNT_ELITE, 5}, {E::SHIELDER, 1}, {E::GRUNT_ELITE, 5}, {E::SHIELDER, 1},
                 {E::GRUNT_ELITE, 5}, {E::SHIELDER, 1}, {E::GRUNT_ELITE, 5}, {E::SHIELDER, 1}, {E::GRUNT_ELITE, 5},
                 {E::SHIELDER, 1}, {E::GRUNT_ELITE, 5}, {E::SHIELDER, 1}, {E::GRUNT_ELITE, 5}, {E::SHIELDER, 1},
                 {E::GRUNT_ELITE, 5}}},
          {9.0, {{E::CENTIPEDE_BOSS, 1}}}}},
        {LT::LEVEL_ARTIFACT_LIGHT,
         {{4.0, {{E::GRUNT, 15}, {E::GRUNT, 15}, {E::GRUNT, 15}}},
          {4.0, {{E::GRUNT, 15}, {E::GRUNT, 15}, {E::GRUNT, 15}, {E::GRUNT_ELITE, 5}, {E::GRUNT_ELITE, 5}, {E::GRUNT_ELITE, 5}}},
          {4.0, {{E::RUNNER, 10}, {E::RUNNER, 10}, {E::RUNNER, 10}}},
          {2.5, {{E::RUNNER, 10}, {E::RUNNER, 10}, {E::RUNNER, 10}, {E::RUNNER_ELITE, 5}, {E::RUNNER_ELITE, 5}, {E::RUNNER_ELITE, 5}}},
          {5.0, {{E::LEAPER, 20}, {E::LEAPER_ELITE, 5}}},
          {3.5, {{E::SHIELDER, 3}, {E::GRUNT, 30}, {E::GRUNT_ELITE, 10}, {E::SHIELDER, 3}, {E::RUNNER, 20},
                {E::RUNNER_ELITE, 10}, {E::LEAPER, 20}, {E::LEAPER_ELITE, 10}}},
          {6.0, {{E::GRUNT_BOSS, 1}, {E::GRUNT_BOSS, 1}, {E::GRUNT_BOSS, 1}, {E::LEAPER_BOSS, 1}}},
          {6.0, {{E::RUNNER_BOSS, 1}, {E::RUNNER_BOSS, 1}, {E::RUNNER_BOSS, 1}}},
          {6.0, {{E::SLIME_BOSS, 1}, {E::SLIME_BOSS, 1}, {E::SLIME_BOSS, 1}}}}},
        {LT::LEVEL_ARTIFACT_WIND,
         {{6.0, {{E::GRUNT, 20}, {E::GRUNT_ELITE, 6}, {E::GRUNT, 20}}},
          {8.0, {{E::GRUNT, 16}, {E::RUNNER, 16}, {E::RUNNER_ELITE, 10}}},
          {5.0, {{E::SHIELDER, 4}, {E::GRUNT_BOSS, 1}, {E::GRUNT_BOSS, 1}, {E::SHIELDER, 4}}},
          {8.0, {{E::LEAPER, 10}, {E::RUNNER, 20}, {E::GRUNT_ELITE, 6}, {E::GRUNT, 10}, {E::LEAPER_ELITE, 4}}},
          {9.0, {{E::LEAPER_BOSS, 2}}},
          {9.0, {{E::GRUNT_ELITE, 20}, {E::RUNNER_BOSS, 2}, {E::GRUNT_ELITE, 20}}},
          {10.0, {{E::LEAPER, 16}, {E::RUNNER, 30}, {E::SHIELDER, 4}, {E::GRUNT_ELITE, 40}, {E::GRUNT, 40},
                 {E::RUNNER_ELITE, 40}, {E::LEAPER_ELITE, 12}}},
          {10.0, {{E::TWIN_BOSS, 1}, {E::TWIN_BOSS, 1}}}}},
        {LT::LEVEL_ARTIFACT_EARTH,
         {{4.0, {{E::GRUNT, 5}, {E::GRUNT, 5}, {E::GRUNT, 5}}},
          {4.5, {{E::GRUNT, 10}, {E::GRUNT, 10}, {E::GRUNT, 10}}},
          {4.5, {{E::GRUNT_ELITE, 9}, {E::GRUNT_ELITE, 9}, {E::GRUNT_ELITE, 3}, {E::GRUNT_ELITE, 3}, {E::GRUNT_ELITE, 3}}},
          {5.0, {{E::RUNNER, 10}, {E::RUNNER, 10}, {E::RUNNER, 10}, {E::RUNNER, 30}}},
          {6.0, {{E::RUNNER, 30}, {E::LEAPER, 20}}},
          {6.0, {{E::SHIELDER, 3}, {E::GRUNT_BOSS, 3}}},
          {6.0, {{E::GRUNT_ELITE, 10}, {E::RUNNER_ELITE, 6}, {E::LEAPER_ELITE, 10}}},
          {6.0, {{E::RUNNER_BOSS, 3}}}}},
    };
    // Shared by all five levels and compared in order. GRUNT_ELITE is not in it, though several
    // campaign lists name it.
    const std::vector<E> advanced = {E::LEAPER_ELITE, E::RUNNER_ELITE, E::TWIN_BOSS,   E::GRUNT_BOSS, E::CENTIPEDE_BOSS,
                                     E::SLIME_BOSS,   E::RUNNER_BOSS,  E::LEAPER_BOSS, E::SHIELDER};
    for (const auto& [level, waves] : design) {
        SCOPED_TRACE(std::string(level_type_name(level)));
        const ModeConfig& b = block(level, N);
        // The design and the loaded waves are walked with one index, so their numbers must agree
        // first.
        ASSERT_EQ(b.waves.size(), waves.size());
        ASSERT_TRUE(b.base_health_multiplier && b.base_health_multiplier->per_wave);
        // Exactly one factor per wave, where campaign lists may be longer or, in one case,
        // shorter. The boss waves have one too, although their bosses set max_health.
        EXPECT_EQ(b.base_health_multiplier->values.size(), waves.size());
        for (size_t w = 0; w < waves.size(); ++w) {
            EXPECT_EQ(b.base_health_multiplier->values[w], waves[w].multiplier) << "wave " << w + 1;
            std::vector<std::pair<E, std::int64_t>> entries;
            // Rebuilds the loaded wave as pairs, so a single comparison covers the number of
            // entries, their order, kinds and counts.
            for (const auto& e : b.waves[w].entries) entries.emplace_back(e.type, e.count);
            EXPECT_EQ(entries, waves[w].entries) << "wave " << w + 1;
        }
        // ADVANCED stands before BASIC here, the reverse of the campaign rows. The lists are
        // compared in order, so the pairs cannot be swapped.
        EXPECT_EQ(b.token_multipliers, (TokenMultipliers{{TK::ADVANCED, 1.0}, {TK::BASIC, 1.5}}));
        EXPECT_FALSE(b.advanced_token_enemies.all);
        EXPECT_EQ(b.advanced_token_enemies.kinds, advanced);
        const LevelConfig& row = levels().get_level_config(level);
        // NORMAL is the one block an artifact level has. Asking for its HARD block would throw.
        EXPECT_EQ(row.mode.size(), 1u);
        EXPECT_FALSE(row.challenge || row.time_challenge_duration || row.rotating_spawn_point_indices);
        EXPECT_FALSE(row.hide_boss_health_bar || row.show_progress_bar);
        // LIGHT sends the same group to points 0, 1 and 2 together, and other artifact levels name
        // point 2 as well, so three is the least that works.
        EXPECT_GE(row.spawn_point_count, 3);
    }
}

// First checks the fields that tell the five levels apart, then goes through all their entries for
// the rules on bosses and properties.
TEST(ArtifactTable, RowsAndBosses) {
    struct Row {
        LT level;
        // The scene path carries this number and not the name: ICE is
        // levels/full/artifact_level_1. The tiles path follows from it with _tiles added.
        int file_number;
        const char* name;
        const char* upgrade;
    };
    const Row rows[] = {
        {LT::LEVEL_ARTIFACT_ICE, 1, "ICE_ARTIFACT_LEVEL", "ICE_ARTIFACT_2_UNLOCK"},
        {LT::LEVEL_ARTIFACT_FIRE, 2, "FIRE_ARTIFACT_LEVEL", "FIRE_ARTIFACT_2_UNLOCK"},
        {LT::LEVEL_ARTIFACT_LIGHT, 3, "LIGHT_ARTIFACT_LEVEL", "LIGHT_ARTIFACT_2_UNLOCK"},
        {LT::LEVEL_ARTIFACT_WIND, 4, "WIND_ARTIFACT_LEVEL", "WIND_ARTIFACT_2_UNLOCK"},
        {LT::LEVEL_ARTIFACT_EARTH, 5, "EARTH_ARTIFACT_LEVEL", "EARTH_ARTIFACT_2_UNLOCK"},
    };
    for (const auto& r : rows) {
        const LevelConfig& row = levels().get_level_config(r.level);
        std::string scene = "levels/full/artifact_level_" + std::to_string(r.file_number);
        EXPECT_EQ(row.scene_path, scene);
        EXPECT_EQ(row.tiles_path, scene + "_tiles");
        EXPECT_EQ(row.name, r.name);
        // The upgrade is dereferenced on the next line, so it has to be set.
        ASSERT_TRUE(row.unlocks_upgrade);
        EXPECT_EQ(upgrade_name(*row.unlocks_upgrade), r.upgrade);
        // An equality, so LIGHT must have tile settings and the other four must have none.
        EXPECT_EQ(row.tile_config.empty(), r.level != LT::LEVEL_ARTIFACT_LIGHT);
    }

    // Every artifact boss sets its health and tokens; only FIRE's centipede shows the bar.
    int shown = 0;
    for (const auto& [type, row] : levels().artifact_levels())
        for (const auto& wave : row.mode.at(N).waves)
            for (const auto& e : wave.entries) {
                bool boss = e.type == E::GRUNT_BOSS || e.type == E::RUNNER_BOSS || e.type == E::LEAPER_BOSS ||
                            e.type == E::SLIME_BOSS || e.type == E::TWIN_BOSS || e.type == E::CENTIPEDE_BOSS;
                if (!boss) {
                    // Ordinary enemies in these levels carry no properties at all, so their health
                    // comes from the wave multiplier alone. The boss checks below do not apply to
                    // them.
                    EXPECT_TRUE(e.props.empty());
                    continue;
                }
                // Both optionals have to be set: a boss without max_health would follow the wave
                // multiplier, up to 10 in FIRE and WIND.
                EXPECT_TRUE(e.props.max_health() && e.props.token_drops()) << level_type_name(type);
                // The flag is false when unset, so a boss entry that leaves it out lands here too
                // and must be the FIRE centipede.
                if (!e.props.hide_boss_health_bar()) {
                    ++shown;
                    EXPECT_EQ(type, LT::LEVEL_ARTIFACT_FIRE);
                    EXPECT_EQ(e.type, E::CENTIPEDE_BOSS);
                }
            }
    // The checks in the loop would also pass if no boss showed its bar; the count makes sure that
    // the centipede does, and that it is one entry.
    EXPECT_EQ(shown, 1);
}

TEST(ArtifactTable, IceRunnerHealthFollowsTheWaveMultiplier) {
    const ModeConfig& b = block(LT::LEVEL_ARTIFACT_ICE, N);
    const auto& runner = b.waves[5].entries[0];
    EXPECT_EQ(runner.type, E::RUNNER);
    // Index 5 is wave 6 with the factor 5.0. The runners have no properties, so a base of 50 gives
    // 250, which the cut to a multiple of 5 leaves as it is.
    EXPECT_EQ(runner.props.compute_max_health(50, b.health_multiplier_for_wave(5)), 50 * 5);
}

} // namespace
