/*
 * Checks how the program comes up: the version texts derived from build flags, the main loop that
 * starts and steps the services, the order of their start-up and the connections between them.
 * Flags and a configuration go into a loop or a test world, which constructs the services in order
 * and then runs their ready steps, leaving a log to compare. Class-wide queries and
 * Services::current() are shared by the whole process and follow whichever loop or world is alive,
 * so these tests never hold two at once.
 */
#include <gtest/gtest.h>

#include "levels/levels.h"
#include "utilities/upgrades.h"
#include "utilities/upgrade_values.h"
#include "effects/combat/slow_zone.h"
#include "engine/core/log.h"
#include "gameplay/status/status_component.h"
#include "gameplay/status_effects/enemy_status_manager.h"
#include "utilities/achievements.h"
#include "utilities/tokens.h"

#include "fakes.h"
#include "test_world.h"
#include "utilities/build.h"
#include "utilities/console.h"
#include "utilities/game_main_loop.h"
#include "utilities/timeout.h"

namespace {

// The default version is the one in most expected texts; tests that must show the version really
// comes from the flags pass another, such as 4.5.
BuildFlags flags_of(bool demo, bool playtest, bool release, std::string version = "1.2.3") {
    BuildFlags f;
    f.demo_build = demo;
    f.playtest_build = playtest;
    f.release = release;
    f.version = std::move(version);
    return f;
}

}  // namespace

TEST(GameMainLoop, ReadableVersionAndEnvironmentPerTag) {
    struct Case {
        bool demo, playtest, release;
        const char* readable;
        const char* environment;
    };
    // Demo is tested first, then playtest, and only a build with neither tag can be called Local,
    // when it is not a release. The environment ignores the release flag: a local build without a
    // tag still counts as full.
    const Case cases[] = {
        {false, false, true, "v.1.2.3", "full"},
        {false, false, false, "v.1.2.3 - Local", "full"},
        {true, false, true, "v.1.2.3 - Demo", "demo"},
        {true, false, false, "v.1.2.3 - Demo", "demo"},
        {false, true, true, "v.1.2.3 - Playtest", "playtest"},
        {false, true, false, "v.1.2.3 - Playtest", "playtest"},
        // Both edition tags: the demo wins for the version and the reporter.
        {true, true, true, "v.1.2.3 - Demo", "demo"},
    };
    for (const Case& c : cases) {
        BuildFlags f = flags_of(c.demo, c.playtest, c.release);
        EXPECT_EQ(GameMainLoop::readable_version_for(f), c.readable);
        EXPECT_EQ(GameMainLoop::environment_for(f), c.environment);
        EXPECT_EQ(GameMainLoop::release_tag_for(f), std::string("Corehold@") + c.readable);
    }
}

TEST(GameMainLoop, ClassWideQueriesFollowTheRunningLoop) {
    // The loop is only constructed here, not started; that is enough for the queries to answer
    // with its flags.
    GameMainLoop loop(flags_of(true, false, true, "4.5"));
    EXPECT_TRUE(GameMainLoop::is_demo());
    EXPECT_TRUE(GameMainLoop::is_build());
    EXPECT_FALSE(GameMainLoop::is_mobile());
    EXPECT_EQ(GameMainLoop::version(), "4.5");
    EXPECT_EQ(GameMainLoop::readable_version(), "v.4.5 - Demo");
}

TEST(GameMainLoop, WorldWithoutALoopAnswersWithItsFlags) {
    bool demo_while_constructing = false;
    ServicesConfig config;
    // Replaces the whole start-up order, so Probe is the only step. Its null last member means
    // that it has nothing to do in the ready phase.
    config.startup_order = std::vector<ServiceStep>{
        {"Probe", [&](Services&) { demo_while_constructing = GameMainLoop::is_demo(); }, nullptr}};
    TestWorld world(flags_of(true, false, false), std::move(config));
    // Recorded while the world was still being constructed, so the flags have to be in place
    // before the first service is built.
    EXPECT_TRUE(demo_while_constructing);
    EXPECT_EQ(GameMainLoop::readable_version(), "v.1.2.3 - Demo");
}

