// A real level of the catalogue played headless, and the scenario files the
// run reads.

#include <gtest/gtest.h>

#include "entities/combat_kinds.h"
#include "entities/tower/tower_kinds.h"
#include "entities/tower/towers.h"
#include "foundation_services/test_world.h"
#include "gameplay/level/headless_level_run.h"
#include "gameplay/level/level.h"
#include "gameplay/scenario_loader/scenario_loader.h"

namespace {

// Plays one level in a world of its own, so two calls share only static state and can be compared
// with each other. The result is returned by value and stays usable after the world is gone. An
// empty scenario means that no actions are played.
HeadlessLevelRun::Result play(LevelType level, std::uint64_t seed, std::optional<ScenarioRecord> scenario = {}) {
    register_combat_kinds();
    TestWorld world;
    // As the game's start-up does: the tower catalogue knows its kinds.
    register_tower_kinds(world.services->get<Towers>());
    HeadlessLevelRun::Options options;
    options.level = level;
    options.seed = seed;
    options.scenario = std::move(scenario);
    return HeadlessLevelRun::run(*world.tree, options);
}

} // namespace

// The same level and seed must give the same run. The two results are compared through line(),
// which sums up the outcome, the waves and the core in one text.
TEST(HeadlessRun, ARealLevelRunsToItsEndTwiceWithTheSameLine) {
    const HeadlessLevelRun::Result first = play(LevelType::LEVEL_1, 7);
    const HeadlessLevelRun::Result second = play(LevelType::LEVEL_1, 7);
    EXPECT_TRUE(first.finished);
    EXPECT_FALSE(first.won);  // no towers: the grunts walk into the core
    EXPECT_EQ(first.core_health, 0.0);
    EXPECT_EQ(first.waves_total, 5);
    EXPECT_GT(first.end_tick, 0u);
    EXPECT_EQ(first.line(), second.line());
    EXPECT_TRUE(first.line().starts_with("lost waves=")) << first.line();
}

TEST(HeadlessRun, AStepCapStopsARunThatCannotEndAndSaysSo) {
    register_combat_kinds();
    TestWorld world;
    HeadlessLevelRun::Options options;
    options.level = LevelType::LEVEL_1;
    // Far too few steps for the level to end, so the run must stop at exactly 60 and report
    // finished as false. No tower kinds are registered here because nothing is built.
    options.max_ticks = 60;
    const HeadlessLevelRun::Result result = HeadlessLevelRun::run(*world.tree, options);
    EXPECT_FALSE(result.finished);
    EXPECT_EQ(result.ticks, 60);
    EXPECT_TRUE(result.line().starts_with("unfinished (step cap reached)")) << result.line();
}

TEST(HeadlessRun, AnActionThatCannotBeDoneWaitsAndTheWavesGoOn) {
    ScenarioRecord record;
    record.level = "LEVEL_1";
    PlayerAction build;
    build.type = LevelInterface::ActionType::BUILD_TOWER;
    build.coords = {2, 1};
    build.tower_type = TowerType::ARROW;
    record.actions = {build};
    const HeadlessLevelRun::Result with_action = play(LevelType::LEVEL_1, 7, record);
    // The test does not ask whether the tower was ever built, only that a pending action does not
    // hold up the waves and that a replay gives the same line.
    EXPECT_TRUE(with_action.finished);
    EXPECT_EQ(with_action.line(), play(LevelType::LEVEL_1, 7, record).line());
}

TEST(HeadlessRun, Level1IsWonWithTheFixedArrowTowerScenario) {
    const std::string file = std::string(COREHOLD_CONTENT_DIR) + "/scenarios/level_1_arrow_towers.json";
    std::optional<ScenarioRecord> record = ScenarioLoader::load_scenario_file(file);
    ASSERT_TRUE(record) << file;
    EXPECT_EQ(record->assertion, ScenarioRecord::Assertion::SUCCESS);
    // The file's seed equals the one handed to play() below, so it makes no difference to this
    // test which of the two the run uses.
    EXPECT_EQ(record->seed, std::optional<std::uint64_t>(7));
    const HeadlessLevelRun::Result won = play(LevelType::LEVEL_1, 7, record);
    EXPECT_TRUE(won.finished);
    EXPECT_TRUE(won.won) << won.line();
    EXPECT_EQ(won.waves_completed, 5);
    EXPECT_EQ(won.core_health, 4.0);  // three of the level and one of the build, none lost
    EXPECT_TRUE(won.line().starts_with("won waves=5/5 core=4 ")) << won.line();
    // Every recorded action was performed, then the gems went into upgrades.
    std::vector<LevelInterface::ActionType> kinds;
    // The list is static and shared by all runs, so it is read here, before the replay at the end
    // of the test can change it.
    for (const PlayerAction& a : Level::action_list) kinds.push_back(a.type);
    // Guards the four indexed checks below. The number of later upgrades is left open, so more
    // entries are fine.
    ASSERT_GE(kinds.size(), 4u);
    EXPECT_EQ(kinds[0], LevelInterface::ActionType::BUILD_TOWER);
    EXPECT_EQ(kinds[1], LevelInterface::ActionType::UPGRADE_TOWER);
    EXPECT_EQ(kinds[2], LevelInterface::ActionType::BUILD_TOWER);
    EXPECT_EQ(kinds[3], LevelInterface::ActionType::UPGRADE_TOWER);
    EXPECT_EQ(play(LevelType::LEVEL_1, 7, record).line(), won.line());
}

