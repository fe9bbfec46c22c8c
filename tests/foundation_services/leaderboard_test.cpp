/*
 * Checks the leaderboard service against a fake Steam client that answers when ticks run, or when
 * a test delivers a call by hand. BoardWorld starts the services with that client and keeps a
 * pointer to it, so tests can count finds, downloads and uploads. A first request for a board
 * needs a find for its handle and then a download; later ones reuse the handle or a cached result.
 * Tests move now_msec to age the cache, and check is_done before and after ticks to tell an
 * immediate answer from a pending one.
 */
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "fakes.h"
#include "test_world.h"
#include "utilities/leaderboard.h"
#include "utilities/play_time_service.h"

namespace {
using Api = Steamworks::Api;

// The binding captures this, so the object has to stay where it was built while services start.
// The services own the client; steam only observes it and stays null when with_steam is false.
struct BoardWorld {
    explicit BoardWorld(BuildFlags flags = {}, bool with_steam = true) {
        ServicesConfig config;
        if (with_steam)
            config.steam_binding = [this]() -> std::unique_ptr<Steamworks::Api> {
                auto s = std::make_unique<FakeSteamClient>();
                // LEVEL_3 has no board here, which the missing-board test relies on. Only
                // LEVEL_1_NORMAL exists for release builds.
                s->boards = {{"LEVEL_1_NORMAL_v2_build:false", 11},
                             {"LEVEL_2_NORMAL_v2_build:false", 12},
                             {"LEVEL_1_ENDLESS_v3_build:false", 13},
                             {"LEVEL_1_NORMAL_v2_build:true", 21}};
                s->rows[11] = {{1, 7, 300}, {2, 8, 420}};
                s->rows[13] = {{1, 9, 40}};
                steam = s.get();
                return s;
            };
        world = std::make_unique<TestWorld>(std::move(flags), std::move(config));
    }
    Leaderboard& board() { return world->services->get<Leaderboard>(); }
    FakeSteamClient* steam = nullptr;
    std::unique_ptr<TestWorld> world;
};

// Reports an invalid save, the condition under which a release build refuses to upload.
class InvalidPlayTime : public PlayTimeService {
public:
    double time() const override { return 12.0; }
    bool is_valid() const override { return false; }
};
}  // namespace

TEST(Leaderboard, BoardNamesCarryLevelModeVersionAndBuild) {
    BuildFlags release;
    release.release = true;
    BoardWorld dev, rel(release);
    // The version in the key depends on the mode, and the build suffix on the release flag.
    // Leaving the mode out means NORMAL, hence v2 for LEVEL_3.
    EXPECT_EQ(dev.board().get_leaderboard_key(LevelType::LEVEL_1, Mode::UNRESTRICTED_ENDLESS),
              "LEVEL_1_UNRESTRICTED_ENDLESS_v1_build:false");
    EXPECT_EQ(rel.board().get_leaderboard_key(LevelType::LEVEL_3), "LEVEL_3_NORMAL_v2_build:true");
    EXPECT_EQ(dev.board().get_leaderboard_key(LevelType::LEVEL_2, Mode::ENDLESS), "LEVEL_2_ENDLESS_v3_build:false");
    struct Case {
        Mode mode;
        int version;
        Api::SortMethod sort;
        Api::DisplayType display;
    };
    for (const Case& c : {Case{Mode::NORMAL, 2, Api::SortMethod::ASCENDING, Api::DisplayType::TIME_SECONDS},
                          Case{Mode::ENDLESS, 3, Api::SortMethod::DESCENDING, Api::DisplayType::NUMERIC},
                          Case{Mode::UNRESTRICTED_ENDLESS, 1, Api::SortMethod::DESCENDING, Api::DisplayType::NUMERIC},
                          Case{Mode::HARD, 1, Api::SortMethod::NONE, Api::DisplayType::NONE}}) {
        SCOPED_TRACE(std::string(mode_name(c.mode)));
        EXPECT_EQ(Leaderboard::get_leaderboard_version(c.mode), c.version);
        EXPECT_EQ(Leaderboard::get_leaderboard_sort_method(c.mode), c.sort);
        EXPECT_EQ(Leaderboard::get_leaderboard_display_type(c.mode), c.display);
    }
}

