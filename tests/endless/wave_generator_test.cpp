/*
 * Checks how the endless generator builds waves, from its seed to waves beyond 1000. The first
 * waves repeat the level's campaign; later ones are drawn from templates, or built around the
 * campaign boss every fifth wave once a threshold is passed. A template wave is fitted to within a
 * quarter of the health recorded for the wave before, first through enemy counts and then through
 * a factor on its entries. That record grows inside the generator, so the order of requests
 * matters. The tests share one catalogue, which no generator may change.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "endless_fixture.h"
#include "engine/core/log.h"
#include "engine/random/stable_hash.h"
#include "levels/wave_generator.h"

namespace {
using T = Enemies::Types;
// Level 10 is left out because it has no ENDLESS block; the last test covers it.
constexpr LevelType ENDLESS_LEVELS[] = {LevelType::LEVEL_1, LevelType::LEVEL_2, LevelType::LEVEL_3,
                                        LevelType::LEVEL_4, LevelType::LEVEL_5, LevelType::LEVEL_6,
                                        LevelType::LEVEL_7, LevelType::LEVEL_8, LevelType::LEVEL_9};

// Asks one generator for waves 0 to count - 1 in order. The order is needed because a wave is
// fitted to the health recorded for the one before. The generator is taken by reference, so its
// history can be read afterwards and history[w] belongs to wave w.
std::vector<Wave> run(WaveGenerator& g, int count) {
    std::vector<Wave> waves;
    for (int w = 0; w < count; ++w) waves.push_back(g.get_next_wave(w));
    return waves;
}

// Returns the first boss entry, or null if the wave has none. The pointer leads into the given
// wave and dies with it. A boss type not listed here would be treated as an ordinary enemy by the
// tests below.
const SpawnEntry* boss_of(const Wave& wave) {
    for (const auto& e : wave.entries)
        if (e.type == T::GRUNT_BOSS || e.type == T::RUNNER_BOSS || e.type == T::TWIN_BOSS ||
            e.type == T::LEAPER_BOSS || e.type == T::SLIME_BOSS || e.type == T::CENTIPEDE_BOSS)
            return &e;
    return nullptr;
}
} // namespace

TEST(WaveGeneratorSeed, SeedTextIsLevelIdAndSuffix) {
    struct Case {
        LevelType level;
        const char* text;
    } cases[] = {{LevelType::LEVEL_1, "endless_LEVEL_1_"}, {LevelType::LEVEL_3, "endless_LEVEL_3_1"},
                 {LevelType::LEVEL_9, "endless_LEVEL_9_"}};
    // The suffix is empty for levels 1 and 9 and "1" for level 3. The texts are written out in
    // full because the seed is their hash: one changed character would give the level different
    // waves.
    for (const auto& c : cases) {
        WaveGenerator g(catalogue(), c.level, Mode::ENDLESS);
        EXPECT_EQ(g.get_seed_text(), c.text);
        EXPECT_EQ(g.get_level_seed(), engine::stable_hash(c.text));
    }
    // The seed is the same for the unrestricted run of the level.
    EXPECT_EQ(WaveGenerator(catalogue(), LevelType::LEVEL_3, Mode::UNRESTRICTED_ENDLESS).get_level_seed(),
              engine::stable_hash("endless_LEVEL_3_1"));
}

TEST(WaveGenerator, SameLevelGivesSameWavesAndModesDifferOnlyInHealth) {
    for (LevelType level : ENDLESS_LEVELS) {
        WaveGenerator a(catalogue(), level, Mode::ENDLESS);
        WaveGenerator b(catalogue(), level, Mode::ENDLESS);
        WaveGenerator u(catalogue(), level, Mode::UNRESTRICTED_ENDLESS);
        // Eighty waves take each level well past its campaign waves and through many template and
        // boss waves.
        auto wa = run(a, 80), wb = run(b, 80), wu = run(u, 80);
        ASSERT_EQ(wa, wb) << level_type_name(level);
        ASSERT_EQ(wa, wu) << level_type_name(level);
        // Beyond the waves themselves, the last template drawn and the recorded health must agree,
        // so the mode may not touch the draws or the fitting.
        EXPECT_EQ(a.last_template_info(), u.last_template_info());
        EXPECT_EQ(a.wave_hp_history(), u.wave_hp_history());
        // The waves are compared for every level, but the health can differ only where the level
        // has an unrestricted mode.
        if (catalogue().has_level_unrestricted_endless_mode(level)) {
            EXPECT_NE(a.get_health_modifier(0), u.get_health_modifier(0)) << level_type_name(level);
            EXPECT_NE(a.get_health_modifier(40), u.get_health_modifier(40)) << level_type_name(level);
            EXPECT_NE(a.get_boss_health_multiplier(40), u.get_boss_health_multiplier(40));
        }
    }
    // Different levels draw differently.
    WaveGenerator l3(catalogue(), LevelType::LEVEL_3, Mode::ENDLESS), l4(catalogue(), LevelType::LEVEL_4, Mode::ENDLESS);
    auto w3 = run(l3, 30), w4 = run(l4, 30);
    // The first seven waves of both levels repeat their campaigns, which differ without any
    // drawing. Skipping them leaves the generated waves to compare.
    EXPECT_NE(std::vector<Wave>(w3.begin() + 7, w3.end()), std::vector<Wave>(w4.begin() + 7, w4.end()));
}

TEST(WaveGenerator, FirstLoopReplaysNormalWavesAndLeavesTheCatalogueAlone) {
    for (LevelType level : ENDLESS_LEVELS) {
        // A copy and not a reference, as it has to show the state from before the generator ran.
        const LevelConfig before = catalogue().get_level(level);
        WaveGenerator g(catalogue(), level, Mode::ENDLESS);
        const auto& normal = before.mode.at(Mode::NORMAL).waves;
        auto waves = run(g, 60);
        for (size_t w = 0; w < normal.size(); ++w) EXPECT_EQ(waves[w], normal[w]) << level_type_name(level) << " " << w;
        // Template and boss waves changed their own copies only.
        EXPECT_EQ(catalogue().get_level(level).mode, before.mode) << level_type_name(level);
        // The first loop is never banded; its raw health enters the history.
        for (size_t w = 0; w < normal.size(); ++w) EXPECT_EQ(g.wave_hp_history()[w], g.get_wave_hp(normal[w]));
    }
}

TEST(WaveGenerator, BossWavesFallEveryFifthWaveAfterTheThreshold) {
    // Waves count from 0, so index 14 is the fifteenth wave. The first boss comes four indices
    // after the threshold: 10 gives 14 and 15 gives 19.
    struct Case {
        LevelType level;
        int n, threshold;
        std::vector<int> boss_waves;
    } cases[] = {{LevelType::LEVEL_1, 5, 10, {14, 19, 24, 29}},
                 {LevelType::LEVEL_3, 7, 10, {14, 19, 24, 29}},
                 {LevelType::LEVEL_5, 8, 15, {19, 24, 29}}};
    for (const auto& c : cases) {
        WaveGenerator g(catalogue(), c.level, Mode::ENDLESS);
        ASSERT_EQ(g.normal_wave_count(), c.n);
        EXPECT_EQ(g.boss_wave_threshold(), c.threshold);
        auto waves = run(g, 30);
        std::vector<int> found;
        // Starts after the campaign waves, which may hold bosses of their own.
        for (int w = c.n; w < 30; ++w)
            if (boss_of(waves[w])) found.push_back(w);
        EXPECT_EQ(found, c.boss_waves) << level_type_name(c.level);
    }
}

TEST(WaveGenerator, BossWaveCarriesTheCampaignBossAndItsExtraBosses) {
    // Level 7: leaper boss, no allowed list -> LEAPER, TWIN, RUNNER, GRUNT in turn.
    WaveGenerator g7(catalogue(), LevelType::LEVEL_7, Mode::ENDLESS, probe_site());
    // A boss wave can be requested directly, without the waves before it. The probe site answers
    // with type * 10000 + spawn index, so the checks below can read back what the generator asked
    // for.
    Wave first = g7.get_boss_wave(14);
    ASSERT_EQ(first.entries.size(), 2u);  // (14 - 7) / 5 = 1 extra
    // The division drops the remainder: 7 / 5 is 1 and 32 / 5 is 6. With the campaign boss in
    // front, that makes 2 and 7 entries.
    Wave deep = g7.get_boss_wave(39);     // (39 - 7) / 5 = 6 extra
    ASSERT_EQ(deep.entries.size(), 7u);
    const SpawnEntry& boss = deep.entries[0];
    EXPECT_EQ(boss.type, T::LEAPER_BOSS);
    EXPECT_EQ(boss.spawn_point_index, 2);  // keeps the campaign entry's own point
    EXPECT_EQ(boss.props.max_health(), 10000);
    // The extras begin with the boss after the leading LEAPER in the turn and wrap around: TWIN,
    // RUNNER, GRUNT, then LEAPER again.
    const T expected[] = {T::TWIN_BOSS, T::RUNNER_BOSS, T::GRUNT_BOSS, T::LEAPER_BOSS, T::TWIN_BOSS, T::RUNNER_BOSS};
    for (size_t j = 0; j < 6; ++j) {
        const SpawnEntry& e = deep.entries[j + 1];
        EXPECT_EQ(e.type, expected[j]) << j;
        EXPECT_EQ(e.count, 1);
        // The extras arrive one after another, with delays of 3, 6 and so on up to 18.
        EXPECT_DOUBLE_EQ(e.delay, 3.0 * (j + 1));
        EXPECT_EQ(e.props.max_health(), 10000);
        EXPECT_DOUBLE_EQ(e.props.base_movement_velocity_multiplier(), 1.5);
        // The wave index, 39, is passed on as the spawn index. The twin boss asks a second time
        // with 40, so its halves can get different points; other bosses keep -1 for the second
        // half.
        EXPECT_EQ(e.spawn_point_index, static_cast<int>(e.type) * 10000 + 39);
        if (e.type == T::TWIN_BOSS)
            EXPECT_EQ(e.props.other_half_spawn_point_index(), static_cast<int>(T::TWIN_BOSS) * 10000 + 40);
        else
            EXPECT_EQ(e.props.other_half_spawn_point_index(), -1);
    }

    // Level 5's allowed list [GRUNT_BOSS, GRUNT_BOSS, TWIN_BOSS].
    WaveGenerator g5(catalogue(), LevelType::LEVEL_5, Mode::ENDLESS);
    Wave w5 = g5.get_boss_wave(19 + 15);  // (34 - 8) / 5 = 5 extra
    ASSERT_EQ(w5.entries.size(), 6u);
    // With an allowed list the extras start at its first entry and wrap after the third. The
    // repeated GRUNT_BOSS counts as a place of its own, so it comes up twice per round.
    const T expected5[] = {T::GRUNT_BOSS, T::GRUNT_BOSS, T::TWIN_BOSS, T::GRUNT_BOSS, T::GRUNT_BOSS};
    for (size_t j = 0; j < 5; ++j) EXPECT_EQ(w5.entries[j + 1].type, expected5[j]);
    EXPECT_EQ(w5.entries[0].props.max_health(), 10000);
    // (19 - 8) / 5 gives 2 extras, so 3 entries with the campaign boss.
    EXPECT_EQ(WaveGenerator(catalogue(), LevelType::LEVEL_5, Mode::ENDLESS).get_boss_wave(19).entries.size(), 3u);

    // Level 1's boss: the grunt boss with its campaign max_health; one extra at 14.
    WaveGenerator g1(catalogue(), LevelType::LEVEL_1, Mode::ENDLESS);
    Wave w1 = g1.get_boss_wave(14);
    ASSERT_EQ(w1.entries.size(), 2u);
    EXPECT_EQ(w1.entries[1].type, T::GRUNT_BOSS);  // the allowed list is the grunt boss alone
    EXPECT_EQ(w1.entries[1].props.max_health(), 1500);
}

TEST(WaveGenerator, BossWaveOfALevelWithoutBossIsAnOrdinaryWave) {
    // A copy of the row, so taking the boss out does not touch the catalogue the other tests use.
    LevelConfig row = catalogue().get_level(LevelType::LEVEL_1);
    for (auto& wave : row.mode.at(Mode::NORMAL).waves)
        for (auto& e : wave.entries)
            if (e.type == T::GRUNT_BOSS) {
                // The boss entry becomes a plain grunt and loses its properties as well, as they
                // hold values meant for the boss.
                e.type = T::GRUNT;
                e.props = {};
            }
    Levels::Table levels{{LevelType::LEVEL_1, row}};
    Levels custom(Levels::Edition{}, levels, {});
    WaveGenerator g(custom, LevelType::LEVEL_1, Mode::ENDLESS);
    // Asked directly, the generator reports that it has no boss by returning an empty wave.
    // Reached through get_next_wave, index 14 must still hold enemies, so an ordinary wave takes
    // its place.
    EXPECT_TRUE(g.get_boss_wave(14).entries.empty());
    auto waves = run(g, 20);
    for (const auto& w : waves) EXPECT_EQ(boss_of(w), nullptr);
    EXPECT_FALSE(waves[14].entries.empty());
}

TEST(WaveGeneratorMultipliers, BossHealthMultiplierExamples) {
    WaveGenerator g(catalogue(), LevelType::LEVEL_1, Mode::ENDLESS);  // boss_multiplier absent: 1.0
    // Up to wave 20 the multiplier is a step table that changes every five waves: 1.0, 1.25, 1.6,
    // 2.05 and 2.6.
    for (int w = 0; w <= 4; ++w) EXPECT_DOUBLE_EQ(g.get_boss_health_multiplier(w), 1.0);
    for (int w = 5; w <= 9; ++w) EXPECT_DOUBLE_EQ(g.get_boss_health_multiplier(w), 1.25);
    EXPECT_DOUBLE_EQ(g.get_boss_health_multiplier(14), 1.6);
    EXPECT_DOUBLE_EQ(g.get_boss_health_multiplier(19), 2.05);
    EXPECT_DOUBLE_EQ(g.get_boss_health_multiplier(20), 2.6);
    // Past 20 the step value is multiplied by a rate to the power of w - 20. For bosses the rate
    // moves only every five waves: it is 1.1 for 21 and 24, giving 2.86 and about 3.81, and 1.1 +
    // 0.0015 * 5 = 1.1075 at 25, where the step value is 3.25.
    EXPECT_NEAR(g.get_boss_health_multiplier(21), 2.86, 1e-12);
    EXPECT_NEAR(g.get_boss_health_multiplier(24), 2.6 * std::pow(1.1, 4), 1e-9);
    EXPECT_NEAR(g.get_boss_health_multiplier(24), 3.81, 0.005);
    EXPECT_NEAR(g.get_boss_health_multiplier(25), 3.25 * std::pow(1.1075, 5), 1e-9);
    EXPECT_NEAR(g.get_boss_health_multiplier(25), 5.42, 0.005);

    // boss_multiplier 0.25 scales it; the unrestricted run adds U / N0.
    WaveGenerator g2(catalogue(), LevelType::LEVEL_2, Mode::ENDLESS);
    EXPECT_DOUBLE_EQ(g2.get_boss_health_multiplier(14), 1.6 * 0.25);
    WaveGenerator u1(catalogue(), LevelType::LEVEL_1, Mode::UNRESTRICTED_ENDLESS);
    // Level 1 has U = 400 and N0 = 0.8, which adds a factor of 500: 1.6 * 500 = 800.
    EXPECT_NEAR(u1.get_boss_health_multiplier(14), 1.6 * 400 / 0.8, 1e-9);
}

TEST(WaveGeneratorMultipliers, HealthModifierInAndAfterTheFirstLoop) {
    // ENDLESS replays the NORMAL factors in the first loop (level 4 has one per wave).
    WaveGenerator g4(catalogue(), LevelType::LEVEL_4, Mode::ENDLESS);
    const double normal4[] = {3.0, 3.0, 3.5, 4.0, 4.0, 5.0, 6.0};
    for (int w = 0; w < 7; ++w) EXPECT_DOUBLE_EQ(g4.get_health_modifier(w), normal4[w]);

    // UNRESTRICTED ramps from U/2 to U over the first loop (level 1: N 0.8, U 400, n 5).
    WaveGenerator u1(catalogue(), LevelType::LEVEL_1, Mode::UNRESTRICTED_ENDLESS);
    // The ramp reaches U at the last campaign wave, n - 1 = 4, and not at n. Halfway, at wave 2,
    // it gives 200 + 200 * 2 / 4 = 300.
    EXPECT_DOUBLE_EQ(u1.get_health_modifier(0), 200.0);
    EXPECT_DOUBLE_EQ(u1.get_health_modifier(2), 300.0);
    EXPECT_DOUBLE_EQ(u1.get_health_modifier(4), 400.0);

    // After the loop: B x (1 + v x k), v from the curve at min(20, w - n).
    WaveGenerator g1(catalogue(), LevelType::LEVEL_1, Mode::ENDLESS);
    const HealthCurve& curve = g1.health_curve();
    // Wave 5 is the first after level 1's five campaign waves, so it samples the curve at 0; wave
    // 12 samples it at 7.
    EXPECT_DOUBLE_EQ(g1.get_health_modifier(5), 0.8 * (1 + curve.sample(0)));
    EXPECT_DOUBLE_EQ(g1.get_health_modifier(12), 0.8 * (1 + curve.sample(7)));
    EXPECT_DOUBLE_EQ(u1.get_health_modifier(12), 400 * (1 + curve.sample(7)));
    EXPECT_DOUBLE_EQ(g1.get_health_modifier(20), 0.8 * (1 + curve.sample(15)));
    // The late factor: 1.1 + 0.0015 at 21, about 1.50 at 24 and 1.67 at 25.
    auto late = [&](int w) { return g1.get_health_modifier(w) / (0.8 * (1 + curve.sample(std::min(20, w - 5)))); };
    // The late function divides out the base and the curve, which leaves the growth past wave 20.
    // Here the rate rises with each wave, unlike for bosses: 1.1015 at 21, 1.106 to the fourth or
    // about 1.496 at 24, and 1.1075 to the fifth or about 1.666 at 25.
    EXPECT_NEAR(late(21), 1.1015, 1e-12);
    EXPECT_NEAR(late(24), 1.50, 0.005);
    EXPECT_NEAR(late(25), 1.67, 0.005);
    // At 25 it equals the boss multiplier's late factor.
    EXPECT_NEAR(late(25), g1.get_boss_health_multiplier(25) / 3.25, 1e-12);

    // Level 9 names its own curve and multiplies it by 4.
    WaveGenerator g9(catalogue(), LevelType::LEVEL_9, Mode::ENDLESS);
    // Level 9 has eight campaign waves, so wave 18 samples the curve at 10. The two 4.0 are
    // separate values that happen to be equal: the base factor and the multiplier of the curve.
    EXPECT_DOUBLE_EQ(g9.get_health_modifier(8 + 10), 4.0 * (1 + 4.0 * g9.health_curve().sample(10)));
    EXPECT_NE(g9.health_curve().points(), g1.health_curve().points());
}

TEST(WaveGenerator, TemplateCountsPerWave) {
    // The checks sit on both sides of each change: wave 10 still has one template and 11 has two,
    // 20 still has two and 21 has three.
    EXPECT_EQ(WaveGenerator::templates_in_wave(10), 1);
    EXPECT_EQ(WaveGenerator::templates_in_wave(11), 2);
    EXPECT_EQ(WaveGenerator::templates_in_wave(20), 2);
    EXPECT_EQ(WaveGenerator::templates_in_wave(21), 3);
}

// The desired count is count * target / current. The move towards it is cut to a quarter of the
// entry's range, then to whole enemies, and the result stays within the range.
TEST(WaveGenerator, CountAdjustmentMovesAQuarterOfTheRangeAtMost) {
    WaveGenerator g(catalogue(), LevelType::LEVEL_3, Mode::ENDLESS);
    auto entry = [](T type, std::int64_t count, std::int64_t lo, std::int64_t hi) {
        SpawnEntry e;
        e.type = type;
        e.count = count;
        e.original_count_range = std::make_pair(lo, hi);
        return e;
    };
    // Band example: 26 grunts of [20, 40] (1300) towards 1000: desired 20, step 5 -> 21.
    Wave w;
    w.entries = {entry(T::GRUNT, 26, 20, 40)};
    Wave adjusted = g.adjust_enemy_counts_in_range(w, 1000, 1300);
    EXPECT_EQ(adjusted.entries[0].count, 21);
    EXPECT_EQ(w.entries[0].count, 26);  // the caller's wave is untouched

    // Worked through for the third row: 5 * 200 / 1000 asks for 1, a move of -4. A quarter of the
    // range 2 to 8 is 1.5, which leaves a whole move of 1, so 4. In the last row a quarter of 1 to
    // 3 is 0.5, so nothing moves although 0 is asked for.
    struct Case {
        SpawnEntry e;
        std::int64_t target, current, expected;
    } cases[] = {
        {entry(T::GRUNT, 10, 10, 30), 100, 1000, 10},   // at the low end of its range
        {entry(T::GRUNT, 30, 10, 30), 1000, 100, 30},   // at the high end
        {entry(T::GRUNT, 5, 2, 8), 200, 1000, 4},       // step 1.5 moves a whole 1
        {entry(T::GRUNT, 5, 2, 8), 1100, 1000, 6},      // desired 5.5 rounds to 6
        {entry(T::GRUNT, 24, 24, 24), 10, 1000, 24},    // fixed range never moves
        {entry(T::GRUNT, 2, 1, 3), 1, 1000, 2},          // step 0.5: no whole move
    };
    for (const auto& c : cases) {
        Wave one;
        one.entries = {c.e};
        EXPECT_EQ(g.adjust_enemy_counts_in_range(one, c.target, c.current).entries[0].count, c.expected);
    }
    // Without an original range the entry has no room to move, so its count stays at 7 however
    // small the target is.
    SpawnEntry fixed;
    fixed.count = 7;
    Wave none;
    none.entries = {fixed};
    EXPECT_EQ(g.adjust_enemy_counts_in_range(none, 1, 1000).entries[0].count, 7);
    // With a current health of 0 there is no ratio to scale by, so the wave must come back as it
    // was.
    EXPECT_EQ(g.adjust_enemy_counts_in_range(w, 1000, 0), w);  // current 0: unchanged
}

TEST(WaveGenerator, BandFitsCountsFirstThenAHealthFactor) {
    WaveGenerator g(catalogue(), LevelType::LEVEL_3, Mode::ENDLESS);
    // A grunt counts for 50 health here, so the raw health passed in below is the count times 50.
    auto grunts = [](std::int64_t count, std::int64_t lo, std::int64_t hi) {
        SpawnEntry e;
        e.type = T::GRUNT;
        e.count = count;
        e.original_count_range = std::make_pair(lo, hi);
        Wave w;
        w.entries = {e};
        return w;
    };
    // last 800, 26 grunts of [20, 40] (1300): band [600, 1000], counts to 21, then 1000 / 1050.
    Wave w = grunts(26, 20, 40);
    // The wave is changed in place and the return value is the health to record. 21 grunts still
    // make 1050, above the upper end of 1000, so the rest is taken off by a factor of about 0.952.
    EXPECT_EQ(g.fit_to_band(w, 1300, 800), 1000);
    EXPECT_EQ(w.entries[0].count, 21);
    ASSERT_TRUE(w.entries[0].props.endless_hp_adjustment());
    EXPECT_DOUBLE_EQ(*w.entries[0].props.endless_hp_adjustment(), 1000.0 / 1050.0);

    // Counts alone suffice: 13 grunts of [10, 30] (650) against last 1000 -> 15 (750).
    Wave enough = grunts(13, 10, 30);
    // The band around 1000 is 750 to 1250, and the nearer end asks for 13 * 750 / 650 = 15. That
    // move of 2 is within the quarter step of 5, so no factor is needed.
    EXPECT_EQ(g.fit_to_band(enough, 650, 1000), 750);
    EXPECT_EQ(enough.entries[0].count, 15);
    EXPECT_FALSE(enough.entries[0].props.endless_hp_adjustment());

    // The band ends are inside the band.
    for (std::int64_t edge : {600, 1000}) {
        // 12 and 20 grunts hit the ends exactly. Their range of 1 to 100 leaves room to move, so
        // unchanged counts show that the fitting did not act.
        Wave inside = grunts(edge / 50, 1, 100);
        EXPECT_EQ(g.fit_to_band(inside, edge, 800), edge);
        EXPECT_EQ(inside.entries[0].count, edge / 50);
    }

    // A wave of raw health 0 keeps its counts, gets the factor 1.0 and records the nearer end.
    Wave nothing;
    nothing.entries.resize(1);
    nothing.entries[0].type = T::BASE;
    // No factor can raise 0 to 600. Recording 600 instead of 0 still matters: a band around 0
    // would leave no room for the next wave.
    EXPECT_EQ(g.fit_to_band(nothing, 0, 800), 600);
    EXPECT_EQ(nothing.entries[0].props.endless_hp_adjustment(), 1.0);
}

TEST(WaveGenerator, EveryWaveAfterTheFirstLoopStaysInTheBand) {
    for (LevelType level : ENDLESS_LEVELS) {
        WaveGenerator g(catalogue(), level, Mode::ENDLESS);
        const int n = g.normal_wave_count();
        auto waves = run(g, 150);
        const auto& history = g.wave_hp_history();
        ASSERT_EQ(history.size(), 150u);
        // The first wave checked is compared with the last campaign wave, so the step from
        // campaign to generated waves is covered too.
        for (int w = n; w < 150; ++w) {
            // A skipped boss wave still has its record, and the wave after it is measured against
            // that.
            if (boss_of(waves[w])) continue;  // boss waves go out unbanded
            const double last = static_cast<double>(history[w - 1]);
            // Health is recorded as a whole number while three quarters of the last value may not
            // be one, so the lower end is rounded down.
            EXPECT_GE(history[w], std::floor(0.75 * last)) << level_type_name(level) << " " << w;
            EXPECT_LE(history[w], 1.25 * last) << level_type_name(level) << " " << w;
            const std::int64_t raw = g.get_wave_hp(waves[w]);
            // The factor belongs to the whole wave, so the first entry can speak for it; the loop
            // below checks that the others carry the same one.
            auto m = waves[w].entries.front().props.endless_hp_adjustment();
            if (m) {
                for (const auto& e : waves[w].entries) EXPECT_EQ(e.props.endless_hp_adjustment(), m);
                // Raw health times the factor must give the recorded health, apart from rounding.
                // Without a factor the two are equal.
                EXPECT_NEAR(raw * *m, history[w], 1e-6 * history[w]);
            } else {
                EXPECT_EQ(raw, history[w]);
            }
            for (const auto& e : waves[w].entries) {
                // A generated wave keeps the range of its template on each entry, and fitting may
                // not push a count out of it.
                ASSERT_TRUE(e.original_count_range);
                EXPECT_GE(e.count, e.original_count_range->first);
                EXPECT_LE(e.count, e.original_count_range->second);
            }
        }
    }
}

TEST(WaveGenerator, FirstTemplateWaveWithoutHistoryUsesTheNormalAverage) {
    WaveGenerator g(catalogue(), LevelType::LEVEL_2, Mode::ENDLESS);
    const std::int64_t average = g.calculate_average_normal_wave_hp();
    ASSERT_GT(average, 0);
    g.get_next_wave(6);  // the first wave asked lies past the first loop
    // The history has one record per wave requested, so index 0 belongs to wave 6 here. The
    // campaign average stands in for the missing previous wave, and the same band applies.
    ASSERT_EQ(g.wave_hp_history().size(), 1u);
    EXPECT_GE(g.wave_hp_history()[0], std::floor(0.75 * average));
    EXPECT_LE(g.wave_hp_history()[0], 1.25 * average);
}

TEST(WaveGenerator, DeepWavesStayFiniteAndLogLittle) {
    for (Mode mode : {Mode::ENDLESS, Mode::UNRESTRICTED_ENDLESS}) {
        // Created before the generator and once per mode, so the warning count at the end covers
        // one complete run.
        engine::LogCapture capture;
        WaveGenerator g(catalogue(), LevelType::LEVEL_8, mode);
        for (int w = 0; w < 1200; ++w) {
            Wave wave = g.get_next_wave(w);
            ASSERT_FALSE(wave.entries.empty()) << w;
            const double m = g.get_health_modifier(w);
            const double b = g.get_boss_health_multiplier(w);
            // Carried on to wave 1199, the late factor would be (1.1 + 0.0015 * 1179) to the power
            // of 1179, far beyond what a double can hold. The cap therefore has to hold even where
            // the power overflows.
            ASSERT_TRUE(std::isfinite(m) && m > 0 && m <= WaveGenerator::MAX_HEALTH_MULTIPLIER) << w;
            ASSERT_TRUE(std::isfinite(b) && b > 0 && b <= WaveGenerator::MAX_HEALTH_MULTIPLIER) << w;
            // The health is computed for every hundredth wave and for the last four, where the
            // multipliers are at their largest.
            if (w % 100 == 99 || w > 1195) {
                for (const auto& e : wave.entries) {
                    // The entry is wrapped in a wave of its own to reuse boss_of. The pointer is
                    // compared at once, as that wave is gone after this line. Ordinary enemies
                    // pass no boss multiplier.
                    const bool boss = boss_of(Wave{{e}}) != nullptr;
                    std::int64_t health = e.props.compute_max_health(1200, m, boss ? std::optional(b) : std::nullopt);
                    // An overflow in the conversion to a whole number would be likely to show up
                    // as a zero or negative health.
                    EXPECT_GT(health, 0) << w;
                }
            }
        }
        // At this depth both multipliers must sit exactly on the cap, not merely below it.
        EXPECT_EQ(g.get_health_modifier(1199), WaveGenerator::MAX_HEALTH_MULTIPLIER);
        EXPECT_EQ(g.get_boss_health_multiplier(1199), WaveGenerator::MAX_HEALTH_MULTIPLIER);
        for (auto hp : g.wave_hp_history()) EXPECT_GT(hp, 0);
        // Past wave 1000 every draw fails its gates: one warning for the whole run.
        EXPECT_EQ(capture.count(engine::LogLevel::WARNING), 1);
        // Far more than a hundred failed selections stand against the single warning above, so the
        // warning must not be repeated per wave.
        EXPECT_GT(g.wave_templates().exhausted_selections(), 100);
        // The last record is from a wave that still had playable templates.
        ASSERT_TRUE(g.last_template_info());
        // Waves without a playable template leave the last record as it was, so its index stops at
        // 1000 or before.
        EXPECT_LE(g.last_template_info()->wave_index, 1000);
    }
}

TEST(WaveGenerator, LevelWithoutEndlessBlockGivesEmptyWaves) {
    engine::LogCapture capture;
    WaveGenerator g(catalogue(), LevelType::LEVEL_10, Mode::ENDLESS);
    // A level without the block does not throw. The generator reports itself invalid, logs the
    // reason and still answers calls, with empty waves and a finite modifier.
    EXPECT_FALSE(g.is_valid());
    EXPECT_TRUE(capture.contains("no ENDLESS block"));
    EXPECT_TRUE(g.get_next_wave(0).entries.empty());
    EXPECT_TRUE(std::isfinite(g.get_health_modifier(30)));
}