TEST(ScenarioFiles, ReadBackWithEnumValuesOrRefused) {
    // For a text that must be refused, mode and assertion are fillers: the loop compares them only
    // when a record came back.
    struct Case {
        const char* text;
        bool loads;
        Mode mode;
        ScenarioRecord::Assertion assertion;
    };
    using A = ScenarioRecord::Assertion;
    // A mode may be given by name or by number, 1 being HARD, and is NORMAL when absent; an
    // unknown name or a number out of range refuses the record. The assertion is treated
    // differently: absent it is SUCCESS, but a text that does not match exactly, such as the
    // lower-case "success", reads as FAIL and the record still loads. In the other rows one bad
    // part is enough to refuse everything: an unknown level, tower or action, a single coordinate,
    // a negative seed or wave, a wave given as text, or JSON that breaks off.
    const Case cases[] = {
        {R"({"level":"LEVEL_3","mode":"HARD"})", true, Mode::HARD, A::SUCCESS},
        {R"({"level":"LEVEL_3","mode":1,"assertion":"success"})", true, Mode::HARD, A::FAIL},
        {R"({"level":"LEVEL_3","assertion":"SUCCESS"})", true, Mode::NORMAL, A::SUCCESS},
        {R"({"level":"LEVEL_3","mode":"SOMETIMES"})", false, Mode::NORMAL, A::SUCCESS},
        {R"({"level":"LEVEL_3","mode":9})", false, Mode::NORMAL, A::SUCCESS},
        {R"({"level":"LEVEL_99"})", false, Mode::NORMAL, A::SUCCESS},
        {R"({"level":"LEVEL_3","actions":[{"type":"BUILD_TOWER","coords":[1,2],"tower_type":"CANNON"}]})", false,
         Mode::NORMAL, A::SUCCESS},
        {R"({"level":"LEVEL_3","actions":[{"type":"FLY","coords":[1,2]}]})", false, Mode::NORMAL, A::SUCCESS},
        {R"({"level":"LEVEL_3","actions":[{"type":"UPGRADE_TOWER","coords":[1]}]})", false, Mode::NORMAL, A::SUCCESS},
        {R"({"level":"LEVEL_3","seed":-4})", false, Mode::NORMAL, A::SUCCESS},
        {R"({"level":"LEVEL_3","wave_reached":-1})", false, Mode::NORMAL, A::SUCCESS},
        {R"({"level":"LEVEL_3","wave_reached":"ten"})", false, Mode::NORMAL, A::SUCCESS},
        {R"({"level":"LEVEL_3",)", false, Mode::NORMAL, A::SUCCESS},
    };
    for (const Case& c : cases) {
        std::optional<ScenarioRecord> r = ScenarioLoader::load_scenario_from_json(c.text, "test");
        EXPECT_EQ(r.has_value(), c.loads) << c.text;
        // A refused text has nothing more to compare; the expectation above has already judged the
        // refusal.
        if (!r) continue;
        EXPECT_EQ(r->mode, c.mode) << c.text;
        EXPECT_EQ(r->assertion, c.assertion) << c.text;
        // None of the texts gives a name, so it has to come from the level.
        EXPECT_EQ(r->name, "LEVEL_3");
    }
}

TEST(ScenarioFiles, WriteAndReadBackTheSameRecord) {
    ScenarioRecord r;
    r.level = "LEVEL_2";
    r.mode = Mode::TOKEN_LIMIT;
    r.seed = 42;
    r.wave_reached = 12;
    r.upgrades.set("CORE_HEALTH", 2);
    // The three actions cover the optional fields: a tower type alone, an enchant alone, and
    // neither. An empty field must come back empty and not as some first enum value. The -1 shows
    // that negative coordinates survive too.
    PlayerAction build{LevelInterface::ActionType::BUILD_TOWER, {3, -1}, TowerType::FIRE, std::nullopt};
    PlayerAction enchant{LevelInterface::ActionType::ENCHANT_TOWER, {3, -1}, std::nullopt, Enchants::Type::ICE};
    PlayerAction demolish{LevelInterface::ActionType::DEMOLISH_TOWER, {3, -1}, std::nullopt, std::nullopt};
    r.actions = {build, enchant, demolish};
    r.name = "LEVEL_2";
    std::optional<ScenarioRecord> back = ScenarioLoader::load_scenario_from_json(ScenarioLoader::to_json(r));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->mode, Mode::TOKEN_LIMIT);
    EXPECT_EQ(back->seed, std::optional<std::uint64_t>(42));
    EXPECT_EQ(back->wave_reached, std::optional<int>(12));
    // Fatal on purpose, as the loop below indexes three entries.
    ASSERT_EQ(back->actions.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(back->actions[i].type, r.actions[i].type);
        EXPECT_EQ(back->actions[i].coords, r.actions[i].coords);
        EXPECT_EQ(back->actions[i].tower_type, r.actions[i].tower_type);
        EXPECT_EQ(back->actions[i].enchant, r.actions[i].enchant);
    }
    EXPECT_EQ(back->upgrades.get("CORE_HEALTH"), std::optional<int>(2));
    // The name is built from level and mode alone, so two scenarios of the same level and mode get
    // the same file name.
    EXPECT_EQ(ScenarioLoader::get_scenario_filename("LEVEL_3", Mode::HARD), "last_scenario_LEVEL_3_HARD.json");
}