TEST(GameMainLoop, StartsTheWorldAndRunsIt) {
    ServicesConfig config;
    // Swallows the console's output.
    config.console_output = [](std::string_view) {};
    GameMainLoop loop(flags_of(false, false, false), std::move(config));
    // The loop, not the services, registers the combat kinds.
    EnemyStatusManager::set_factory(Status::Type::ENEMY_BURNING, nullptr);
    test_support::TempDir data;
    // Comes before start, so that what the services read or write under the user data root stays
    // in the temporary folder.
    engine::user_files::set_user_data_root(data.path());
    loop.start();
    ASSERT_TRUE(loop.is_started());
    EXPECT_EQ(&loop.services(), Services::current());
    // The factory was cleared above because the table is class-wide and could still hold an entry
    // from earlier. Finding one now proves that start registered it.
    EXPECT_TRUE(EnemyStatusManager::has_factory(Status::Type::ENEMY_BURNING));
    EXPECT_EQ(loop.services().build().readable_version, "v.1.2.3 - Local");
    int steps = 0;
    // Each iterate returns the number of steps it ran. Frames of 1/60 s match the step length, so
    // 60 frames give 60 steps.
    for (int i = 0; i < 60; ++i) steps += loop.iterate(1.0 / 60);
    EXPECT_EQ(steps, 60);
    // 60 frames of 1/60 s add up to 1000 ms; the tolerance is there because 1/60 has no exact
    // binary form.
    EXPECT_NEAR(loop.services().timeout().get_game_ticks_msec(), 1000.0, 1e-6);
    engine::user_files::set_user_data_root({});
}

TEST(GameMainLoop, CrashEventFilter) {
    struct Case {
        std::vector<std::string> exception_texts;  // empty: no exception at all
        bool kept;
    };
    // Unwanted texts are matched anywhere in the message, so the one with a curl prefix and an
    // error code is dropped like the bare one. An event without exceptions has nothing to match
    // and is kept.
    const Case cases[] = {
        {{}, true},
        {{""}, true},
        {{"Null reference in tower.cpp"}, true},
        {{"Error calling Signal: 'frame_post_draw' handler"}, false},
        {{"curl: TLS handshake error (-5)"}, false},
        {{"TLS handshake error"}, false},
        // Only the first exception's text counts.
        {{"plain failure", "TLS handshake error"}, true},
        {{"Signal: 'frame_post_draw'", "plain"}, false},
    };
    for (const Case& c : cases) {
        CrashEvent e;
        e.message = "m";
        for (const auto& t : c.exception_texts) e.exceptions.push_back({"Error", t});
        // An empty result means the event is dropped, otherwise the event to send comes back.
        std::optional<CrashEvent> out = GameMainLoop::before_send(e);
        EXPECT_EQ(out.has_value(), c.kept) << (c.exception_texts.empty() ? "(none)" : c.exception_texts[0]);
        if (out) {
            EXPECT_EQ(out->message, "m");
            // An event that is kept passes through whole: the filter looks at the first exception
            // but removes none.
            EXPECT_EQ(out->exceptions.size(), c.exception_texts.size());
        }
    }
}

