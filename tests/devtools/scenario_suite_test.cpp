// Suites and their report, and the scenario codec's messages.

#include <gtest/gtest.h>

#include "engine/io/user_files.h"
#include "foundation_services/test_world.h"
#include "gameplay/level/level.h"
#include "gameplay/scenario_loader/scenario_loader.h"
#include "gameplay/scenario_loader/scenario_suite.h"
#include "gameplay/scenario_loader/scenario_suite_runner.h"

namespace {

// Runs a suite without playing a level: the callback answers for the scenarios in turn, the first
// with outcomes[0], the second with outcomes[1]. There must be at least one outcome per scenario,
// as the index is not checked. The printed lines are copied out before the world and its runner
// go.
std::vector<std::string> run(ScenarioSuite suite, const std::vector<bool>& outcomes) {
    TestWorld world;
    auto* runner = world.tree->get_root()->make_child<ScenarioSuiteRunner>();
    std::vector<std::string> lines;
    runner->print = [&](const std::string& l) { lines.push_back(l); };
    size_t i = 0;
    // The callback holds references to locals of this function, which works because the suite is
    // over when the call returns. The state check below confirms that.
    runner->run_suite_with(std::move(suite), [&](const ScenarioRecord&) { return outcomes[i++]; });
    EXPECT_EQ(runner->state, ScenarioSuiteRunner::State::FINISHED);
    return lines;
}

// The record has no actions, which is enough because the outcome is given by the test and not
// played.
ScenarioRecord record(const char* name, const char* level, ScenarioRecord::Assertion assertion) {
    ScenarioRecord r;
    r.level = level;
    r.name = name;
    r.assertion = assertion;
    return r;
}

} // namespace

TEST(ScenarioSuite, TheReportListsEachScenarioThenTheCountAndRepeatsByteForByte) {
    using A = ScenarioRecord::Assertion;
    ScenarioSuite suite;
    suite.name = "three";
    // The three rows are a wanted win that was won, a wanted loss that was lost and a wanted win
    // that was lost. The assertion is met in the first two, hence 2 / 3 at the end.
    suite.loaded_scenarios = {record("won.json", "LEVEL_1", A::SUCCESS), record("lost.json", "LEVEL_3", A::FAIL),
                              record("wrong.json", "LEVEL_2", A::SUCCESS)};
    const std::vector<std::string> lines = run(suite, {true, false, false});
    // The box and the colour show whether the assertion was met, not whether the level was won:
    // lost.json is ticked although it was lost.
    const std::string ok = "[color=6edb46][x] ", bad = "[color=db465d][ ] ";
    const std::vector<std::string> items = {
        ok + "won.json: did win: true, assertion: SUCCESS, assertion met: true[/color]",
        ok + "lost.json: did win: false, assertion: FAIL, assertion met: true[/color]",
        bad + "wrong.json: did win: false, assertion: SUCCESS, assertion met: false[/color]",
    };
    // Each item is printed twice, first under its level number while the suite runs and again in
    // the closing summary.
    const std::vector<std::string> expected = {
        "Running suite: three", "Scenario level: 1", items[0], "Scenario level: 3", items[1], "Scenario level: 2", items[2],
        "--------------------------------", "Suite: three finished", items[0], items[1], items[2], "2 / 3 scenarios passed",
    };
    EXPECT_EQ(lines, expected);
    // The second run uses a new world, so nothing that differs between runs, such as a time or a
    // leftover counter, may enter the report.
    EXPECT_EQ(run(suite, {true, false, false}), lines);
}

TEST(ScenarioSuite, ASuiteFileLoadsItsScenariosOrNotAtAll) {
    TestWorld world;
    engine::user_files::write_file("debug_scenarios/a.json", R"({"level":"LEVEL_1","assertion":"FAIL"})");
    engine::user_files::write_file("debug_scenarios/bad.json", R"({"level":"LEVEL_1","mode":"SIDEWAYS"})");
    const auto folder = *engine::user_files::resolve("debug_scenarios");
    // The same file is listed twice on purpose: duplicates are kept as two scenarios and not
    // merged.
    std::optional<ScenarioSuite> suite = ScenarioSuite::from_json(R"({"name":"s","scenarios":["a.json","a.json"]})", folder);
    ASSERT_TRUE(suite);
    ASSERT_EQ(suite->loaded_scenarios.size(), 2u);
    EXPECT_EQ(suite->loaded_scenarios[0].assertion, ScenarioRecord::Assertion::FAIL);
    // Each row breaks one thing: a listed scenario with an unknown mode, a path that leaves the
    // folder even though it leads back to a valid file, a missing file, no suite name, an entry
    // that is not a string, and a top level that is not an object. One bad entry refuses the whole
    // suite, including the good a.json before it.
    const char* refused[] = {
        R"({"name":"s","scenarios":["a.json","bad.json"]})",
        R"({"name":"s","scenarios":["../debug_scenarios/a.json"]})",
        R"({"name":"s","scenarios":["missing.json"]})",
        R"({"scenarios":[]})",
        R"({"name":"s","scenarios":[3]})",
        R"([1,2])",
    };
    for (const char* text : refused) EXPECT_FALSE(ScenarioSuite::from_json(text, folder)) << text;
    engine::user_files::write_file("debug_scenarios/suites/one.suite", R"({"name":"one","scenarios":["a.json"]})");
    // The suite file lies in the suites subfolder, but the scenarios it lists are looked up one
    // level higher, in debug_scenarios, where a.json was written above.
    ASSERT_TRUE(ScenarioSuite::load_scenario_suite_from_string("one.suite"));
    // This path would end at the very same file; it is refused for its form.
    EXPECT_FALSE(ScenarioSuite::load_scenario_suite_from_string("../suites/one.suite"));
}

