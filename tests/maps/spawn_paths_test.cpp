#include "map_fixture.h"

#include <cmath>

#include "engine/core/log.h"
#include "entities/enemy/enemy.h"

namespace {

using engine::LogCapture;
using engine::Vec2;
using engine::Vec2i;
using maps_test::centre;
using maps_test::expect_path;
using maps_test::MapRun;
using maps_test::passes;
using T = Enemies::Types;

// An enemy of a kind with its spawn point's running number, as the spawn sets them.
struct Walker {
    Enemy enemy;
    Walker(T type, int spawn_index) {
        enemy.type = type;
        enemy.spawn_index_for_spawn_point = spawn_index;
    }
};

TEST(SpawnPaths, AStraightRouteEndsAQuarterCellBeforeTheCore) {
    MapRun run("[grid]\nR...C\n");
    SpawnPoint& sp = run.spawn();
    ASSERT_EQ(sp.paths.size(), 1u);
    expect_path(sp.paths[0], {centre(0, 0), centre(4, 0) - Vec2(32, 0)});
    expect_path(sp.rounded_paths[0], sp.paths[0]);
    expect_path(sp.leaper_paths[0], sp.paths[0]);
    EXPECT_TRUE(sp.jump_world_coords.empty());
    EXPECT_FALSE(sp.is_visible());
}

TEST(SpawnPaths, AnLShapedRouteRoundsItsCornerForAllButRunners) {
    MapRun run("[grid]\nR..v\n....\n....\n...C\n");
    SpawnPoint& sp = run.spawn();
    ASSERT_EQ(sp.paths.size(), 1u);
    const Vec2 corner = centre(3, 0);
    expect_path(sp.paths[0], {centre(0, 0), corner, centre(3, 3) - Vec2(0, 32)});
    // Radius 44.8: from 44.8 before the corner, round its bisector, to 44.8 after it.
    const Vec2 arc_centre = corner + Vec2(-44.8f, 44.8f);
    const float d = 44.8f / std::sqrt(2.0f);
    expect_path(sp.rounded_paths[0], {centre(0, 0), corner - Vec2(44.8f, 0), arc_centre + Vec2(d, -d),
                                      corner + Vec2(0, 44.8f), centre(3, 3) - Vec2(0, 32)});

    Walker runner(T::RUNNER, 0), grunt(T::GRUNT, 0), leaper(T::LEAPER, 0);
    expect_path(sp.get_path_for_enemy(runner.enemy).path, sp.paths[0]);
    expect_path(sp.get_path_for_enemy(grunt.enemy).path, sp.rounded_paths[0]);
    expect_path(sp.get_path_for_enemy(leaper.enemy).path, sp.leaper_paths[0]);
}

TEST(SpawnPaths, ShortLegsShrinkTheCornerRadius) {
    // Legs of 128 and 96: the radius is 0.95 x 96.
    SpawnPoint::Path path{{0, 0}, {128, 0}, {128, 96}};
    SpawnPoint::Path rounded = SpawnPoint::round_path(path, {});
    ASSERT_EQ(rounded.size(), 5u);
    EXPECT_TRUE(rounded[1].is_equal_approx({128 - 44.8f, 0}, 0.01f));
    SpawnPoint::Path tight = SpawnPoint::round_path({{0, 0}, {40, 0}, {40, 40}}, {});
    EXPECT_TRUE(tight[1].is_equal_approx({40 - 38.0f, 0}, 0.01f));
    // Straight passes, reversals and unrounded points stay as they are.
    expect_path(SpawnPoint::round_path({{0, 0}, {50, 0}, {100, 0}}, {}), {{0, 0}, {50, 0}, {100, 0}});
    expect_path(SpawnPoint::round_path({{0, 0}, {50, 0}, {0, 0}}, {}), {{0, 0}, {50, 0}, {0, 0}});
    expect_path(SpawnPoint::round_path(path, {{128, 0}}), path);
}

TEST(SpawnPaths, OneSplitGivesItsOwnDirectionFirstAndEnemiesAlternate) {
    MapRun run("[grid]\n"
               "..>.v\n"
               ".....\n"
               "R.s.C\n"
               ".....\n"
               "..>.^\n"
               "[cells]\n"
               "2,4 type=TURN_POINT direction=1,0\n");
    SpawnPoint& sp = run.spawn();
    ASSERT_EQ(sp.paths.size(), 2u);
    EXPECT_TRUE(passes(sp.paths[0], centre(2, 0)));
    EXPECT_TRUE(passes(sp.paths[1], centre(2, 4)));
    for (int i = 0; i < 4; ++i) {
        Walker grunt(T::GRUNT, sp.get_spawn_index());
        EXPECT_EQ(sp.get_path_for_enemy(grunt.enemy).path_index, i % 2);
    }
}

TEST(SpawnPaths, NestedSplitsComeInTheOrderTheirWalksEnd) {
    // X at (3,4) splits up/down; Y at (3,2) on the up branch and W at (3,6) on
    // the down branch split right/left. All branches gather in column 8.
    MapRun run("[grid]\n"
               ".>......v\n"
               ".........\n"
               ".^......v\n"
               ".........\n"
               "R........\n"
               ".........\n"
               ".v......v\n"
               ".........\n"
               ".>......v\n"
               "........C\n"
               "[cells]\n"
               "3,2 type=SPLIT_POINT direction=1,0\n"
               "3,4 type=SPLIT_POINT direction=0,-1\n"
               "3,6 type=SPLIT_POINT direction=1,0\n");
    SpawnPoint& sp = run.spawn();
    ASSERT_EQ(sp.paths.size(), 4u);
    // (X own, Y own), (X opposite, W own), (X own, Y opposite), (X opposite, W opposite).
    EXPECT_TRUE(passes(sp.paths[0], centre(3, 2)) && passes(sp.paths[0], centre(8, 2)) &&
                !passes(sp.paths[0], centre(1, 2)));
    EXPECT_TRUE(passes(sp.paths[1], centre(3, 6)) && passes(sp.paths[1], centre(8, 6)) &&
                !passes(sp.paths[1], centre(1, 6)));
    EXPECT_TRUE(passes(sp.paths[2], centre(1, 2)) && passes(sp.paths[2], centre(1, 0)));
    EXPECT_TRUE(passes(sp.paths[3], centre(1, 6)) && passes(sp.paths[3], centre(1, 8)));
}

TEST(SpawnPaths, ASplitMetParallelIsAPointAndNoFork) {
    MapRun run("[grid]\nD..\n...\ns..\n...\nC..\n");
    SpawnPoint& sp = run.spawn();
    ASSERT_EQ(sp.paths.size(), 1u);
    expect_path(sp.paths[0], {centre(0, 0), centre(0, 2), centre(0, 4) - Vec2(0, 32)});
    expect_path(sp.rounded_paths[0], sp.paths[0]);
}

// A jump cell at (2, 0) sends leapers down 2, 3 or 4 cells onto turns that lead
// to column 5; other kinds pass it and turn down at (5, 0). (2, 1) is a wall.
const char* JUMP_MAP = "[grid]\n"
                       "R.J..v\n"
                       "..#...\n"
                       "..>..v\n"
                       "..>..v\n"
                       "..>..v\n"
                       "......\n"
                       ".....C\n";

TEST(SpawnPaths, EachJumpDistanceGivesOneLeaperPath) {
    MapRun run(JUMP_MAP, Mode::NORMAL, false, {{{2, 0}, {2, 3, 4}}});
    SpawnPoint& sp = run.spawn();
    ASSERT_EQ(sp.paths.size(), 1u);
    EXPECT_FALSE(passes(sp.paths[0], centre(2, 0))) << "non-leapers pass the jump cell";
    ASSERT_EQ(sp.leaper_paths.size(), 3u);
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        const SpawnPoint::Path& path = sp.leaper_paths[size_t(k)];
        // The jump cell and the landing turn are sharp; the turn into column 5 is rounded.
        EXPECT_TRUE(passes(path, centre(2, 0)));
        EXPECT_TRUE(passes(path, centre(2, 2 + k)));
        EXPECT_FALSE(passes(path, centre(5, 2 + k)));
        for (int other = 0; other < 3; ++other) {
            if (other != k) {
                EXPECT_FALSE(passes(path, centre(2, 2 + other)));
            }
        }
    }
    ASSERT_EQ(sp.jump_world_coords.size(), 1u);
    EXPECT_TRUE(sp.jump_world_coords[0].is_equal_approx(centre(2, 0)));
    for (int i = 0; i < 6; ++i) {
        Walker leaper(T::LEAPER, sp.get_spawn_index());
        EXPECT_EQ(sp.get_path_for_enemy(leaper.enemy).path_index, i % 3);
    }
    // Without settings a jump cell jumps 2.
    MapRun plain(JUMP_MAP);
    ASSERT_EQ(plain.spawn().leaper_paths.size(), 1u);
    EXPECT_TRUE(passes(plain.spawn().leaper_paths[0], centre(2, 2)));
}