TEST(Services, StartUpRunsThreePhasesInOrder) {
    TestWorld world(flags_of(false, false, false));
    // Everything is constructed first, then comes entry, then the ready steps in the order of
    // construction. Services without a ready step, such as Console and Timeout, are missing from
    // the last part. The whole list is compared, so adding, removing or moving a service means
    // editing it here.
    const std::vector<std::string> expected = {
        "construct:Build", "construct:Console", "construct:Timeout", "construct:Steamworks", "construct:Audio",
        "construct:Settings", "construct:WindowManager", "construct:MusicPlayer", "construct:Tokens",
        "construct:Upgrades", "construct:UpgradeValues", "construct:Artifacts", "construct:Towers",
        "construct:LevelMaps", "construct:Levels", "construct:SaveSystem", "construct:SaveGame",
        "construct:PlayTime", "construct:Achievements", "construct:Leaderboard", "construct:LeaderboardService",
        "construct:PostHog", "construct:PostHogDebugLogger", "construct:AnalyticsService", "construct:Modal", "construct:Router", "entry",
        "ready:Build", "ready:Steamworks", "ready:Audio", "ready:Settings", "ready:WindowManager",
        "ready:MusicPlayer", "ready:Levels", "ready:SaveSystem", "ready:PlayTime", "ready:Achievements",
        "ready:Leaderboard", "ready:PostHog", "ready:PostHogDebugLogger", "ready:Router",
    };
    EXPECT_EQ(world.services->startup_log(), expected);
    // The progression and level services come up wired to each other.
    EXPECT_EQ(world.services->get<Upgrades>().get_current_level(UpgradeId::ARROW_TOWER_UNLOCK), 0);
    EXPECT_EQ(world.services->get<Levels>().get_level_count(false), 10);
    // The catalogue's start read the level maps: scenes and previews are loaded.
    const LevelConfig& first = world.services->get<Levels>().get_level_config(LevelType::LEVEL_1);
    EXPECT_TRUE(first.scene && first.tiles);
    // Gameplay's upgrade reads follow the running tree.
    world.services->get<Upgrades>().increase_level(UpgradeId::ARROW_TOWER_UNLOCK, true);
    // Read through the free function instead of the world, so it can return 1 only if it looks at
    // the same tree that was raised from 0 just above.
    EXPECT_EQ(upgrade_values().get_current_level(UpgradeId::ARROW_TOWER_UNLOCK), 1);
}

TEST(Services, OrderMeetsTheServiceConstraints) {
    TestWorld world;
    const auto& log = world.services->startup_log();
    auto pos = [&](const std::string& step) {
        auto it = std::find(log.begin(), log.end(), step);
        // A missing step is reported by name and pos goes on to return the log's size. ASSERT_NE
        // cannot be used here, because it returns without a value and the lambda has to return
        // one.
        EXPECT_NE(it, log.end()) << step;
        return it - log.begin();
    };
    struct Rule {
        const char* earlier;
        const char* later;
    };
    // Only pairs that depend on each other are listed, so unlike the full list above this still
    // holds when an unrelated service is added or moved.
    const Rule rules[] = {
        {"construct:Steamworks", "construct:Settings"}, {"ready:Build", "ready:Steamworks"},
        {"ready:Build", "ready:Settings"},              {"ready:Build", "ready:WindowManager"},
        {"ready:Steamworks", "ready:Settings"},         {"construct:MusicPlayer", "entry"},
        {"entry", "ready:Build"},
    };
    for (const Rule& r : rules) EXPECT_LT(pos(r.earlier), pos(r.later)) << r.earlier << " before " << r.later;
}

TEST(Services, CustomOrderSeesOnlyEarlierConstructions) {
    std::vector<std::string> seen;
    ServicesConfig config;
    // Probe looks at Build twice. During construction Build exists but has not copied its flags,
    // and by Probe's ready step Build's own has run, since ready steps follow the same order. A
    // constructor must therefore not read values that another service fills in when it becomes
    // ready.
    config.startup_order = std::vector<ServiceStep>{
        service_step<Build>("Build"),
        {"Probe", [&](Services& s) { seen.push_back(s.build().readable_version.empty() ? "unset" : "set"); },
         [&](Services& s) { seen.push_back(s.build().readable_version); }},
    };
    TestWorld world(flags_of(false, true, false, "2.0"), std::move(config));
    // Built before any ready step: Build's copies are not taken yet.
    EXPECT_EQ(seen, (std::vector<std::string>{"unset", "v.2.0 - Playtest"}));
    // find answers null for a service that is not in the order, so it suits callers that can do
    // without one.
    EXPECT_EQ(world.services->find<Console>(), nullptr);
}

