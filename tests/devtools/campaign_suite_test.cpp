// The checked campaign: the suite of content/scenarios played headless with
// the seeds its scenarios carry. Each scenario ends as it asserts; the same
// levels without a single action are lost; a second run prints the same
// report byte for byte.

#include <gtest/gtest.h>

#include "entities/combat_kinds.h"
#include "entities/tower/tower_kinds.h"
#include "entities/tower/towers.h"
#include "foundation_services/test_world.h"
#include "gameplay/level/headless_level_run.h"
#include "gameplay/scenario_loader/scenario_suite.h"
#include "gameplay/scenario_loader/scenario_suite_runner.h"

namespace {

const std::string FOLDER = std::string(COREHOLD_CONTENT_DIR) + "/scenarios";

bool play(const ScenarioRecord& record) {
    register_combat_kinds();
    TestWorld world;
    // As the game's start-up does: the tower catalogue knows its kinds.
    register_tower_kinds(world.services->get<Towers>());
    HeadlessLevelRun::Options options;
    options.level = record.level_type().value_or(LevelType::LEVEL_1);
    options.mode = record.mode;
    options.scenario = record;
    options.seed = record.seed.value_or(1);
    const HeadlessLevelRun::Result result = HeadlessLevelRun::run(*world.tree, options);
    EXPECT_TRUE(result.finished) << record.name << ": " << result.line();
    return result.won;
}

std::vector<std::string> run_suite(const ScenarioSuite& suite, int* passed = nullptr) {
    // Each scenario plays in a world of its own, so the runner stands outside any tree.
    auto runner = std::make_unique<ScenarioSuiteRunner>();
    std::vector<std::string> lines;
    runner->print = [&](const std::string& l) { lines.push_back(l); };
    runner->run_suite_with(suite, play);
    if (passed) *passed = runner->passed_count();
    return lines;
}

} // namespace

TEST(CampaignSuite, EveryScenarioEndsAsItAssertsAndTheReportRepeats) {
    std::optional<ScenarioSuite> suite = ScenarioSuite::load_file(FOLDER + "/campaign.suite", FOLDER);
    ASSERT_TRUE(suite);
    ASSERT_FALSE(suite->loaded_scenarios.empty());
    int passed = 0;
    const std::vector<std::string> first = run_suite(*suite, &passed);
    for (const std::string& line : first) std::printf("%s\n", line.c_str());
    EXPECT_EQ(passed, int(suite->loaded_scenarios.size()));
    const std::string total = std::to_string(suite->loaded_scenarios.size());
    EXPECT_EQ(first.back(), total + " / " + total + " scenarios passed");
    EXPECT_EQ(run_suite(*suite), first);
}

TEST(CampaignSuite, EveryNormalLevelOfTheSuiteIsLostWhenNothingIsPlaced) {
    std::optional<ScenarioSuite> suite = ScenarioSuite::load_file(FOLDER + "/campaign.suite", FOLDER);
    ASSERT_TRUE(suite);
    for (ScenarioRecord record : suite->loaded_scenarios) {
        if (record.mode != Mode::NORMAL || record.assertion != ScenarioRecord::Assertion::SUCCESS) continue;
        record.actions.clear();
        EXPECT_FALSE(play(record)) << record.name << " is won without a tower";
    }
}
