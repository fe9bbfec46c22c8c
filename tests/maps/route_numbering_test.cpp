/*
 * Checks the numbers Tiles stores in cell_distance_from_spawn while MapRun generates the entities.
 * A table of small maps pins the numbers cell by cell, and two further tests cover walks that
 * leave the map, the step limits and a map without a core. Each LogCapture is created before its
 * MapRun, because the warnings are logged during construction.
 */
#include "map_fixture.h"

#include "engine/core/log.h"

namespace {

using engine::LogCapture;
using engine::Vec2i;
using maps_test::MapRun;

using Numbers = std::map<Vec2i, int>;

// A spawn cell and the next cell share the start number, so in the first map x = 0, 1, 2 read 0,
// 0, 1. In the split map the cell at x = 11 therefore reads 10; its upper branch goes on with 11,
// while the lower one starts again at 2.
TEST(RouteNumbering, FollowsTheExamples) {
    const struct {
        const char* name;
        std::string map;
        Numbers expected;  // checked cell by cell
        std::vector<Vec2i> unnumbered;
    } cases[] = {
        {"a wall ends the route; walked cells keep their numbers", "[grid]\nR..#..C\n",
         {{{0, 0}, 0}, {{1, 0}, 0}, {{2, 0}, 1}}, {{3, 0}, {4, 0}, {6, 0}}},
        {"a second spawn starts at 1 and numbers only new cells", "[grid]\nR.v\nR.v\n..C\n",
         {{{0, 0}, 0}, {{1, 0}, 0}, {{2, 0}, 1}, {{2, 1}, 2}, {{2, 2}, 3}, {{0, 1}, 1}, {{1, 1}, 1}}, {}},
        {"a split numbered 10 queues its branch from 2",
         "[grid]\n"
         "...........>.v\n"
         "..............\n"
         "R..........s.C\n"
         "..............\n"
         "...........>.^\n",
         {{{11, 2}, 10}, {{11, 1}, 11}, {{11, 0}, 12}, {{12, 0}, 13}, {{13, 2}, 16}, {{11, 3}, 2}, {{11, 4}, 3},
          {{13, 3}, 6}},
         {}},
        {"jump cells and leaper spawns are numbered and passed; a leaper spawn starts no walk",
         "[grid]\nR.JL.C\nL....^\n", {{{2, 0}, 1}, {{3, 0}, 2}, {{4, 0}, 3}, {{5, 0}, 4}}, {{0, 1}, {1, 1}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture capture;
        MapRun run(c.map);
        EXPECT_EQ(capture.count(engine::LogLevel::WARNING), 0);
        const Numbers& numbers = run.tiles->cell_distance_from_spawn;
        for (const auto& [cell, number] : c.expected) {
            auto it = numbers.find(cell);
            ASSERT_NE(it, numbers.end()) << cell.x << "," << cell.y;
            EXPECT_EQ(it->second, number) << cell.x << "," << cell.y;
        }
        // An unreached cell has no entry at all, which keeps it distinct from the valid number 0.
        for (Vec2i cell : c.unnumbered) EXPECT_EQ(numbers.count(cell), 0u) << cell.x << "," << cell.y;
    }
}

TEST(RouteNumbering, ATurnTurnsTheNumberingEvenWhenParallel) {
    LogCapture capture;
    MapRun run("[grid]\nR.<.C\n");
    const Numbers& numbers = run.tiles->cell_distance_from_spawn;
    // Turned back at (2, 0): the walk runs off to the left until its step limit.
    EXPECT_EQ(numbers.at({-1, 0}), 2);
    EXPECT_EQ(numbers.count({3, 0}), 0u);
    EXPECT_TRUE(capture.contains("Warning: Maximum path iterations reached for a single path"));
    EXPECT_FALSE(capture.contains("Maximum total iterations"));
    // The path builder passes a parallel turn straight and still reaches the core.
    ASSERT_EQ(run.spawn().paths.size(), 1u);
}

TEST(RouteNumbering, LimitsAndAMissingCoreAreReported) {
    {
        LogCapture capture;
        MapRun run("[grid]\nR...\n");
        EXPECT_TRUE(capture.contains("Could not find spawn point or core"));
        EXPECT_TRUE(run.tiles->cell_distance_from_spawn.empty());
        EXPECT_EQ(run.entities.spawn_points.size(), 1u) << "entities are still made";
    }
    {
        // Eleven spawn points each running off into the void: the total limit stops the numbering.
        LogCapture capture;
        // The core is needed for the numbering to start at all. It sits above the spawn points,
        // which all head right, so no walk meets it.
        MapRun run("[grid]\nC\nR\nR\nR\nR\nR\nR\nR\nR\nR\nR\nR\n");
        EXPECT_TRUE(capture.contains("Warning: Maximum total iterations reached, path walk stopped"));
    }
}

} // namespace