namespace {
// A later service with its own constructor arguments and start-up work.
struct EditionProbe {
    explicit EditionProbe(bool demo) : demo(demo) {}
    // The test passes service_step only a name and a factory, so having this method is what gives
    // the service its ready step.
    void ready_step() { readied = true; }
    bool demo;
    bool readied = false;
};
}  // namespace

TEST(Services, FactoryStepsPlugInLaterServices) {
    ServicesConfig config;
    // Starts from the default order and appends to it, so the factory may use any of the usual
    // services.
    config.startup_order = Services::default_startup_order();
    config.startup_order->push_back(service_step<EditionProbe>(
        "EditionProbe", [](Services& s) { return std::make_unique<EditionProbe>(s.flags().demo_build); }));
    TestWorld world(flags_of(true, false, false), std::move(config));
    EditionProbe& probe = world.services->get<EditionProbe>();
    EXPECT_TRUE(probe.demo);
    EXPECT_TRUE(probe.readied);
    // Ready steps keep the order of construction, so the service added last is also the last to
    // become ready.
    EXPECT_EQ(world.services->startup_log().back(), "ready:EditionProbe");
}

TEST(Services, BuildCopiesTheFlags) {
    BuildFlags f = flags_of(false, false, true, "3.1");
    // The web flag shows up in is_web below but leaves the readable version alone.
    f.web = true;
    TestWorld world(f);
    const Build& b = world.services->build();
    EXPECT_FALSE(b.is_demo);
    EXPECT_FALSE(b.is_playtest);
    EXPECT_TRUE(b.is_build);
    EXPECT_TRUE(b.is_web);
    EXPECT_FALSE(b.is_mobile);
    EXPECT_TRUE(b.has_released);
    EXPECT_EQ(b.version, "3.1");
    EXPECT_EQ(b.readable_version, "v.3.1");
}

TEST(Services, CrashReporterStartsOnlyInReleaseBuilds) {
    {
        // The inner scope ends this world before the release one is built.
        TestWorld dev(flags_of(false, false, false));
        EXPECT_FALSE(dev.services->crash_reporter().is_started());
        // A reporter that was not started refuses the message, and nothing reaches the list of
        // reports.
        EXPECT_FALSE(dev.services->crash_reporter().capture_message("boom"));
        EXPECT_TRUE(dev.reports.empty());
    }
    TestWorld release(flags_of(true, false, true, "1.0"));
    CrashReporter& r = release.services->crash_reporter();
    ASSERT_TRUE(r.is_started());
    EXPECT_FALSE(r.options().debug);
    EXPECT_EQ(r.options().release, "Corehold@v.1.0 - Demo");
    EXPECT_EQ(r.options().environment, "demo");
    CrashEvent noise;
    noise.exceptions.push_back({"Error", "TLS handshake error"});
    // The same filter as in CrashEventFilter applies here: the event is dropped before sending and
    // the caller gets false. That is why a single report is expected below.
    EXPECT_FALSE(r.capture_event(noise));
    EXPECT_TRUE(r.capture_message("real trouble"));
    ASSERT_EQ(release.reports.size(), 1u);
    EXPECT_NE(release.reports[0].find("real trouble"), std::string::npos);
    EXPECT_NE(release.reports[0].find("Corehold@v.1.0 - Demo"), std::string::npos);
}

TEST(Services, ServicesGoWithTheirContext) {
    // Declared outside the inner scope because the services hold on to the tree by reference and
    // add nodes to it, so it has to outlive them.
    auto tree = std::make_unique<engine::SceneTree>();
    // The root may have children of its own, so the later check compares with this count instead
    // of zero.
    int before = tree->get_root()->get_child_count();
    {
        ServicesConfig config;
        config.console_output = [](std::string_view) {};
        Services s(*tree, BuildFlags{}, config);
        EXPECT_EQ(Services::current(), &s);
        EXPECT_NE(tree->get_root()->find_child("Timeout", false), nullptr);
    }
    // Leaving the scope clears the current context and takes the services' nodes out of the tree.
    EXPECT_EQ(Services::current(), nullptr);
    EXPECT_EQ(tree->get_root()->get_child_count(), before);
}

