/*
 * Checks the wave table row by row, then the path from a row to the entries that get spawned. A
 * row must first pass its level and wave gates; formatting then narrows its count ranges by the
 * format index, draws counts and derives each cooldown from the count. Random selection joins
 * these two steps and attaches an info record to the pick. The generators have fixed seeds, and
 * two tests replay the draws on a second generator with the same seed, so the number and order of
 * draws count as behaviour here.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "endless_fixture.h"
#include "engine/core/log.h"
#include "levels/wave_templates.h"

namespace {
using T = Enemies::Types;

// Collects the rows whose gates accept this wave index and level place. The tests compare whole
// sets, so a row that is wrongly let in fails just like one that is wrongly refused.
std::set<int> playable(int wave_index, int level_index) {
    WaveTemplates templates;
    std::set<int> rows;
    for (int r = 0; r < WaveTemplates::TEMPLATE_COUNT; ++r)
        if (WaveTemplates::can_play_template(templates.get_wave_template(r), wave_index, level_index)) rows.insert(r);
    return rows;
}

// The complement of a set of rows, so that a test can say "everything except row 28"; an empty set
// gives the whole table.
std::set<int> all_but(std::set<int> excluded) {
    std::set<int> rows;
    for (int r = 0; r < WaveTemplates::TEMPLATE_COUNT; ++r)
        if (!excluded.count(r)) rows.insert(r);
    return rows;
}
} // namespace

// Checks the shape that holds for the whole table, apart from the exact values, which
// EveryRowAsDesigned compares.
TEST(WaveTemplates, TableHas32RowsWithValidRanges) {
    WaveTemplates templates;
    ASSERT_EQ(templates.templates().size(), 32u);
    for (const auto& row : templates.templates()) {
        // A row has either entries or a function to build them, never both and never neither.
        EXPECT_EQ(row.is_function(), row.waves.empty());
        for (const auto& e : row.waves) {
            EXPECT_LE(e.count.low, e.count.high);
            EXPECT_GE(e.count.low, 1);
            if (e.cooldown.pair) {
                // A cooldown pair must strictly fall, because first belongs to the low count and
                // second to the high one: bigger groups spawn faster.
                EXPECT_GT(e.cooldown.first, e.cooldown.second);
            }
        }
    }
    // Row 28 is a block of two entries repeated six times, hence 12.
    EXPECT_EQ(templates.get_wave_template(28).waves.size(), 12u);
    EXPECT_EQ(templates.get_wave_template(1).function, WaveTemplates::Function::GRUNTS_AT_EVERY_SPAWN_POINT);
    engine::LogCapture capture;
    // Index 32 is one past the last row. Comparing addresses shows that the fallback is row 0
    // itself and not a copy of it.
    EXPECT_EQ(&templates.get_wave_template(32), &templates.get_wave_template(0));
    EXPECT_TRUE(capture.contains("does not exist"));
}

// Every row as designed, in the table's own notation: gates, id, then the
// entries as "TYPE low-high cd first->second ov".
TEST(WaveTemplates, EveryRowAsDesigned) {
    // Joins copies with "; " only between them, the same separator the table text below uses, so
    // the result can be compared as one string.
    auto repeat = [](const std::string& text, int times) {
        std::string out;
        for (int i = 0; i < times; ++i) out += (i ? "; " : "") + text;
        return out;
    };
    // In this notation "-" means no gates or no id of its own, and "function" stands in for the
    // entries of a row that builds them in code. The position in the array is the row index, so a
    // new row has to go in at its place in the table.
    struct Row {
        std::string gates, id, entries;
    };
    const Row design[] = {
        {"L>=3, L<=10, W>=1", "-",
         "GRUNT 10-30 cd 0.5; "
         "SHIELDER 1 cd 3.0 ov; "
         "GRUNT_ELITE 2-8 cd 0.5"},
        {"-", "-", "function"},
        {"W>=1", "-", "GRUNT 5-100 cd 0.75->0.3"},
        {"W>=1", "-", "GRUNT 20-40 cd 0.5->0.3"},
        {"W>=0", "-", "GRUNT_ELITE 2-20 cd 0.75"},
        {"L>=3, W>=5", "-",
         "GRUNT 10-50 cd 0.5; "
         "GRUNT_ELITE 2-40 cd 0.75; "
         "RUNNER_ELITE 2-20 cd 0.5"},
        {"-", "-", "GRUNT 24 cd 0.75; GRUNT_ELITE 2 cd 1.5"},
        {"L>=2, W>=5", "-", "function"},
        {"L>=3", "-", "RUNNER 5-40 cd 0.35->0.1"},
        {"L>=3", "-",
         "RUNNER 20 cd 0.15; "
         "RUNNER_ELITE 5 cd 0.15; "
         "RUNNER 20 cd 0.15"},
        {"L>=2", "-",
         "GRUNT 5-15 cd 0.4->0.3; "
         "RUNNER 3-10 cd 0.25->0.1; "
         "GRUNT 5-15 cd 0.4->0.3"},
        {"L>=2, W>=3", "-",
         "GRUNT 8-20 cd 0.35->0.25; "
         "GRUNT_ELITE 2-8 cd 0.4->0.35; "
         "GRUNT 8-20 cd 0.35->0.25"},
        {"L>=3", "-",
         "RUNNER 5-20 cd 0.1->0.05; "
         "GRUNT 8-25 cd 0.35->0.25; "
         "GRUNT_ELITE 1-5 cd 0.4->0.35; "
         "GRUNT 8-25 cd 0.35->0.25; "
         "RUNNER 5-20 cd 0.1->0.05"},
        {"L>=3, W>=3", "-",
         "GRUNT 8-15 cd 0.3->0.25; "
         "RUNNER_ELITE 1-5 cd 0.25->0.15; "
         "GRUNT 8-15 cd 0.3->0.25; "
         "RUNNER_ELITE 2-6 cd 0.25->0.15; "
         "GRUNT 8-15 cd 0.3->0.25"},
        {"L>=3, W>=4", "GRUNT_ELITE_RUNNER_ELITE_GRUNT_ELITE",
         "GRUNT_ELITE 6-20 cd 0.4->0.35; "
         "RUNNER_ELITE 4-15 cd 0.25->0.15; "
         "GRUNT_ELITE 6-20 cd 0.4->0.35"},
        {"L>=3, W>=2", "-",
         "RUNNER 5-10 cd 0.15->0.05; "
         "RUNNER_ELITE 3-10 cd 0.25->0.15; "
         "RUNNER 5-10 cd 0.15->0.05"},
        {"L>=4, W>=3", "-",
         "GRUNT 5-20 cd 0.5->0.35; "
         "RUNNER_ELITE 5-25 cd 0.5->0.25; "
         "RUNNER 5-15 cd 0.1->0.05; "
         "GRUNT 5-20 cd 0.5->0.35; "
         "GRUNT_ELITE 3-10 cd 0.5->0.4"},
        {"L>=5", "-",
         "LEAPER 4-15 cd 0.75->0.5; "
         "LEAPER_ELITE 1-5 cd 0.75->0.5; "
         "GRUNT 10-30 cd 0.5->0.35; "
         "GRUNT_ELITE 1-5 cd 1.0->0.75"},
        {"L>=5, W>=4", "-", "GRUNT_ELITE 10-30 cd 0.75->0.5; LEAPER_ELITE 3-12 cd 0.75->0.5"},
        {"L>=4, W>=3", "-",
         "SHIELDER 1-3 cd 4.0->2.0; "
         "GRUNT_ELITE 10-25 cd 1.0->0.75 ov; "
         "RUNNER 8-20 cd 0.1->0.05; "
         "LEAPER 5-15 cd 0.1->0.05"},
        {"L>=3, W>=5", "-",
         "LEAPER 5-10 cd 0.5->0.35; "
         "LEAPER_ELITE 2-5 cd 0.5->0.35; "
         "LEAPER 5-10 cd 0.5->0.35; "
         "LEAPER_ELITE 2-5 cd 0.5->0.35; "
         "LEAPER 5-10 cd 0.5->0.35"},
        {"L>=4, W>=5", "-",
         "LEAPER 5-20 cd 0.5->0.35; "
         "LEAPER_ELITE 2-10 cd 0.5->0.35; "
         "LEAPER 5-20 cd 0.5->0.35; "
         "LEAPER_ELITE 2-10 cd 0.5->0.35; "
         "LEAPER 5-20 cd 0.5->0.35"},
        {"L>=6, W>=4", "-", "GRUNT_ELITE 10-25 cd 0.5->0.35; RUNNER_ELITE 8-20 cd 0.35->0.25"},
        {"L>=7, W>=5", "-",
         "RUNNER_ELITE 10-30 cd 0.5->0.25; "
         "LEAPER_ELITE 5-15 cd 0.5->0.35; "
         "RUNNER 8-20 cd 0.1->0.05; "
         "GRUNT_ELITE 10-25 cd 0.5->0.35"},
        {"L>=8, W>=5", "RUNNER_ELITE_RUNNER_WAVE",
         "RUNNER 15-40 cd 0.1->0.05; "
         "RUNNER_ELITE 8-20 cd 0.15->0.05; "
         "RUNNER 20-50 cd 0.05->0.02"},
        {"L>=8, W>=6", "GRUNT_RUNNER_ELITE_GRUNT_ELITE_WAVE",
         "GRUNT 25-60 cd 0.15->0.1; "
         "RUNNER_ELITE 10-25 cd 0.1->0.05; "
         "RUNNER 15-40 cd 0.05->0.02; "
         "GRUNT 30-70 cd 0.1->0.05; "
         "GRUNT_ELITE 15-35 cd 0.15->0.1"},
        {"L>=9, W>=5", "-",
         "SHIELDER 1-2 cd 0.25->0.15; "
         "LEAPER 8-25 cd 0.5->0.35; "
         "SHIELDER 1-2 cd 0.25->0.15; "
         "LEAPER_ELITE 5-20 cd 0.5->0.35; "
         "SHIELDER 1-2 cd 0.25->0.15; "
         "GRUNT_ELITE 10-30 cd 0.75->0.5; "
         "RUNNER_ELITE 8-25 cd 0.5->0.35"},
        {"L>=9, W>=6", "-",
         "GRUNT_ELITE 15-40 cd 0.75->0.5; "
         "RUNNER_ELITE 20-50 cd 0.5->0.35; "
         "LEAPER_ELITE 10-30 cd 0.5->0.35; "
         "GRUNT_ELITE 15-40 cd 0.75->0.5"},
        {"L>=5, W>=20", "-", repeat("SHIELDER 1 cd 0.25; GRUNT_ELITE 5 cd 0.5", 6)},
        {"L>=2, W>=1", "-", "GRUNT 15-70 cd 0.35->0.2"},
        {"L>=4, W>=4", "-", "GRUNT_ELITE 8-25 cd 0.75->0.5"},
        {"L>=3, W>=2", "-",
         "GRUNT 10-30 cd 0.35->0.25; "
         "GRUNT_ELITE 4-12 cd 0.4->0.35; "
         "RUNNER 5-15 cd 0.15->0.1; "
         "RUNNER_ELITE 2-8 cd 0.25->0.15; "
         "GRUNT 10-30 cd 0.35->0.25; "
         "GRUNT_ELITE 4-12 cd 0.4->0.35"},
    };
    // Whole seconds keep one decimal, since %g alone would print 3.0 as "3" and miss the design
    // text; other values print in short form, such as "0.35".
    auto seconds = [](double s) {
        char buf[32];
        std::snprintf(buf, sizeof buf, s == static_cast<int>(s) ? "%.1f" : "%g", s);
        return std::string(buf);
    };
    WaveTemplates templates;
    // Stops the test on a size mismatch, because the loop below uses the design's index to read
    // the table.
    ASSERT_EQ(std::size(design), templates.templates().size());
    for (size_t r = 0; r < std::size(design); ++r) {
        const auto& row = templates.templates()[r];
        std::vector<std::string> gates;
        // The order L>=, L<=, W>=, W<= must match the design strings. Each gate is tested for
        // being set, not for being non-zero, so row 4 still prints "W>=0".
        if (row.min_level_index) gates.push_back("L>=" + std::to_string(*row.min_level_index));
        if (row.max_level_index) gates.push_back("L<=" + std::to_string(*row.max_level_index));
        if (row.min_wave_index) gates.push_back("W>=" + std::to_string(*row.min_wave_index));
        if (row.max_wave_index) gates.push_back("W<=" + std::to_string(*row.max_wave_index));
        std::string gate_text, entries;
        for (const auto& g : gates) gate_text += (gate_text.empty() ? "" : ", ") + g;
        for (const auto& e : row.waves) {
            if (!entries.empty()) entries += "; ";
            entries += std::string(Enemies::type_name(e.type)) + " " + std::to_string(e.count.low);
            // A fixed count prints as a single number, "24" and not "24-24".
            if (e.count.ranged()) entries += "-" + std::to_string(e.count.high);
            entries += " cd " + seconds(e.cooldown.first);
            if (e.cooldown.pair) entries += "->" + seconds(e.cooldown.second);
            if (e.overlaps_with_previous) entries += " ov";
        }
        SCOPED_TRACE("row " + std::to_string(r));
        EXPECT_EQ(gate_text.empty() ? "-" : gate_text, design[r].gates);
        EXPECT_EQ(row.id.empty() ? "-" : row.id, design[r].id);
        EXPECT_EQ(row.is_function() ? "function" : entries, design[r].entries);
    }
}

TEST(WaveTemplates, GatesByLevelPlaceAndWave) {
    // These five rows have no level gate, so they are all that place 1 can ever get; later waves
    // add nothing there.
    const std::set<int> place1 = {1, 2, 3, 4, 6};
    for (int w : {1, 2, 7, 500, 1000}) EXPECT_EQ(playable(w, 1), place1) << w;
    EXPECT_EQ(playable(0, 1), (std::set<int>{1, 4, 6}));  // rows 2 and 3 start at wave index 1

    // At place 2 the wave gates open one by one: row 11 joins at wave index 3 and row 7 at 5.
    EXPECT_EQ(playable(2, 2), (std::set<int>{1, 2, 3, 4, 6, 10, 29}));
    EXPECT_EQ(playable(3, 2), (std::set<int>{1, 2, 3, 4, 6, 10, 11, 29}));
    EXPECT_EQ(playable(5, 2), (std::set<int>{1, 2, 3, 4, 6, 7, 10, 11, 29}));

    // Place 9 meets the highest lower level gate, and wave index 6 meets every wave gate except
    // row 28's, which needs 20.
    for (int w = 6; w < 20; ++w) EXPECT_EQ(playable(w, 9), all_but({28})) << w;
    EXPECT_EQ(playable(20, 9), all_but({}));
    EXPECT_EQ(playable(1000, 9), all_but({}));
    // Wave index 1000 is still accepted but 1001 is not, even by rows 1 and 6, which state no
    // gates at all. The failed-draw test below relies on this.
    EXPECT_TRUE(playable(1001, 9).empty());

    for (int place = 1; place <= 15; ++place) {
        EXPECT_EQ(playable(19, place).count(28), 0u) << place;
        EXPECT_EQ(playable(20, place).count(28), place >= 5 && place <= 10 ? 1u : 0u) << place;
    }
    // Rows with a level gate refuse places past 10 (the artifact levels).
    EXPECT_EQ(playable(30, 11), place1);
}

// Formats one ranged row at several format indexes and checks the bounds of the drawn count and
// the cooldown that goes with it.
TEST(WaveTemplates, CountRangesNarrowTowardsTheirHighEnd) {
    WaveTemplates templates;
    const auto& row = templates.get_wave_template(2);  // GRUNT 5-100, cooldown 0.75 -> 0.3
    struct Case {
        int format_index;
        // The bounds fit a factor f = (index - 1) / 24 held between 0 and 1, with high = 5 + 95f
        // and low = 5 + 66.5f, both cut to whole numbers. Index 13 gives f = 0.5, so 52.5 and
        // 38.25 become 52 and 38. Indexes -3 and 400 check that f stops at 0 and 1.
        std::int64_t low, high;
    } cases[] = {{-3, 5, 5}, {1, 5, 5}, {5, 16, 20}, {13, 38, 52}, {25, 71, 100}, {400, 71, 100}};
    EndlessSpawnSite site = probe_site();
    for (const auto& c : cases) {
        // Each case restarts from the same seed, so its 400 draws don't depend on the cases before
        // it. The widest range has 30 values, which leaves ample room to hit both ends.
        engine::Rng rng(7);
        std::set<std::int64_t> seen;
        for (int i = 0; i < 400; ++i) {
            auto t = templates.format_template(row, rng, c.format_index, site);
            ASSERT_EQ(t.entries.size(), 1u);
            const SpawnEntry& e = t.entries[0];
            ASSERT_GE(e.count, c.low) << c.format_index;
            ASSERT_LE(e.count, c.high) << c.format_index;
            // The entry keeps the table's range, not the narrowed one the count was drawn from.
            EXPECT_EQ(e.original_count_range, std::make_pair(std::int64_t{5}, std::int64_t{100}));
            // The cooldown is also interpolated over the full 5-100 range. A count of 52 gives
            // about 0.53 s, although 52 is the top of the narrowed range at index 13.
            EXPECT_NEAR(e.spawn_cooldown, 0.75 + (0.3 - 0.75) * (e.count - 5) / 95.0, 1e-12);
            EXPECT_FALSE(e.spawn_point_index);
            seen.insert(e.count);
        }
        EXPECT_TRUE(seen.count(c.low) && seen.count(c.high)) << c.format_index;  // both ends are reachable
    }
    // The cooldown examples: 5 -> 0.75 s, 100 -> 0.3 s, 20 -> about 0.68 s.
    EXPECT_NEAR(0.75 + (0.3 - 0.75) * (20 - 5) / 95.0, 0.68, 0.005);
}

TEST(WaveTemplates, FixedCountsAndFunctionRows) {
    WaveTemplates templates;
    // The indexes 0 and 2 leave a gap on purpose: an entry that carried the position in the list
    // instead of the spawn point's own index would show 1 here.
    EndlessSpawnSite site = probe_site({0, 2});
    engine::Rng rng(3);
    auto six = templates.format_template(templates.get_wave_template(6), rng, 30, site);
    ASSERT_EQ(six.entries.size(), 2u);
    // With low equal to high there is nothing to narrow, so the count is 24 at any format index.
    EXPECT_EQ(six.entries[0].count, 24);
    EXPECT_EQ(six.entries[0].original_count_range, std::make_pair(std::int64_t{24}, std::int64_t{24}));
    EXPECT_DOUBLE_EQ(six.entries[1].spawn_cooldown, 1.5);

    // Row 1 on a level with two regular spawn points: four entries, two at each.
    auto one = templates.format_template(templates.get_wave_template(1), rng, 30, site);
    ASSERT_EQ(one.entries.size(), 4u);
    const T types[] = {T::GRUNT, T::GRUNT_ELITE, T::GRUNT, T::GRUNT_ELITE};
    const int points[] = {0, 0, 2, 2};
    const std::int64_t counts[] = {12, 1, 12, 1};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(one.entries[i].type, types[i]);
        EXPECT_EQ(one.entries[i].spawn_point_index, points[i]);
        EXPECT_EQ(one.entries[i].count, counts[i]);
        EXPECT_EQ(one.entries[i].original_count_range, std::make_pair(counts[i], counts[i]));
    }

    // Row 7 draws one count for all its grunts, from 10 to 30, and nothing else.
    std::set<std::int64_t> seen;
    for (int i = 0; i < 300; ++i) {
        // Twin generators with one seed: a feeds the formatter, b repeats the single expected
        // draw. If their next values still agree, the formatter advanced a by exactly that one
        // draw.
        engine::Rng a(i), b(i);
        auto seven = templates.format_template(templates.get_wave_template(7), a, 30, site);
        ASSERT_EQ(seven.entries.size(), 4u);
        EXPECT_EQ(seven.entries[0].type, T::SHIELDER);
        EXPECT_EQ(seven.entries[1].count, seven.entries[3].count);
        seen.insert(seven.entries[1].count);
        EXPECT_EQ(seven.entries[1].count, b.randi_range(10, 30));
        EXPECT_EQ(a.randi(), b.randi());  // exactly one draw
    }
    // The set is ordered, so its first and last elements are the smallest and largest counts seen.
    EXPECT_EQ(*seen.begin(), 10);
    EXPECT_EQ(*seen.rbegin(), 30);
}

TEST(WaveTemplates, SelectionTestsGatesWithTheWaveAndScalesWithTheFormatIndex) {
    WaveTemplates templates;
    EndlessSpawnSite site = probe_site();
    engine::Rng rng(11);
    std::set<int> rows;
    for (int i = 0; i < 2000; ++i) {
        // Wave index 25 decides the gates, while the last argument, 5, sets the scaling. The info
        // record must report the real wave index, 25.
        auto t = templates.get_random_wave_template(rng, 25, LevelType::LEVEL_9, site, 5);
        ASSERT_TRUE(t.template_info);
        EXPECT_EQ(t.template_info->wave_index, 25);
        EXPECT_EQ(t.template_info->level_index, 9);
        EXPECT_EQ(t.template_info->index, t.index);
        rows.insert(t.index);
        if (t.index == 2) {  // scaled as wave 5
            // The same bounds as format index 5 in the narrowing test; scaling by 25 would give 71
            // to 100.
            EXPECT_GE(t.entries[0].count, 16);
            EXPECT_LE(t.entries[0].count, 20);
        }
    }
    EXPECT_TRUE(rows.count(28));  // gated at wave index 20, so only the real index lets it in
    EXPECT_EQ(rows.size(), 32u);

    // The level place comes from the level order: artifact light is place 11.
    engine::Rng rng2(5);
    for (int i = 0; i < 200; ++i) {
        // Place 1 accepts only five of the 32 rows, so most draws are refused and repeated until
        // one fits.
        auto t = templates.get_random_wave_template(rng2, 30, LevelType::LEVEL_1, site);
        EXPECT_TRUE(std::set<int>({1, 2, 3, 4, 6}).count(t.index));
        EXPECT_EQ(t.template_info->level_index, 1);
    }
}

// When no row fits, selection still returns entries to spawn, and the absent info record is what
// marks the result as a fallback.
TEST(WaveTemplates, AfterAHundredFailedDrawsTheLastRowIsUsedWithoutInfo) {
    WaveTemplates templates;
    EndlessSpawnSite site = probe_site();
    engine::LogCapture capture;
    engine::Rng rng(42), replay(42);
    // No row accepts wave index 1001, so each of the 100 tries is bound to fail.
    auto t = templates.get_random_wave_template(rng, 1001, LevelType::LEVEL_9, site);
    EXPECT_FALSE(t.template_info);
    // The draws were: 100 rows, then the last row's counts.
    int last = 0;
    // Replays only the row draws. The match with t.index shows that nothing else is drawn between
    // tries and that the hundredth row is the one used.
    for (int i = 0; i < 100; ++i) last = replay.randi_range(0, 31);
    EXPECT_EQ(t.index, last);
    EXPECT_FALSE(t.entries.empty());
    EXPECT_EQ(templates.exhausted_selections(), 1);
    EXPECT_EQ(capture.count(engine::LogLevel::WARNING), 1);
    // The wave index differs on every call, so the single warning holds for the whole object and
    // not per wave. The counter goes from 1 to 51.
    for (int i = 0; i < 50; ++i) templates.get_random_wave_template(rng, 1001 + i, LevelType::LEVEL_9, site);
    EXPECT_EQ(capture.count(engine::LogLevel::WARNING), 1);  // logged once, then counted
    EXPECT_EQ(templates.exhausted_selections(), 51);
}

// Covers the readable texts: the id, the description, the counts, and the info record that stores
// them for a pick.
TEST(WaveTemplates, InfoTexts) {
    WaveTemplates templates;
    // Without an id of its own, a row is named by its entry types in order, repeats included,
    // while the description lists each type once: row 9 has RUNNER twice in the id but once after
    // it. Row 24 shows that a set id wins. Gates appear in brackets only if there are some, and a
    // gate of 0 still counts, as in "W0+".
    struct Case {
        int row;
        const char* id;
        const char* description;
    } cases[] = {
        {0, "GRUNT_SHIELDER_GRUNT_ELITE", "[GRUNT_SHIELDER_GRUNT_ELITE] GRUNT + SHIELDER + GRUNT_ELITE (L3+, L10-, W1+)"},
        {1, "DYNAMIC_FUNCTION", "[DYNAMIC_FUNCTION] Dynamic (function)"},
        {4, "GRUNT_ELITE", "[GRUNT_ELITE] GRUNT_ELITE (W0+)"},
        {6, "GRUNT_GRUNT_ELITE", "[GRUNT_GRUNT_ELITE] GRUNT + GRUNT_ELITE"},
        {7, "DYNAMIC_FUNCTION", "[DYNAMIC_FUNCTION] Dynamic (function) (L2+, W5+)"},
        {9, "RUNNER_RUNNER_ELITE_RUNNER", "[RUNNER_RUNNER_ELITE_RUNNER] RUNNER + RUNNER_ELITE (L3+)"},
        {24, "RUNNER_ELITE_RUNNER_WAVE", "[RUNNER_ELITE_RUNNER_WAVE] RUNNER + RUNNER_ELITE (L8+, W5+)"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(WaveTemplates::get_template_id(templates.get_wave_template(c.row)), c.id);
        EXPECT_EQ(WaveTemplates::_get_template_description(templates.get_wave_template(c.row)), c.description);
    }
    // This template has no entries either, yet it is not called DYNAMIC_FUNCTION, so empty entries
    // alone don't make a row a function row.
    WaveTemplates::WaveTemplate empty;
    EXPECT_EQ(WaveTemplates::get_template_id(empty), "UNKNOWN");

    engine::Rng rng(1);
    auto six = templates.format_template(templates.get_wave_template(6), rng, 1, probe_site());
    // The string is built from the formatted entries, so it shows drawn counts and not table
    // ranges.
    EXPECT_EQ(WaveTemplates::_get_wave_counts_string(six.entries), "GRUNT:24, GRUNT_ELITE:2");
    EXPECT_EQ(WaveTemplates::_get_wave_counts_string({}), "N/A");

    auto picked = templates.get_random_wave_template(rng, 3, LevelType::LEVEL_1, probe_site());
    ASSERT_TRUE(picked.template_info);
    EXPECT_EQ(picked.template_info->description,
              WaveTemplates::_get_template_description(templates.get_wave_template(picked.index)));
    // The stored counts must come from the same draw as the returned entries; formatting the row a
    // second time could give other numbers.
    EXPECT_EQ(picked.template_info->counts, WaveTemplates::_get_wave_counts_string(picked.entries));
}

TEST(WaveTemplates, VerboseLinesFollowTheDraws) {
    WaveTemplates templates;
    templates.set_verbose(true);
    engine::LogCapture capture;
    engine::Rng rng(9);
    templates.get_random_wave_template(rng, 13, LevelType::LEVEL_1, probe_site());
    EXPECT_TRUE(capture.contains("[WaveTemplates] Selected Template #", engine::LogLevel::DEBUG));
    // No format index is passed, so the wave index does the scaling: (13 - 1) / 24 = 0.5.
    EXPECT_TRUE(capture.contains("Scale factor: 0.500", engine::LogLevel::DEBUG));
    EXPECT_EQ(capture.count(engine::LogLevel::WARNING), 0);
}