TEST(Leaderboard, FetchesAreCachedForThirtySecondsAndAnUploadDropsTheCache) {
    BoardWorld w;
    auto first = w.board().get_leaderboard(LevelType::LEVEL_1);
    EXPECT_FALSE(first.is_done());
    // Two ticks are allowed because the download can only be asked for once the find has returned
    // a handle.
    w.world->run_ticks(2);
    ASSERT_TRUE(first.is_done());
    EXPECT_EQ(first.result().leaderboard_entries.size(), 2u);
    EXPECT_EQ(first.result().leaderboard_entries[1].score, 420);
    EXPECT_EQ(*first.result().this_handle, 11u);
    ASSERT_EQ(w.steam->downloads.size(), 1u);
    EXPECT_EQ(w.steam->downloads[0].start, 0);
    EXPECT_EQ(w.steam->downloads[0].end, 20);

    // Same key, other row count: served from the cache without a request.
    w.world->now_msec += 29000;
    auto cached = w.board().get_leaderboard(LevelType::LEVEL_1, Api::DataRequest::GLOBAL, Mode::NORMAL, 5);
    ASSERT_TRUE(cached.is_done());
    // An equal fetch time shows it is the stored result, not a new one with the same rows.
    EXPECT_EQ(cached.result().time_fetched, first.result().time_fetched);
    EXPECT_EQ(w.steam->downloads.size(), 1u);

    // Around the user is a key of its own, asking one row either side.
    auto around = w.board().get_leaderboard(LevelType::LEVEL_1, Api::DataRequest::GLOBAL_AROUND_USER);
    // One tick is enough here, since no find comes before the download.
    w.world->run_ticks(1);
    ASSERT_TRUE(around.is_done());
    ASSERT_EQ(w.steam->downloads.size(), 2u);
    EXPECT_EQ(w.steam->downloads[1].start, -1);
    EXPECT_EQ(w.steam->downloads[1].end, 1);
    EXPECT_EQ(w.steam->finds.size(), 1u);  // the handle is remembered

    // Past 30 s the cache is stale.
    w.world->now_msec += 2000;
    auto stale = w.board().get_leaderboard(LevelType::LEVEL_1);
    EXPECT_FALSE(stale.is_done());
    w.world->run_ticks(1);
    EXPECT_EQ(w.steam->downloads.size(), 3u);

    // An upload keeps the best score and drops every request type of the board.
    auto up = w.board().upload_entry(LevelType::LEVEL_1, 250);
    w.world->run_ticks(1);
    ASSERT_TRUE(up.is_done());
    EXPECT_TRUE(up.result().success);
    ASSERT_EQ(w.steam->uploads.size(), 1u);
    EXPECT_EQ(w.steam->uploads[0].method, Api::UploadScoreMethod::KEEP_BEST);
    EXPECT_EQ(w.steam->uploads[0].score, 250);
    // The around-user result was fetched only about 2 s of test time ago and would still be fresh,
    // so a pending answer here can only come from the upload having dropped it.
    auto after = w.board().get_leaderboard(LevelType::LEVEL_1, Api::DataRequest::GLOBAL_AROUND_USER);
    EXPECT_FALSE(after.is_done());
    w.world->run_ticks(1);
    EXPECT_EQ(w.steam->downloads.size(), 4u);
}

TEST(Leaderboard, AMissingBoardFailsAndIsLookedForAgain) {
    BoardWorld w;
    // The second round shows that a failed find is not remembered: two attempts make two finds. No
    // handle means no download is ever asked for.
    for (int attempt = 0; attempt < 2; ++attempt) {
        auto r = w.board().get_leaderboard(LevelType::LEVEL_3);
        w.world->run_ticks(1);
        ASSERT_TRUE(r.is_done());
        EXPECT_EQ(r.result().message, "Could not fetch leaderboard");
        EXPECT_TRUE(r.result().leaderboard_entries.empty());
        EXPECT_FALSE(r.result().this_handle);
    }
    EXPECT_EQ(w.steam->finds.size(), 2u);
    EXPECT_TRUE(w.steam->downloads.empty());
}

TEST(Leaderboard, OneFindAtATimeAndWaitersShareTheHandle) {
    BoardWorld w;
    // While hold is set, answers stay pending, so all three requests pile up behind the first
    // find.
    w.steam->hold = true;
    auto a = w.board().get_leaderboard(LevelType::LEVEL_1);
    auto b = w.board().get_leaderboard(LevelType::LEVEL_2);
    auto c = w.board().upload_entry(LevelType::LEVEL_1, 99);
    // The second board waits its turn and the upload waits for the same handle as the first
    // request, so only one find has gone out.
    EXPECT_EQ(w.steam->finds, std::vector<std::string>{"LEVEL_1_NORMAL_v2_build:false"});
    EXPECT_EQ(w.steam->pending_count(), 1u);
    w.steam->hold = false;
    w.world->run_ticks(4);
    ASSERT_TRUE(a.is_done());
    ASSERT_TRUE(b.is_done());
    ASSERT_TRUE(c.is_done());
    // The second board was asked for after the first answer; the upload found its handle known.
    EXPECT_EQ(w.steam->finds,
              (std::vector<std::string>{"LEVEL_1_NORMAL_v2_build:false", "LEVEL_2_NORMAL_v2_build:false"}));
    EXPECT_EQ(*b.result().this_handle, 12u);
    EXPECT_EQ(c.result().handle, std::optional<Api::BoardHandle>(11));
}

