// The achievements of the end-of-level check: each rule against the campaign
// progress it reads, and a real level's end granting them through Steam.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "entities/combat_kinds.h"
#include "entities/tower/tower_kinds.h"
#include "entities/tower/towers.h"
#include "foundation_services/test_world.h"
#include "gameplay/level/headless_level_run.h"
#include "gameplay/level/level_end_achievements.h"
#include "gameplay/scenario_loader/scenario_loader.h"
#include "levels/campaign_progress.h"
#include "levels/levels.h"
#include "support/fake_steam_client.h"

namespace {

using A = Achievements::AchievementsEnum;

/// `n` levels' worth of entries in a per-level map.
std::map<std::string, bool> entries(int n) {
    std::map<std::string, bool> out;
    // Keys run from LEVEL_1 to LEVEL_n, all true; 0 gives an empty map.
    for (int i = 0; i < n; ++i) out["LEVEL_" + std::to_string(i + 1)] = true;
    return out;
}

// Filled by position in the cases below, so the order of the fields matters and those left out are
// 0. For example {0, 0, 8} means eight time challenges and nothing else.
struct Progress {
    std::int64_t levels = 0, hard = 0;
    int time = 0, challenge = 0, token_limit = 0, endless = 0, artifacts = 0;
    // Levels and hard levels are plain counts in the progress, while the others are maps with one
    // entry per level.
    void fill(CampaignProgress& p) const {
        p.completed_levels = levels;
        p.completed_hard_levels = hard;
        p.completed_time_challenges = entries(time);
        p.completed_level_challenges = entries(challenge);
        p.completed_token_limit_challenges = entries(token_limit);
        p.completed_endless_levels = entries(endless);
        p.completed_artifact_levels = entries(artifacts);
    }
};

} // namespace

TEST(LevelEndAchievements, EachRuleAgainstTheProgressItReads) {
    struct Case {
        const char* what;
        std::int64_t level_count;
        Progress progress;
        std::vector<A> earned;
    };
    // Meets every rule exactly for ten levels: all ten completed, nine of each further mode, and
    // five artifact levels. Lowering any field tried below by one breaks a rule.
    const Progress everything{10, 9, 9, 9, 9, 9, 5};
    Progress short_of_artifacts = everything;
    short_of_artifacts.artifacts = 4;
    // Costs two achievements, unlike the artifact and endless variants: both the finished game and
    // the one for everything need the tenth level.
    Progress short_of_levels = everything;
    short_of_levels.levels = 9;
    Progress short_of_endless = everything;
    short_of_endless.endless = 8;
    // The results are compared as vectors, so this is also the order in which earned() must report
    // them: the completions first, then the firsts.
    const std::vector<A> all_but_complete_all{A::COMPLETE_GAME,     A::COMPLETE_TIME_CHALLENGES,
                                              A::COMPLETE_LEVEL_CHALLENGES, A::COMPLETE_TOKEN_LIMIT_CHALLENGES,
                                              A::COMPLETE_HARD_MODE, A::FIRST_LEVEL,
                                              A::FIRST_HARD_MODE,   A::FIRST_TIME,
                                              A::FIRST_CHALLENGE,   A::FIRST_TOKEN_LIMIT};
    // Most rows sit right at a threshold. Nine time challenges of ten levels complete the set
    // while eight earn only the first one, and nine levels do not finish the game while ten do. In
    // "nine of each mode" the achievement for everything is absent because the tenth level, the
    // endless levels and the artifacts are missing.
    const Case cases[] = {
        {"a fresh save", 10, {}, {}},
        {"the first level", 10, {1}, {A::FIRST_LEVEL}},
        {"one of each first", 10, {2, 1, 1, 1, 1}, {A::FIRST_LEVEL, A::FIRST_HARD_MODE, A::FIRST_TIME,
                                                   A::FIRST_CHALLENGE, A::FIRST_TOKEN_LIMIT}},
        // The last level has the normal mode only: the per-mode rules ask for nine of ten.
        {"nine of each mode", 10, {9, 9, 9, 9, 9}, {A::COMPLETE_TIME_CHALLENGES, A::COMPLETE_LEVEL_CHALLENGES,
                                                    A::COMPLETE_TOKEN_LIMIT_CHALLENGES, A::COMPLETE_HARD_MODE,
                                                    A::FIRST_LEVEL, A::FIRST_HARD_MODE, A::FIRST_TIME,
                                                    A::FIRST_CHALLENGE, A::FIRST_TOKEN_LIMIT}},
        {"eight time challenges", 10, {0, 0, 8}, {A::FIRST_TIME}},
        {"the whole campaign", 10, {10}, {A::COMPLETE_GAME, A::FIRST_LEVEL}},
        {"everything", 10, everything,
         {A::COMPLETE_GAME, A::COMPLETE_TIME_CHALLENGES, A::COMPLETE_LEVEL_CHALLENGES,
          A::COMPLETE_TOKEN_LIMIT_CHALLENGES, A::COMPLETE_HARD_MODE, A::COMPLETE_ALL_CHALLENGES, A::FIRST_LEVEL,
          A::FIRST_HARD_MODE, A::FIRST_TIME, A::FIRST_CHALLENGE, A::FIRST_TOKEN_LIMIT}},
        {"one artifact level short", 10, short_of_artifacts, all_but_complete_all},
        {"one endless level short", 10, short_of_endless, all_but_complete_all},
        {"the last level missing", 10, short_of_levels,
         {A::COMPLETE_TIME_CHALLENGES, A::COMPLETE_LEVEL_CHALLENGES, A::COMPLETE_TOKEN_LIMIT_CHALLENGES,
          A::COMPLETE_HARD_MODE, A::FIRST_LEVEL, A::FIRST_HARD_MODE, A::FIRST_TIME, A::FIRST_CHALLENGE,
          A::FIRST_TOKEN_LIMIT}},
        // The demo's three levels in normal mode finish its game.
        {"the demo's three levels", 3, {3}, {A::COMPLETE_GAME, A::FIRST_LEVEL}},
    };
    // Empty tables are enough, because the level count is handed to earned() as an argument and
    // the progress is filled by hand.
    const Levels::Table no_rows;
    const Levels catalogue(LevelEdition{}, no_rows, no_rows);
    for (const Case& c : cases) {
        // Built anew for each case, so nothing earned in one row carries over to the next.
        CampaignProgress progress(catalogue);
        c.progress.fill(progress);
        // The 5 is the number of artifact levels asked for: five in the progress satisfy it and
        // four do not.
        EXPECT_EQ(LevelEndAchievements::earned(progress, c.level_count, 5), c.earned) << c.what;
    }
}