TEST(ScenarioCodec, AnUnknownValueFailsTheRecordWithAMessageNamingIt) {
    TestWorld world;
    struct Case {
        const char* text;
        const char* named;
    };
    // Apart from the one value named in the second column, each text uses known values, so the
    // message has to come from that value. A mode given as the number 12 must be named as well.
    const Case cases[] = {
        {R"({"level":"LEVEL_77"})", "LEVEL_77"},
        {R"({"level":"LEVEL_1","mode":"SIDEWAYS"})", "SIDEWAYS"},
        {R"({"level":"LEVEL_1","mode":12})", "12"},
        {R"({"level":"LEVEL_1","actions":[{"type":"TELEPORT","coords":[0,0]}]})", "TELEPORT"},
        {R"({"level":"LEVEL_1","actions":[{"type":"BUILD_TOWER","coords":[0,0],"tower_type":"CANNON"}]})", "CANNON"},
        {R"({"level":"LEVEL_1","actions":[{"type":"ENCHANT_TOWER","coords":[0,0],"enchant":"WATER"}]})", "WATER"},
    };
    for (const Case& c : cases) {
        // Emptied for each case, so a message from an earlier row cannot satisfy the searches
        // below.
        world.lines.clear();
        EXPECT_FALSE(ScenarioLoader::load_scenario_from_json(c.text, "case.json")) << c.text;
        std::string all;
        for (const std::string& l : world.lines) all += l + "\n";
        EXPECT_NE(all.find(c.named), std::string::npos) << c.text << " logged: " << all;
        EXPECT_NE(all.find("case.json"), std::string::npos) << all;
    }
}

TEST(ScenarioCodec, AWrittenRunRecordsTheOutcomeItSaw) {
    TestWorld world;
    PlayerAction build{LevelInterface::ActionType::BUILD_TOWER, {2, 1}, TowerType::ARROW, std::nullopt};
    // The action list is static and shared by the whole program. The save and export calls below
    // take no actions as arguments and rely on this list.
    Level::action_list = {build};
    // The file name is built from level and mode, so the HARD save does not overwrite the NORMAL
    // one. The last argument, whether the run was won, becomes the SUCCESS or FAIL assertion of
    // the record.
    ASSERT_TRUE(ScenarioLoader::save_last_scenario_to_disk("LEVEL_1", Mode::NORMAL, true));
    ASSERT_TRUE(ScenarioLoader::save_last_scenario_to_disk("LEVEL_1", Mode::HARD, false));
    std::optional<ScenarioRecord> won = ScenarioLoader::load_scenario("last_scenario_LEVEL_1_NORMAL.json");
    std::optional<ScenarioRecord> lost = ScenarioLoader::load_scenario("last_scenario_LEVEL_1_HARD.json");
    ASSERT_TRUE(won && lost);
    EXPECT_EQ(won->assertion, ScenarioRecord::Assertion::SUCCESS);
    EXPECT_EQ(lost->assertion, ScenarioRecord::Assertion::FAIL);
    EXPECT_EQ(lost->mode, Mode::HARD);

    std::optional<ScenarioRecord> exported = ScenarioLoader::export_scenario_build("mine.json");
    ASSERT_TRUE(exported);
    EXPECT_EQ(ScenarioLoader::load_scenario("mine.json")->name, "mine.json");
    // With no actions there is nothing to replay, so the save returns false and writes no file.
    // Clearing also keeps the static list from leaking into later tests.
    Level::action_list.clear();
    EXPECT_FALSE(ScenarioLoader::save_last_scenario_to_disk("LEVEL_2", Mode::NORMAL, true));
    EXPECT_FALSE(engine::user_files::exists("debug_scenarios/last_scenario_LEVEL_2_NORMAL.json"));
}
