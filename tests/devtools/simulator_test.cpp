// The token economy simulator over the real level catalogue.

#include <gtest/gtest.h>

#include "foundation_services/test_world.h"
#include "levels/levels.h"
#include "sandbox/simulator.h"

TEST(Simulator, EachTryPlaysALaterWave) {
    struct Case {
        int waves, tries;
        std::vector<int> played;
    };
    // The rows agree with waves * try / tries rounded up. For 5 waves in 3 tries that is 1.67,
    // 3.33 and 5, which gives 2, 4 and 5. The last try reaches the final wave in each row.
    const Case cases[] = {{5, 5, {1, 2, 3, 4, 5}}, {5, 3, {2, 4, 5}}, {7, 1, {7}}, {4, 3, {2, 3, 4}}};
    for (const Case& c : cases) {
        std::vector<int> played;
        for (int t = 1; t <= c.tries; ++t) played.push_back(Simulator::waves_on_try(c.waves, t, c.tries));
        EXPECT_EQ(played, c.played) << c.waves << " waves, " << c.tries << " tries";
    }
}

TEST(Simulator, SimulatesTheCampaignWithoutLevelTenAndWritesItsFile) {
    TestWorld world;
    const Levels& levels = world.services->get<Levels>();
    std::vector<std::string> lines;
    // The simulation runs without a node here: the report lines go to the callback and the numbers
    // come back in the result.
    const Simulator::Output out = Simulator::simulate(levels, [](int level) { return 0.1 * level; },
                                                      [&](const std::string& l) { lines.push_back(l); });
    ASSERT_EQ(out.levels.size(), 9u);
    EXPECT_EQ(out.levels.front().level_name, "LEVEL_1");
    EXPECT_EQ(out.levels.front().tries, 3);
    EXPECT_EQ(out.levels.back().level_name, "LEVEL_9");
    // The first level has no level before it to compare with, so the increase is absent and not
    // zero.
    EXPECT_FALSE(out.levels.front().token_increase_from_last);
    for (const auto& r : out.levels) {
        EXPECT_EQ(int(r.wave_enemy_hps.size()), r.waves) << r.level_name;
        // The last try plays all the waves, so the kills over all tries cannot fall below one full
        // set of enemies.
        EXPECT_GE(r.enemies_killed, r.enemies) << r.level_name;
        if (r.token_increase_from_last)
            for (const auto& [kind, pct] : *r.token_increase_from_last) EXPECT_LE(pct, 100) << r.level_name << kind;
    }
    // A kind that is 0 in either level gets no increase line.
    for (size_t i = 1; i < out.levels.size(); ++i) {
        // The lookup with at() throws if the earlier level lacks the kind, so a missing kind fails
        // the test as a zero does.
        const auto& before = out.levels[i - 1].total_tokens;
        for (const auto& [kind, pct] : *out.levels[i].token_increase_from_last)
            EXPECT_GT(before.at(kind), 0) << out.levels[i].level_name << " " << kind;
    }
    EXPECT_EQ(lines[0], "--------------------------------");
    EXPECT_EQ(lines[1], "LEVEL_1");

    // As a node in the tree, the simulator does its whole run and writes its file within one tick.
    world.tree->get_root()->make_child<Simulator>();
    world.run_ticks(1);
    std::optional<std::string> file = engine::user_files::read_file(Simulator::OUTPUT_FILE);
    ASSERT_TRUE(file);
    EXPECT_NE(file->find("\"level_name\": \"LEVEL_9\""), std::string::npos);
    EXPECT_EQ(file->find("LEVEL_10"), std::string::npos);
}