TEST(LevelEndAchievements, AWonLevelGrantsThroughSteamAndALostNormalRunGrantsNothing) {
    register_combat_kinds();
    // A view into the client without owning it. The binding below gives the client away as a
    // unique_ptr and leaves its address here, so the pointer is to be used only while the world
    // lives.
    FakeSteamClient* steam = nullptr;
    ServicesConfig config;
    config.steam_binding = [&steam]() -> std::unique_ptr<Steamworks::Api> {
        auto made = std::make_unique<FakeSteamClient>();
        steam = made.get();
        return made;
    };
    // The binding runs while the world is built, which is why the pointer can be checked on the
    // next line.
    TestWorld world({}, std::move(config));
    ASSERT_TRUE(steam);
    register_tower_kinds(world.services->get<Towers>());
    HeadlessLevelRun::Options options;
    options.level = LevelType::LEVEL_1;
    options.seed = 7;
    // No scenario yet, so no towers are built and the level is lost.
    const HeadlessLevelRun::Result lost = HeadlessLevelRun::run(*world.tree, options);
    ASSERT_TRUE(lost.finished && !lost.won) << lost.line();
    EXPECT_TRUE(steam->set_keys.empty());

    // Only the scenario is added. Level, seed and world stay the same, so progress and the Steam
    // client carry over from the lost run into the won one.
    options.scenario = ScenarioLoader::load_scenario_file(std::string(COREHOLD_CONTENT_DIR) +
                                                         "/scenarios/level_1_arrow_towers.json");
    ASSERT_TRUE(options.scenario);
    const HeadlessLevelRun::Result won = HeadlessLevelRun::run(*world.tree, options);
    ASSERT_TRUE(won.won) << won.line();
    // One level won in normal mode earns the first-level achievement and no other.
    EXPECT_EQ(steam->set_keys, std::vector<std::string>{"FIRST_LEVEL"});
    // One store call for the grant; the lost run before it made none.
    EXPECT_EQ(steam->stores, 1);
    // Won again: the granted achievement does not reach Steam a second time.
    ASSERT_TRUE(HeadlessLevelRun::run(*world.tree, options).won);
    EXPECT_EQ(steam->set_keys, std::vector<std::string>{"FIRST_LEVEL"});
}