TEST(SpawnPaths, PathChoiceNeverDividesByAnEmptyList) {
    SpawnPoint loose;  // outside any map: keeps what it is given
    Walker grunt(T::GRUNT, 3);
    {
        LogCapture capture;
        EXPECT_TRUE(loose.get_path_for_enemy(grunt.enemy).path.empty());
        EXPECT_TRUE(capture.contains("no paths at all"));
    }
    loose.paths = {{{0, 0}, {10, 0}}, {{0, 0}, {0, 10}}};
    LogCapture capture;
    LevelInterface::EnemyPath chosen = loose.get_path_for_enemy(grunt.enemy);
    EXPECT_EQ(chosen.path_index, 1);
    EXPECT_TRUE(capture.contains("takes another list's"));
    // An index past the end or below -1 wraps.
    EXPECT_EQ(loose.get_path_for_enemy(grunt.enemy, 5).path_index, 1);
    EXPECT_EQ(loose.get_path_for_enemy(grunt.enemy, -3).path_index, 1);
}

TEST(SpawnPaths, Level7LeaperBossTakesItsOwnPathAtALeaperSpawnPoint) {
    // The boss's route turns left at (2, -1) and comes round the bottom; the
    // others turn right there and come down the right side.
    LogCapture capture;
    MapRun run("level = LEVEL_7\n"
               "origin = 0,-1\n"
               "[grid]\n"
               "v.>..v\n"
               "..^...\n"
               "L.^...\n"
               ">....C\n");
    ASSERT_EQ(run.entities.spawn_points.size(), 1u);
    SpawnPoint& sp = run.spawn();
    ASSERT_TRUE(sp.is_leaper_spawn_point);
    ASSERT_FALSE(sp.leaper_boss_path.empty());
    EXPECT_TRUE(sp.leaper_boss_path.back().is_equal_approx(centre(5, 2) - Vec2(32, 0), 0.01f));
    Walker boss(T::LEAPER_BOSS, 0);
    LevelInterface::EnemyPath chosen = sp.get_path_for_enemy(boss.enemy, 1);
    EXPECT_EQ(chosen.path_index, 0);
    EXPECT_EQ(chosen.path, sp.leaper_boss_path);
    // Everyone else keeps the cell's own turn.
    ASSERT_EQ(sp.leaper_paths.size(), 1u);
    EXPECT_TRUE(sp.leaper_paths[0].back().is_equal_approx(centre(5, 2) - Vec2(0, 32), 0.01f));
    EXPECT_EQ(capture.count(engine::LogLevel::WARNING), 0);

    // At a regular spawn point the boss takes a leaper path, with a warning.
    MapRun regular("level = LEVEL_7\n[grid]\nR...C\n");
    LogCapture warned;
    LevelInterface::EnemyPath fallback = regular.spawn().get_path_for_enemy(boss.enemy);
    EXPECT_FALSE(fallback.path.empty());
    EXPECT_TRUE(warned.contains("no leaper boss path here"));
}

TEST(SpawnPaths, PortraitFlipTurnsPathsButNotCells) {
    MapRun run("portrait_flip_direction = 1\n[grid]\nR...C\n", Mode::NORMAL, true);
    EXPECT_FLOAT_EQ(run.tiles->flip_rotation, float(M_PI / 2));
    SpawnPoint& sp = run.spawn();
    EXPECT_EQ(sp.coords, (Vec2i{0, 0}));
    EXPECT_TRUE(sp.direction.is_equal_approx({0, 1}));
    ASSERT_EQ(sp.paths.size(), 1u);
    const Vec2 start = sp.get_global_position();
    expect_path(sp.paths[0], {start, start + Vec2(0, 4 * 128 - 32)});
}

} // namespace
