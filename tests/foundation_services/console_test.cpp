/*
 * Checks the text the console writes, when it holds lines back and how it identifies a calling
 * line. The test world collects plain output in lines and coloured output in rich_lines, and
 * stamps come from a clock set by hand, so output can be compared letter for letter. The
 * throttled, counted and statistics calls keep their state per call site, so the tests repeat a
 * call through a lambda or a loop whenever it has to share that state. Lines are cleared after a
 * world is built, before anything is counted.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "test_world.h"
#include "utilities/build.h"
#include "utilities/console.h"

namespace {
BuildFlags release_flags() {
    BuildFlags f;
    f.release = true;
    return f;
}
}  // namespace

TEST(Console, LineFormat) {
    TestWorld world;
    Console& c = world.services->console();
    world.lines.clear();
    struct Case {
        int64_t msec;
        std::function<void()> call;
        const char* line;
    };
    // Stamps read minutes, seconds, milliseconds. 65042 splits into 1 min, 5 s and 42 ms, and
    // minutes do not roll over into hours, so 61 * 60000 + 5 gives 61:00:005. Each printed value
    // is followed by a space, hence the one at the end of the lines.
    const Case cases[] = {
        {0, [&] { c.log(); }, "[0:00:000] "},
        {65042, [&] { c.log("a", "", 3); }, "[1:05:042] a 3 "},
        {61 * 60000 + 5, [&] { c.log("hour", 1.5, true); }, "[61:00:005] hour 1.5 true "},
        {999, [&] { c.log(engine::Vec2{1, 2}); }, "[0:00:999] (1, 2) "},
        {1000, [&] { c.debug_log("x"); }, "[0:01:000] [DEBUG] x "},
    };
    for (const Case& k : cases) {
        world.now_msec = k.msec;
        world.lines.clear();
        k.call();
        ASSERT_EQ(world.lines.size(), 1u);
        EXPECT_EQ(world.lines[0], k.line);
    }
}

TEST(Console, DebugLogIsSilentInReleaseBuilds) {
    TestWorld world(release_flags());
    world.lines.clear();
    world.services->console().debug_log("x");
    EXPECT_TRUE(world.lines.empty());
}

TEST(Console, ThrottleSchedule) {
    TestWorld world;
    Console& c = world.services->console();
    world.lines.clear();
    auto call = [&] { c.throttled_log("tick"); };  // one call site for every call
    // Steady caller every 100 ms: the first call writes, then about every fifth.
    int written_steady = 0;
    for (int i = 0; i < 50; ++i) {
        world.now_msec = i * 100;
        size_t before = world.lines.size();
        call();
        if (world.lines.size() > before) ++written_steady;
    }
    // The times fit a schedule that moves on by 500 ms per write and needs the clock to be past
    // it: a call at exactly 500 is refused and the one at 600 writes, then 1000 is refused and
    // 1100 writes.
    EXPECT_EQ(written_steady, 10);  // at 0, 600, 1100, ..., 4600 ms... one per 500 ms

    // After a long silence every call writes until the schedule catches up.
    world.lines.clear();
    TestWorld fresh;
    Console& f = fresh.services->console();
    fresh.lines.clear();
    auto call2 = [&] { f.throttled_log("tock"); };
    fresh.now_msec = 0;
    call2();
    int burst = 0;
    for (int i = 0; i < 40; ++i) {
        fresh.now_msec = 10000 + i * 16;
        size_t before = fresh.lines.size();
        call2();
        // Stops at the first refused call, so burst is the length of the unbroken run of writes.
        if (fresh.lines.size() > before) ++burst;
        else break;
    }
    // After the write at 0 the schedule lies 10000 ms behind and gains 500 per write, while the
    // clock gains only 16 per call. The gap closes by 484 each time, which gives about 20 writes;
    // the range leaves room for one either way.
    EXPECT_GE(burst, 19);
    EXPECT_LE(burst, 21);
}

TEST(Console, LogTimesCountsPerCallSite) {
    TestWorld world;
    Console& c = world.services->console();
    world.lines.clear();
    for (int i = 0; i < 5; ++i) c.log_times(2, "loop", i);
    EXPECT_EQ(world.lines.size(), 2u);
    world.lines.clear();
    // Each line has its own limit of 2, so three rounds give 2 + 2 lines. A counter shared by both
    // would have stopped at 2.
    for (int i = 0; i < 3; ++i) {
        c.log_times(2, "line A");
        c.log_times(2, "line B");
    }
    EXPECT_EQ(world.lines.size(), 4u);
    world.lines.clear();
    for (int i = 0; i < 3; ++i) c.log_once("once");
    EXPECT_EQ(world.lines.size(), 1u);
}

TEST(Console, MinMaxLogKeepsRunningStatistics) {
    TestWorld world;
    Console& c = world.services->console();
    world.lines.clear();
    // The lambda gives both values one call site. Two calls written out on separate lines would
    // each keep their own statistics.
    auto site = [&](double v) { c.min_max_log(v); };
    site(4);
    world.lines.clear();
    site(2);
    ASSERT_EQ(world.lines.size(), 6u);
    EXPECT_EQ(world.lines[0], "[0:00:000] \t ");
    EXPECT_EQ(world.lines[1], "[0:00:000] counter: 2 ");
    EXPECT_EQ(world.lines[2], "[0:00:000] min:  2 ");
    EXPECT_EQ(world.lines[3], "[0:00:000] max:  4 ");
    EXPECT_EQ(world.lines[4], "[0:00:000] last:  2 ");
    // The mean of both values, (4 + 2) / 2, although the output of the first call was cleared:
    // clearing lines does not touch the console's statistics.
    EXPECT_EQ(world.lines[5], "[0:00:000] average:  3 ");
}

TEST(Console, ColoredLineHasNoTimeStamp) {
    TestWorld world;
    world.services->console().log_colored(engine::Color{1, 0, 0, 1}, "hot", 7);
    ASSERT_EQ(world.rich_lines.size(), 1u);
    // Each channel becomes two hex digits, alpha last, so {1, 0, 0, 1} turns into ff0000ff.
    EXPECT_EQ(world.rich_lines[0], "[color=ff0000ff]hot 7 ");
}

TEST(Console, BreadcrumbsReachTheReporterAndTheLog) {
    TestWorld world;
    world.lines.clear();
    world.services->console().breadcrumb("Level Started", {{"level", "LEVEL_1"}});
    const auto& crumbs = world.services->crash_reporter().breadcrumbs();
    ASSERT_EQ(crumbs.size(), 1u);
    EXPECT_EQ(crumbs[0].message, "Level Started");
    EXPECT_EQ(crumbs[0].type, "info");
    EXPECT_EQ(crumbs[0].data.get("level", {}).to_string(), "LEVEL_1");
    ASSERT_EQ(world.lines.size(), 1u);
    EXPECT_EQ(world.lines[0], "[0:00:000] [Level Started] {level: LEVEL_1} ");

    // Without a reporter client a breadcrumb is dropped entirely: it is neither recorded nor
    // written to the log.
    ServicesConfig no_client;
    no_client.crash_reporter_client_present = false;
    TestWorld bare(BuildFlags{}, std::move(no_client));
    bare.lines.clear();
    bare.services->console().breadcrumb("Game Start");
    EXPECT_TRUE(bare.lines.empty());
    EXPECT_TRUE(bare.services->crash_reporter().breadcrumbs().empty());
}

TEST(Console, CallSiteKeysTellLinesApart) {
    std::string a = Console::get_call_stack_key();
    std::string b = Console::get_call_stack_key();
    EXPECT_NE(a, b);
    // Searching from position 0 can only match at the very start, so 0 means the key begins with
    // this path. Moving or renaming this test file changes the expected text.
    EXPECT_EQ(a.rfind("tests/foundation_services/console_test.cpp:", 0), 0u) << a;
}

// ccache under a base directory hands the compiler paths relative to the build
// folder; the key must not change with that, nor with where the build folder is.
TEST(Console, ProjectPathsDoNotDependOnTheBuildFolder) {
    namespace fs = std::filesystem;
    const fs::path source = COREHOLD_SOURCE_DIR;
    // The relative path is worked out from the text alone, so a.cpp does not have to exist.
    const std::string from_build =
        (source / "tests/io/a.cpp").lexically_relative(fs::path(COREHOLD_BUILD_DIR)).generic_string();
    struct Case {
        std::string file, expected;
    };
    // Dot segments are resolved before the project folder is cut off, and a path outside the
    // project comes back unchanged.
    const Case cases[] = {
        {(source / "tests/io/a.cpp").string(), "tests/io/a.cpp"},
        {(source / "engine/../tests/./io/a.cpp").string(), "tests/io/a.cpp"},
        {from_build, "tests/io/a.cpp"},
        {"./" + from_build, "tests/io/a.cpp"},
        {"/usr/include/c++/12/bits/x.h", "/usr/include/c++/12/bits/x.h"},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(Console::project_path(c.file), c.expected) << c.file;
}

TEST(Console, EngineWarningsComeOutAsLogLines) {
    TestWorld world;
    world.lines.clear();
    world.now_msec = 2500;
    // Written through the engine's logger and not through the console, so it reaches lines, stamp
    // included, only because the services connect the two.
    engine::log_warning("texture missing");
    ASSERT_EQ(world.lines.size(), 1u);
    EXPECT_EQ(world.lines[0], "[0:02:500] [WARNING] texture missing ");
}
