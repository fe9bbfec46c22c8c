// The checked campaign: the suite of content/scenarios played headless with
// the seeds its scenarios carry. Each scenario ends as it asserts, and an
// endless one completes at least the waves it names; the same levels without
// a single action are lost (endless ones fall short of those waves); a build
// for a mode with token limits keeps within them; a second run prints the
// same report byte for byte (the suite is played in slices, side by side).

#include <gtest/gtest.h>

#include "entities/combat_kinds.h"
#include "entities/tower/tower_kinds.h"
#include "entities/tower/towers.h"
#include "foundation_services/test_world.h"
#include "gameplay/level/headless_level_run.h"
#include "gameplay/scenario_loader/scenario_loader.h"
#include "gameplay/scenario_loader/scenario_suite.h"
#include "gameplay/scenario_loader/scenario_suite_runner.h"
#include "levels/levels.h"
#include "utilities/token_amounts.h"
#include "utilities/tokens.h"
#include "utilities/upgrades.h"

namespace {

const std::string FOLDER = std::string(COREHOLD_CONTENT_DIR) + "/scenarios";

// A world as the game's start-up makes it: the tower catalogue knows its kinds.
std::unique_ptr<TestWorld> game_world() {
    register_combat_kinds();
    auto world = std::make_unique<TestWorld>();
    register_tower_kinds(world->services->get<Towers>());
    return world;
}

HeadlessLevelRun::Result replay(TestWorld& world, const ScenarioRecord& record) {
    HeadlessLevelRun::Options options;
    options.level = record.level_type().value_or(LevelType::LEVEL_1);
    options.mode = record.mode;
    options.scenario = record;
    options.seed = record.seed.value_or(1);
    return HeadlessLevelRun::run(*world.tree, options);
}

HeadlessLevelRun::Result play_run(const ScenarioRecord& record) {
    const HeadlessLevelRun::Result result = replay(*game_world(), record);
    EXPECT_TRUE(result.finished) << record.name << ": " << result.line();
    return result;
}

bool play(const ScenarioRecord& record) {
    const HeadlessLevelRun::Result result = play_run(record);
    if (record.wave_reached)
        EXPECT_GE(result.waves_completed, *record.wave_reached) << record.name << ": " << result.line();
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

// The suite is played in slices (every SLICES-th scenario), each a test of its
// own, so that the test runner can play them side by side; each slice is a
// suite of its own, played twice, whose report must repeat byte for byte.
constexpr int SLICES = 6;

class CampaignSuiteSlice : public ::testing::TestWithParam<int> {};

TEST_P(CampaignSuiteSlice, EveryScenarioEndsAsItAssertsAndTheReportRepeats) {
    std::optional<ScenarioSuite> suite = ScenarioSuite::load_file(FOLDER + "/campaign.suite", FOLDER);
    ASSERT_TRUE(suite);
    ASSERT_GE(suite->loaded_scenarios.size(), std::size_t(SLICES));
    ScenarioSuite slice = *suite;
    slice.scenarios.clear();
    slice.loaded_scenarios.clear();
    for (std::size_t i = GetParam(); i < suite->loaded_scenarios.size(); i += SLICES) {
        slice.scenarios.push_back(suite->scenarios[i]);
        slice.loaded_scenarios.push_back(suite->loaded_scenarios[i]);
    }
    int passed = 0;
    const std::vector<std::string> first = run_suite(slice, &passed);
    for (const std::string& line : first) std::printf("%s\n", line.c_str());
    EXPECT_EQ(passed, int(slice.loaded_scenarios.size()));
    const std::string total = std::to_string(slice.loaded_scenarios.size());
    EXPECT_EQ(first.back(), total + " / " + total + " scenarios passed");
    EXPECT_EQ(run_suite(slice), first);
}

INSTANTIATE_TEST_SUITE_P(CampaignSuite, CampaignSuiteSlice, ::testing::Range(0, SLICES));

TEST(CampaignSuite, EveryNormalAndHardLevelOfTheSuiteIsLostWhenNothingIsPlaced) {
    std::optional<ScenarioSuite> suite = ScenarioSuite::load_file(FOLDER + "/campaign.suite", FOLDER);
    ASSERT_TRUE(suite);
    for (ScenarioRecord record : suite->loaded_scenarios) {
        const bool campaign = record.mode == Mode::NORMAL || record.mode == Mode::HARD;
        if (!campaign || record.assertion != ScenarioRecord::Assertion::SUCCESS) continue;
        record.actions.clear();
        EXPECT_FALSE(play(record)) << record.name << " is won without a tower";
    }
}

TEST(CampaignSuite, EveryEndlessScenarioNamesItsWaveAndFallsShortWithoutTowers) {
    std::optional<ScenarioSuite> suite = ScenarioSuite::load_file(FOLDER + "/campaign.suite", FOLDER);
    ASSERT_TRUE(suite);
    for (ScenarioRecord record : suite->loaded_scenarios) {
        const bool endless = record.mode == Mode::ENDLESS || record.mode == Mode::UNRESTRICTED_ENDLESS;
        EXPECT_EQ(endless, record.wave_reached.has_value()) << record.name;
        if (!endless || !record.wave_reached) continue;
        EXPECT_EQ(record.assertion, ScenarioRecord::Assertion::FAIL) << record.name << ": an endless run always ends lost";
        record.actions.clear();
        EXPECT_LT(play_run(record).waves_completed, *record.wave_reached) << record.name;
    }
}

TEST(CampaignSuite, BuildsForModesWithTokenLimitsKeepWithinThem) {
    std::optional<ScenarioSuite> suite = ScenarioSuite::load_file(FOLDER + "/campaign.suite", FOLDER);
    ASSERT_TRUE(suite);
    for (const ScenarioRecord& record : suite->loaded_scenarios) {
        if (record.mode != Mode::ENDLESS && record.mode != Mode::TOKEN_LIMIT) continue;
        TestWorld world;
        Upgrades& upgrades = world.services->get<Upgrades>();
        upgrades.import_build(record.upgrades);
        // What a player who bought this build has spent: the prices of the
        // bought levels (milestones only ask for a lifetime total), and for
        // ARTIFACT the artifacts unlocked.
        const TokenAmounts spent = upgrades.calculate_spent_tokens();
        const LevelConfig& row = world.services->get<Levels>().get_level(*record.level_type());
        ASSERT_TRUE(row.has_mode(record.mode)) << record.name;
        for (const auto& [kind, limit] : row.mode.at(record.mode).max_tokens) {
            const int used = kind == Tokens::Types::ARTIFACT ? upgrades.count_unlocked_artifacts() : spent.get(kind);
            EXPECT_LE(used, limit) << record.name << ": " << Tokens::type_name(kind);
        }
    }
}

TEST(CampaignSuite, AScenarioPlaysAlikeAfterOthersInTheSameGame) {
    // The game's own suite runner plays every scenario in one session: what
    // the earlier ones bought or counted must not change a later outcome.
    std::optional<ScenarioSuite> suite = ScenarioSuite::load_file(FOLDER + "/campaign.suite", FOLDER);
    ASSERT_TRUE(suite);
    ASSERT_GE(suite->loaded_scenarios.size(), 2u);
    const ScenarioRecord& first = suite->loaded_scenarios[0];
    const ScenarioRecord& second = suite->loaded_scenarios[1];
    const std::string fresh = replay(*game_world(), second).line();
    std::unique_ptr<TestWorld> world = game_world();
    replay(*world, first);
    EXPECT_EQ(replay(*world, second).line(), fresh);
}

TEST(CampaignSuite, AScenarioPlaysAlikeDrawnOrNot) {
    // The game draws what CI replays headless: the looks a drawer animates
    // (springs, bars, shadows) must not move a rule, such as where gems drop.
    std::optional<ScenarioRecord> record = ScenarioLoader::load_scenario_file(FOLDER + "/level_10_four_kinds.json");
    ASSERT_TRUE(record);
    // One world at a time: a world is the current one while it lives.
    const std::string headless = replay(*game_world(), *record).line();
    std::unique_ptr<TestWorld> drawn = game_world();
    drawn->tree->note_drawn();
    EXPECT_EQ(replay(*drawn, *record).line(), headless);
}