TEST(Services, UpgradesGrantAchievementsAndReadTheGlossaryFromTheStatuses) {
    FakeSteam* steam = nullptr;
    ServicesConfig config;
    // Called while the world starts up. The services own the fake, and steam merely remembers
    // where it is; the assertion after the world is built stops the test if the binding was never
    // asked for.
    config.steam_binding = [&steam]() -> std::unique_ptr<Steamworks::Api> {
        auto s = std::make_unique<FakeSteam>("english", "english");
        steam = s.get();
        return s;
    };
    TestWorld world(BuildFlags{}, std::move(config));
    ASSERT_NE(steam, nullptr);
    Upgrades& upgrades = world.services->get<Upgrades>();
    Achievements& achievements = world.services->get<Achievements>();
    using A = Achievements::AchievementsEnum;

    // The glossary paragraphs show the vulnerable bonus and the slow zone's slow as they are now.
    EXPECT_NE(upgrades.get_tooltip_description(UpgradeId::TARGETTING).find("25%"), std::string::npos);
    // The amount is class-wide, so it is saved and put back right after the text is made, before
    // the checks. 0.4 has to show up as 40%, which proves that the text is built from the current
    // value at the time of the call.
    const double slow = SlowZone::BASE_SLOW_AMOUNT;
    SlowZone::BASE_SLOW_AMOUNT = 0.4;
    const std::string pool_text = upgrades.get_tooltip_description(UpgradeId::SLOW_ZONE);
    SlowZone::BASE_SLOW_AMOUNT = slow;
    EXPECT_NE(pool_text.find("40%"), std::string::npos) << pool_text;
    EXPECT_EQ(pool_text.find("35%"), std::string::npos) << pool_text;

    // A respec with two lifetime STAR tokens grants RESPEC in Steam, once.
    world.services->get<Tokens>().gain_tokens(Tokens::Types::STAR, 2);
    // Buying a level is not enough for the achievement; it is the reset with a level bought that
    // counts.
    ASSERT_TRUE(upgrades.increase_level(UpgradeId::ARROW_TOWER_UNLOCK));
    EXPECT_FALSE(achievements.has_completed(A::RESPEC));
    upgrades.reset();
    EXPECT_TRUE(achievements.has_completed(A::RESPEC));
    // The level can be bought a second time, so the reset gave back what it cost.
    ASSERT_TRUE(upgrades.increase_level(UpgradeId::ARROW_TOWER_UNLOCK));
    upgrades.reset();
    EXPECT_EQ(steam->set_keys, std::vector<std::string>{"RESPEC"});
    // Two resets, but one key set and one store: an achievement already completed is not sent
    // again.
    EXPECT_EQ(steam->stores, 1);

    // The all-statuses check of the enemies reports to the same record.
    EXPECT_FALSE(StatusComponent::achievement_hooks.has_completed());
    // The hooks are class-wide functions that the services connect. Completing through them must
    // appear in the achievements record, and asking through them must read that same record.
    StatusComponent::achievement_hooks.complete();
    EXPECT_TRUE(achievements.has_completed(A::STATUS_EFFECT_COUNT));
    EXPECT_TRUE(StatusComponent::achievement_hooks.has_completed());
}

TEST(Achievements, NamesRoundTripAndUnknownNamesAreNone) {
    using A = Achievements::AchievementsEnum;
    // from_name has to undo name_of. Names are text, so one that matches nothing gives a result
    // that tests as false.
    for (A a : {A::RESPEC, A::STATUS_EFFECT_COUNT}) EXPECT_EQ(Achievements::from_name(Achievements::name_of(a)), a);
    EXPECT_FALSE(Achievements::from_name("NO_SUCH_ACHIEVEMENT"));
}
