/*
 * Runs the Achievements service against a fake Steam client and watches what reaches it. Grants go
 * from complete_achievement to the client as a set key and, unless upload is turned off, a store;
 * held states come back when the client sends its stats. Because has_completed answers from the
 * service's own entries, the order of grants and stats matters in these tests.
 */
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "fakes.h"
#include "test_world.h"
#include "utilities/achievements.h"
#include "utilities/steamworks.h"

namespace {
using A = Achievements::AchievementsEnum;

// Starts a world whose Steam client is a fake, with a chosen start result and running state.
struct SteamWorld {
    explicit SteamWorld(FakeSteamClient::InitResult init = {}, bool running = true, BuildFlags flags = {}) {
        ServicesConfig config;
        // The binding is called while the world starts and writes to steam through this, so the
        // object must stay where it was built. The default null of steam is set before the
        // constructor body and cannot overwrite it.
        config.steam_binding = [this, init, running]() -> std::unique_ptr<Steamworks::Api> {
            auto s = std::make_unique<FakeSteamClient>();
            s->init_result = init;
            s->running = running;
            // MAX_TREE is left out on purpose: a key the client does not know is a different case
            // from RESPEC, which is known but not yet held.
            s->achievement_states = {{"FIRST_LEVEL", true}, {"RESPEC", false}};
            steam = s.get();
            return s;
        };
        world = std::make_unique<TestWorld>(flags, std::move(config));
    }
    Achievements& achievements() { return world->services->get<Achievements>(); }
    // Searches the lines gathered since the world started, including those written before a test
    // could set up its own LogCapture.
    bool logged(const std::string& text) const {
        for (const auto& l : world->lines)
            if (l.find(text) != std::string::npos) return true;
        return false;
    }
    // Points into the client that the services own, so it is valid only as long as world.
    FakeSteamClient* steam = nullptr;
    std::unique_ptr<TestWorld> world;
};
}  // namespace

TEST(Achievements, SeventeenKeysInOrderRoundTrip) {
    EXPECT_EQ(Achievements::ACHIEVEMENT_COUNT, 17);
    EXPECT_EQ(Achievements::get_string(A::COMPLETE_GAME), "COMPLETE_GAME");
    EXPECT_EQ(Achievements::get_string(A::FIRST_HARD_MODE), "FIRST_HARD_MODE");
    for (int i = 0; i < Achievements::ACHIEVEMENT_COUNT; ++i) {
        const auto a = static_cast<A>(i);
        EXPECT_EQ(Achievements::from_name(Achievements::name_of(a)), a);
    }
    EXPECT_FALSE(Achievements::from_name("NO_SUCH_ACHIEVEMENT"));
}

TEST(Achievements, StatsFillTheEntriesAndUnknownKeysWarn) {
    SteamWorld w;
    engine::LogCapture log;
    // The client holds FIRST_LEVEL from the start, but the service does not know it until the
    // stats arrive.
    EXPECT_FALSE(w.achievements().has_completed(A::FIRST_LEVEL));
    w.steam->send_stats();
    EXPECT_TRUE(w.achievements().has_completed(A::FIRST_LEVEL));
    EXPECT_FALSE(w.achievements().has_completed(A::RESPEC));
    EXPECT_FALSE(w.achievements().has_completed(A::MAX_TREE));
    EXPECT_TRUE(log.contains("Achievement MAX_TREE does not exist", engine::LogLevel::WARNING));
    EXPECT_FALSE(log.contains("Achievement RESPEC does not exist", engine::LogLevel::WARNING));

    // A held achievement is not granted again; a new one is set and stored once.
    w.achievements().complete_achievement(A::FIRST_LEVEL);
    // The first call sets and stores the key and marks it as held, so the second finds it done.
    // The unknown-key warning above does not block a grant.
    w.achievements().complete_achievement(A::MAX_TREE);
    w.achievements().complete_achievement(A::MAX_TREE);
    EXPECT_EQ(w.steam->set_keys, std::vector<std::string>{"MAX_TREE"});
    EXPECT_EQ(w.steam->stores, 1);
    EXPECT_TRUE(w.logged("Achievement already completed"));

    // A later arrival of the stats overwrites what this run granted.
    w.steam->send_stats();
    EXPECT_FALSE(w.achievements().has_completed(A::MAX_TREE));
}

TEST(Achievements, AGrantBeforeTheStatsStillReachesSteamAndUploadCanBeSkipped) {
    SteamWorld w;
    // No stats have arrived, so FIRST_LEVEL does not yet count as held and the key is still set.
    // The false argument leaves out the store.
    w.achievements().complete_achievement(A::FIRST_LEVEL, false);
    EXPECT_EQ(w.steam->set_keys, std::vector<std::string>{"FIRST_LEVEL"});
    EXPECT_EQ(w.steam->stores, 0);
}

TEST(Achievements, WithoutSteamOrWithAFailedStartNothingIsMarkedDone) {
    {
        // This world is given no Steam binding; the block ends it before the next world starts.
        TestWorld world;
        Achievements& a = world.services->get<Achievements>();
        a.complete_achievement(A::RESPEC);
        EXPECT_FALSE(a.has_completed(A::RESPEC));
    }
    // A failed start leaves the fake client in place but marks Steam as unavailable, and grants
    // are then dropped without being remembered.
    SteamWorld w(FakeSteamClient::InitResult{3, "no client"});
    EXPECT_TRUE(w.logged("Failed to initialize Steam: {status: 3, message: \"no client\"}"));
    EXPECT_FALSE(w.world->services->steamworks().is_available);
    w.achievements().complete_achievement(A::RESPEC);
    EXPECT_FALSE(w.achievements().has_completed(A::RESPEC));
}

TEST(Steamworks, StartsForTheEditionsAppIdAndLogsTheUser) {
    BuildFlags demo;
    demo.demo_build = true;
    SteamWorld w({}, true, demo);
    ASSERT_NE(w.steam, nullptr);
    // Comparing the whole list also proves that Steam was started once, and with the demo's id.
    EXPECT_EQ(w.steam->init_ids, std::vector<std::int64_t>{w.world->services->steamworks().demo_app_id});
    EXPECT_TRUE(w.logged("steam_username: \"Tester\""));
    EXPECT_TRUE(w.world->services->steamworks().is_available);
}

TEST(Achievements, AClientThatIsNotRunningGetsNoStats) {
    SteamWorld w({}, false);
    // The fake would report FIRST_LEVEL as held, so a false answer shows that these stats were not
    // taken in.
    w.steam->send_stats();
    EXPECT_FALSE(w.achievements().has_completed(A::FIRST_LEVEL));
}
