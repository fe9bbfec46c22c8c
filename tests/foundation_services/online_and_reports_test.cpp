/*
 * Checks the Steam service, crash reporting and the development window toggle. Tests that need the
 * running game build a TestWorld, drive it with ticks or input, then read its captured log lines,
 * reports or headless display. Two crash reporter tests construct the reporter directly with their
 * own transport instead. The toggle test also changes the global input map, which outlives a
 * single world.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/log.h"
#include "engine/input/input_map.h"
#include "engine/io/user_files.h"
#include "fakes.h"
#include "test_world.h"
#include "utilities/console.h"
#include "utilities/settings.h"
#include "utilities/steamworks.h"
#include "utilities/window_manager.h"

TEST(Steamworks, WithoutABindingSteamIsUnavailable) {
    TestWorld world;
    Steamworks& steam = world.services->steamworks();
    EXPECT_FALSE(steam.is_available);
    EXPECT_EQ(steam.steam_api(), nullptr);
    EXPECT_FALSE(steam.open_store_page());
    bool logged = false;
    // The message can sit anywhere among the captured lines, so all of them are searched.
    for (const auto& l : world.lines) logged |= l.find("Steam API not found") != std::string::npos;
    EXPECT_TRUE(logged);
}

TEST(Steamworks, AFakeBindingIsPumpedEveryFrame) {
    // Borrowed view of the binding. The factory hands ownership away, so this pointer must not be
    // used once the world is gone.
    FakeSteam* fake = nullptr;
    ServicesConfig config;
    config.steam_binding = [&] {
        auto f = std::make_unique<FakeSteam>("english", "english");
        fake = f.get();
        return f;
    };
    TestWorld world(BuildFlags{}, std::move(config));
    Steamworks& steam = world.services->steamworks();
    ASSERT_TRUE(steam.is_available);
    ASSERT_NE(fake, nullptr);
    world.run_ticks(3);
    // Exactly one pump per tick: building the world must not pump by itself.
    EXPECT_EQ(fake->pumps, 3);
    steam.app_id = 4242;
    EXPECT_TRUE(steam.open_store_page());
    EXPECT_EQ(fake->opened, std::vector<int64_t>{4242});
}

TEST(CrashReporter, ReportsBecomeFilesInTheUserDataFolder) {
    test_support::TempDir dir;
    CrashReporter reporter(true, CrashReporter::file_transport(dir.path() / "crash_reports"), [] { return 7; });
    // Breadcrumb and user are set before start, yet both must turn up in the report, so start has
    // to keep them.
    reporter.add_breadcrumb(*reporter.create_breadcrumb("Game Start"));
    reporter.set_user({"id-1", "0.0.0.0", "", ""});
    // Refused because the reporter has not started. The count of one file below also proves that
    // nothing was written here.
    EXPECT_FALSE(reporter.capture_message("before start"));
    reporter.start([](CrashReporter::Options& o) {
        o.release = "Corehold@v.1 - Local";
        o.environment = "full";
    });
    ASSERT_TRUE(reporter.capture_message("it broke"));
    std::vector<std::filesystem::path> files;
    for (const auto& e : std::filesystem::directory_iterator(dir.path() / "crash_reports")) files.push_back(e.path());
    ASSERT_EQ(files.size(), 1u);
    std::string text = *engine::user_files::read_file_at(files[0]);
    for (const char* needle : {"it broke", "Game Start", "id-1", "Corehold@v.1 - Local", "\"environment\": \"full\""})
        EXPECT_NE(text.find(needle), std::string::npos) << needle;
}

TEST(CrashReporter, BreadcrumbTrailIsBounded) {
    CrashReporter reporter(true, [](const std::string&) { return true; }, nullptr);
    // Crumbs are numbered from 0 and ten too many are added, so 0 to 9 drop out and "crumb 10"
    // becomes the oldest.
    for (size_t i = 0; i < CrashReporter::MAX_BREADCRUMBS + 10; ++i)
        reporter.add_breadcrumb(*reporter.create_breadcrumb("crumb " + std::to_string(i)));
    EXPECT_EQ(reporter.breadcrumbs().size(), CrashReporter::MAX_BREADCRUMBS);
    EXPECT_EQ(reporter.breadcrumbs().front().message, "crumb 10");
}

TEST(CrashReporter, EngineErrorsAreReportedInReleaseBuilds) {
    BuildFlags release;
    release.release = true;
    TestWorld world(release);
    engine::log_error("GL context lost");
    // Exactly one, so starting the world sent no report of its own. The assert also guards the
    // indexing below.
    ASSERT_EQ(world.reports.size(), 1u);
    EXPECT_NE(world.reports[0].find("GL context lost"), std::string::npos);
    EXPECT_NE(world.reports[0].find(world.services->settings().user_prefs->user_distinct_id), std::string::npos);
}

TEST(WindowManager, DevelopmentToggleResizesToTheMobileReference) {
    auto& map = engine::InputMap::global();
    map.add_action(WindowManager::TOGGLE_MOBILE_WINDOW_ACTION);
    map.add_binding(WindowManager::TOGGLE_MOBILE_WINDOW_ACTION, engine::InputBinding::of_key(engine::Key::F9));
    // Same key press in both builds; only the development build may react.
    for (bool release : {false, true}) {
        BuildFlags f;
        f.release = release;
        TestWorld world(f);
        int announced = 0;
        world.display->size_changed.connect([&] { ++announced; });
        world.tree->push_input(engine::InputEvent::key_event(engine::Key::F9, true));
        world.run_ticks(2);
        if (release) {
            EXPECT_EQ(world.display->size, (engine::Vec2{960, 540}));
            EXPECT_EQ(announced, 0);
        } else {
            EXPECT_EQ(world.display->size, WindowManager::REFERENCE_MOBILE_WINDOW_SIZE);
            EXPECT_EQ(announced, 2);  // the resize itself, then the announcement a frame later
        }
    }
    // The map is global, so a binding left here would leak into later tests.
    map.clear_bindings(WindowManager::TOGGLE_MOBILE_WINDOW_ACTION);
}