TEST(Leaderboard, OverlappingFetchesOfOneBoardKeepTheNewerAnswer) {
    BoardWorld w;
    // A FRIENDS fetch makes the handle known without caching a GLOBAL result, so the requests
    // below start their downloads at once. It is also downloads[0], which is why the later calls
    // are read from index 1.
    auto warm = w.board().get_leaderboard(LevelType::LEVEL_1, Api::DataRequest::FRIENDS);
    w.world->run_ticks(2);
    ASSERT_TRUE(warm.is_done());
    // Ages the FRIENDS result past 30 s; otherwise the second FRIENDS request would be served from
    // the cache and never reach Steam.
    w.world->now_msec += 31000;

    w.steam->hold = true;
    auto older = w.board().get_leaderboard(LevelType::LEVEL_1, Api::DataRequest::GLOBAL);
    auto friends = w.board().get_leaderboard(LevelType::LEVEL_1, Api::DataRequest::FRIENDS);
    w.world->now_msec += 31000;
    // Board 11 goes from two rows to one before any held answer is delivered, so the sizes checked
    // below are 1.
    w.steam->rows[11] = {{1, 5, 100}};
    // The older GLOBAL request is still pending, yet this one sends its own download, making four
    // in all.
    auto newer = w.board().get_leaderboard(LevelType::LEVEL_1, Api::DataRequest::GLOBAL);
    ASSERT_EQ(w.steam->downloads.size(), 4u);
    const Api::CallId older_call = w.steam->downloads[1].call;
    const Api::CallId friends_call = w.steam->downloads[2].call;
    const Api::CallId newer_call = w.steam->downloads[3].call;

    // Steam answers the newest first; each request still gets its own answer,
    // and the late older answer neither wins nor replaces the cached one.
    ASSERT_TRUE(w.steam->deliver(newer_call));
    ASSERT_TRUE(newer.is_done());
    EXPECT_EQ(newer.result().leaderboard_entries.size(), 1u);
    EXPECT_FALSE(older.is_done());
    EXPECT_FALSE(friends.is_done());
    ASSERT_TRUE(w.steam->deliver(older_call));
    ASSERT_TRUE(older.is_done());
    EXPECT_EQ(older.result().leaderboard_entries.size(), 1u);
    ASSERT_TRUE(w.steam->deliver(friends_call));
    EXPECT_TRUE(friends.is_done());
    // Done without a tick, so the newer answer is still cached after the older one arrived.
    auto cached = w.board().get_leaderboard(LevelType::LEVEL_1);
    ASSERT_TRUE(cached.is_done());
    EXPECT_EQ(cached.result().leaderboard_entries.size(), 1u);
}

TEST(Leaderboard, WithoutSteamFetchesFailAtOnceAndUploadsDoNothing) {
    BoardWorld w(BuildFlags{}, false);
    auto r = w.board().get_leaderboard(LevelType::LEVEL_1);
    // No ticks are run in this test: without a client both calls must return finished results
    // straight away.
    ASSERT_TRUE(r.is_done());
    EXPECT_EQ(r.result().message, "Could not fetch leaderboard");
    auto up = w.board().upload_entry(LevelType::LEVEL_1, 10);
    ASSERT_TRUE(up.is_done());
    EXPECT_FALSE(up.result().success);
    bool said = false;
    // The message may be on any captured line, so all of them are searched and the matches
    // combined.
    for (const auto& l : w.world->lines) said |= l.find("Steam is not running") != std::string::npos;
    EXPECT_TRUE(said);
}

TEST(Leaderboard, AReleaseBuildWithAnInvalidSaveUploadsNothingButStillFetches) {
    BuildFlags release;
    release.release = true;
    ServicesConfig config;
    FakeSteamClient* steam = nullptr;
    // Writes to the local steam pointer by reference, so that variable has to be alive when the
    // services start and call this.
    config.steam_binding = [&steam]() -> std::unique_ptr<Steamworks::Api> {
        auto s = std::make_unique<FakeSteamClient>();
        s->boards = {{"LEVEL_1_NORMAL_v2_build:true", 21}};
        steam = s.get();
        return s;
    };
    std::vector<ServiceStep> order = Services::default_startup_order();
    // The step is replaced in place, so PlayTime still starts at its usual point among the default
    // steps.
    for (ServiceStep& step : order)
        if (step.name == "PlayTime")
            step = service_step<PlayTimeService>("PlayTime", [](Services&) -> std::unique_ptr<PlayTimeService> {
                return std::make_unique<InvalidPlayTime>();
            });
    config.startup_order = order;
    TestWorld world(release, std::move(config));
    Leaderboard& board = world.services->get<Leaderboard>();
    engine::LogCapture log;
    auto up = board.upload_entry(LevelType::LEVEL_1, 10);
    ASSERT_TRUE(up.is_done());
    EXPECT_TRUE(log.contains("Not uploading leaderboard entry because save is not valid"));
    // The upload finished without a tick and without a find, so the refusal comes before anything
    // is sent to Steam.
    EXPECT_TRUE(steam->finds.empty());
    auto r = board.get_leaderboard(LevelType::LEVEL_1);
    world.run_ticks(2);
    ASSERT_TRUE(r.is_done());
    // No rows were set for board 21, so the handle is what proves the fetch went through despite
    // the invalid save.
    EXPECT_EQ(*r.result().this_handle, 21u);
}
