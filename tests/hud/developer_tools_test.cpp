// The level's developer tools: the cheat keys and the wave skip work in
// development builds and do nothing at all in release builds.

#include <gtest/gtest.h>

#include "engine/input/input_event.h"
#include "engine/input/input_map.h"
#include "gameplay/level/spawn_manager.h"
#include "engine/io/user_files.h"
#include "gameplay/scenario_loader/scenario_loader.h"
#include "support/level_fixture.h"
#include "support/temp_dir.h"
#include "ui/hud/level_hud.h"
#include "utilities/input_actions.h"

namespace {

using test_support::LevelFixture;
using T = Enemies::Types;

// Builds a press, not a release: the `true` is the pressed state.
engine::InputEvent key(engine::Key k, bool ctrl = false) {
    engine::InputEvent e = engine::InputEvent::key_event(k, true);
    e.ctrl = ctrl;
    return e;
}

// Everything except `release` keeps its default, and default flags are what the tests below use as
// a development build.
BuildFlags release_build() {
    BuildFlags f;
    f.release = true;
    return f;
}

// Key events reach the cheats through the global input map, so the default actions are registered
// before each test runs.
struct Cheats : ::testing::Test {
    void SetUp() override { InputActions::register_defaults(engine::InputMap::global()); }
};

TEST_F(Cheats, AreInertInAReleaseBuild) {
    LevelFixture f(LevelFixture::row_with_waves({LevelFixture::wave_of(T::GRUNT, 2), LevelFixture::wave_of(T::GRUNT, 2)}),
                   test_support::FIVE_CELL_ROUTE, release_build());
    Level& level = f.start();
    f.ticks(1);
    ASSERT_FALSE(Level::developer_tools_enabled());
    const std::int64_t gems = level.get_current_gems();
    // The development test below shows that F1 gives gems and that F4 and F5 change the speed, so
    // gems and time scale are what could give a working cheat away.
    for (engine::Key k : {engine::Key::F1, engine::Key::F4, engine::Key::F5}) f.tree->push_input(key(k));
    f.tree->push_input(key(engine::Key::F1, true));
    f.ticks(1);
    EXPECT_EQ(level.get_current_gems(), gems);
    EXPECT_EQ(f.tree->get_time_scale(), 1.0);
    level.skip_wave();
    // -1 means that no wave has started. In a development build the same call moves on to wave 0
    // and counts it as completed.
    EXPECT_EQ(level.current_wave, -1);
    EXPECT_EQ(level.get_spawn_manager()->waves_completed, 0);
}

TEST_F(Cheats, GiveGemsAndSetTheSpeedInADevelopmentBuild) {
    LevelFixture f(LevelFixture::row_with_waves({LevelFixture::wave_of(T::GRUNT, 2)}));
    Level& level = f.start();
    f.ticks(1);
    ASSERT_TRUE(Level::developer_tools_enabled());
    const std::int64_t gems = level.get_current_gems();
    f.tree->push_input(key(engine::Key::F1));
    f.ticks(3);
    // Three ticks pass after one press, so an amount of exactly CHEAT_GEMS also shows that it is
    // paid once and not per tick.
    EXPECT_EQ(level.get_current_gems(), gems + Level::CHEAT_GEMS);
    struct Case {
        engine::Key key;
        double scale;
    };
    // The keys set a speed and do not multiply it: F5 after F4 gives 10 and not 50. The scale is
    // read right after the push, without a tick between.
    for (const Case& c : {Case{engine::Key::F4, 5.0}, {engine::Key::F5, 10.0}, {engine::Key::F3, 1.0}}) {
        f.tree->push_input(key(c.key));
        EXPECT_EQ(f.tree->get_time_scale(), c.scale);
    }
    // The loop ended at normal speed, so it is raised again to leave destroy something to restore.
    f.tree->push_input(key(engine::Key::F5));
    level.destroy();
    EXPECT_EQ(f.tree->get_time_scale(), 1.0) << "leaving the level restores the speed";
}

TEST_F(Cheats, SkippingTheRunningLastWaveWinsWithItsEnemiesCounted) {
    LevelFixture f(LevelFixture::row_with_waves({LevelFixture::wave_of(T::GRUNT, 4, 0.5)}));
    Level& level = f.start();
    level._on_start_wave_button_pressed();
    // At a spacing of 0.5, the wave is caught halfway after 0.6 s. The two assertions below make
    // sure that some grunts are on the field and others still in the queue, or the total of 4
    // would prove little.
    f.seconds(0.6);
    ASSERT_FALSE(level.get_active_enemies().empty());
    ASSERT_FALSE(level.get_spawn_manager()->spawn_queue.empty());
    const std::int64_t gems = level.get_current_gems();
    level.skip_wave();
    EXPECT_GT(level.get_current_gems(), gems) << "the wave's gems are paid at once";
    // The level has a single wave, so skipping it is skipping the last one and ends the game as a
    // win.
    EXPECT_TRUE(level.is_game_over());
    EXPECT_TRUE(level.did_win);
    // Stays 0 if the list has no entry for the grunts, which then fails the comparison below.
    std::int64_t grunts = 0;
    for (const auto& [kind, n] : level.defeated_enemies)
        if (kind == T::GRUNT) grunts = n;
    EXPECT_EQ(grunts, 4) << "field and queue both count for the rewards";
}

TEST_F(Cheats, ASkippedWaveCountsAsCompletedOnce) {
    // The second wave keeps the level from being won by the skip.
    LevelFixture f(LevelFixture::row_with_waves({LevelFixture::wave_of(T::GRUNT, 3, 0.5), LevelFixture::wave_of(T::GRUNT, 1)}));
    Level& level = f.start();
    level._on_start_wave_button_pressed();
    f.seconds(0.6);
    level.skip_wave();
    // Gives the skipped enemies time to leave the tree, so a late second count of the same wave
    // would show up.
    f.seconds(1.0);
    EXPECT_EQ(level.get_spawn_manager()->waves_completed, 1) << "the freed enemies do not complete it again";
    EXPECT_FALSE(level.is_game_over());
    EXPECT_TRUE(level.get_active_enemies().empty());
}

TEST_F(Cheats, SkippingWithNoWaveRunningPassesOverTheNextWave) {
    LevelFixture f(LevelFixture::row_with_waves({LevelFixture::wave_of(T::GRUNT, 3), LevelFixture::wave_of(T::GRUNT, 1)}));
    Level& level = f.start();
    const std::int64_t gems = level.get_current_gems();
    level.skip_wave();
    EXPECT_EQ(level.current_wave, 0);
    EXPECT_EQ(level.get_spawn_manager()->waves_completed, 1);
    // A lower bound, three grunts times their drop, because interest may come on top.
    EXPECT_GE(level.get_current_gems() - gems, 3 * Enemies::get_gem_drops(T::GRUNT)) << "its gems (and interest) are paid";
    EXPECT_TRUE(level.defeated_enemies.empty()) << "passed over: nothing counts for the rewards";
    EXPECT_TRUE(level.get_active_enemies().empty());
    // `current_wave` counts from 0 but the button counts from 1: with wave 0 passed over, the next
    // one on offer is number 2.
    EXPECT_EQ(level.start_wave_button.next_wave_number, 2);
}

TEST_F(Cheats, NoReplayButtonInAReleaseBuild) {
    // The source is shared by the whole process, so it is copied here and put back at the end. The
    // replacement also captures the local `asked` by reference and must not outlive this test, and
    // the next test relies on the default source.
    LevelHud::LastPlayedScenario kept = LevelHud::last_played_scenario();
    int asked = 0;
    LevelHud::last_played_scenario() = [&asked](LevelType level, Mode) -> std::optional<ScenarioRecord> {
        ++asked;
        ScenarioRecord r;
        r.level = std::string(level_type_name(level));
        return r;
    };
    for (bool release : {true, false}) {
        LevelFixture f(LevelFixture::row_with_waves({LevelFixture::wave_of(T::GRUNT, 1)}), test_support::FIVE_CELL_ROUTE,
                       release ? release_build() : BuildFlags{});
        engine::Handle<LevelHud> hud;
        // Stored here and run by the fixture during start, so `hud` stays empty until then.
        f.prepare = [&hud](Level& level) {
            hud = engine::Handle<LevelHud>(static_cast<LevelHud*>(level.add_child(std::make_unique<LevelHud>())));
        };
        f.start();
        ASSERT_TRUE(hud);
        EXPECT_EQ(hud->get_replay_button() != nullptr, !release) << (release ? "release" : "development");
    }
    // The loop ran twice, so a count of 1 means the release level did not even ask for a scenario.
    EXPECT_EQ(asked, 1);
    LevelHud::last_played_scenario() = kept;
}

TEST_F(Cheats, TheReplayButtonFindsTheLastWrittenPlayThroughOfItsLevelAndMode) {
    test_support::TempDir data;
    // An empty folder stands in for the user's own data, so runs saved on this machine cannot be
    // found by the lookup.
    engine::user_files::set_user_data_root(data.path());
    const LevelHud::LastPlayedScenario& source = LevelHud::last_played_scenario();
    EXPECT_FALSE(source(LevelType::LEVEL_2, Mode::NORMAL)) << "nothing written yet: no button, no warning";

    ScenarioRecord written;
    written.level = "LEVEL_2";
    written.mode = Mode::NORMAL;
    PlayerAction build;
    build.coords = {3, 5};
    build.tower_type = TowerType::ARROW;
    written.actions.push_back(build);
    // The path and file name come from the loader itself, so the test follows along if the naming
    // changes. The name is built from level and mode, which is why the lookup for HARD below finds
    // nothing.
    ASSERT_TRUE(engine::user_files::write_file(
        ScenarioLoader::path() + "/" + ScenarioLoader::get_scenario_filename("LEVEL_2", Mode::NORMAL),
        ScenarioLoader::to_json(written)));
    std::optional<ScenarioRecord> found = source(LevelType::LEVEL_2, Mode::NORMAL);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->level, "LEVEL_2");
    EXPECT_EQ(found->actions.size(), 1u);
    EXPECT_FALSE(source(LevelType::LEVEL_2, Mode::HARD)) << "another mode's run is not this one";
    // The root is global and `data` is about to go out of scope, so later tests must not inherit
    // its path.
    engine::user_files::set_user_data_root({});
}

} // namespace
