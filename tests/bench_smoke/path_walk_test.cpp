// The path-walk workload at a small size, so it keeps building and keeps
// measuring what it claims to.

#include <gtest/gtest.h>

#include "bench/path_walk_workload.h"

namespace {

TEST(PathWalkWorkload, PathIsTwentyEqualSegments) {
    auto path = path_walk::make_path();
    ASSERT_EQ(path.size(), 21u);
    EXPECT_EQ(path[0], engine::Vec2(0, 576));
    EXPECT_EQ(path[1], engine::Vec2(128, 960));
    EXPECT_EQ(path[20], engine::Vec2(2560, 576));
    EXPECT_NEAR(path_walk::path_length(path), 8095.43, 0.01);
}

TEST(PathWalkWorkload, TowersHitAndKillAndTheCountsRepeat) {
    // 10 s of game time: towers get about 10 shots each, 7 hits kill an enemy.
    path_walk::Config config{.enemies = 50, .towers = 8, .steps = 600};
    path_walk::Result first = path_walk::run(config);
    path_walk::Result second = path_walk::run(config);
    EXPECT_GT(first.counts.hits, 0);
    EXPECT_LE(first.counts.hits, int64_t{config.towers} * 11);
    EXPECT_GT(first.counts.kills, 0);
    EXPECT_LE(first.counts.kills * 7, first.counts.hits);
    EXPECT_EQ(first.enemies_walking, config.enemies);
    EXPECT_EQ(first.counts, second.counts);
}

TEST(PathWalkWorkload, WithoutTowersEnemiesOnlyWalk) {
    // 20 enemies start 364.3 units apart and walk 100 units/s. In 30 s the six
    // that start 5,100 units or more along reach the end; in 90 s all of them
    // do, and a second lap from the start would take longer than is left.
    struct Case {
        int steps;
        int64_t laps;
    };
    for (Case c : {Case{1800, 6}, Case{5400, 20}}) {
        SCOPED_TRACE(c.steps);
        path_walk::Config config{.enemies = 20, .towers = 0, .steps = c.steps};
        path_walk::Result result = path_walk::run(config);
        EXPECT_EQ(result.counts.hits, 0);
        EXPECT_EQ(result.counts.kills, 0);
        EXPECT_EQ(result.counts.laps, c.laps);
        EXPECT_EQ(result.enemies_walking, config.enemies);
        EXPECT_EQ(path_walk::run(config).counts, result.counts);
    }
}

TEST(PathWalkWorkload, RunsWithTheFrameLoopToo) {
    path_walk::Config config{.enemies = 30, .towers = 4, .steps = 300, .with_frames = true};
    path_walk::Result result = path_walk::run(config);
    EXPECT_GT(result.counts.hits, 0);
}

} // namespace
