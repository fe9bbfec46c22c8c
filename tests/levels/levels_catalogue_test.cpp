/*
 * Pins down the shipped level catalogue: order numbers, tables, modes, multipliers, names, tile
 * settings and the scenes each edition loads. Read-only tests share two lazily built catalogues,
 * one full and one demo. Tests that watch the log during loading, install a translator or call
 * start build their own catalogue, because those steps happen at construction or change the
 * object. The numbers expected here are level data, so rebalancing a level means changing them
 * too. Log captures are scoped objects, placed just before the call whose messages they have to
 * see.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/core/log.h"
#include "levels/levels.h"

namespace {

using LT = LevelType;

// Built on the first call and then kept for the whole test run, so the tables load once. It is
// handed out const because a change by one test would show up in the others.
const Levels& full_levels() {
    static const Levels levels(Levels::Edition{});
    return levels;
}

const Levels& demo_levels() {
    static const Levels levels(Levels::Edition{.demo = true});
    return levels;
}

// The order in which levels are played is not the enum value plus one. LEVEL_ARTIFACT_LIGHT has
// value 12, which would give 13, yet its order is 11, and 13 belongs to LEVEL_ARTIFACT_ICE. Code
// that needs a position must go through get_level_order instead of casting.
TEST(LevelOrder, DiffersFromEnumForArtifactLevels) {
    EXPECT_EQ(static_cast<int>(LT::LEVEL_ARTIFACT_LIGHT), 12);
    EXPECT_EQ(Levels::get_level_order(LT::LEVEL_ARTIFACT_LIGHT), 11);
    EXPECT_EQ(Levels::get_level_order(LT::LEVEL_ARTIFACT_FIRE), 12);
    EXPECT_EQ(Levels::get_level_order(LT::LEVEL_ARTIFACT_ICE), 13);
    EXPECT_EQ(Levels::get_level_order(LT::LEVEL_ARTIFACT_WIND), 14);
    EXPECT_EQ(Levels::get_level_order(LT::LEVEL_ARTIFACT_EARTH), 15);
    EXPECT_EQ(Levels::get_level_order(LT::LEVEL_10), 10);
    EXPECT_EQ(Levels::get_level_type_by_order(13), LT::LEVEL_ARTIFACT_ICE);
    // Going from order to type and back must return the same number, which also proves that no two
    // orders share a level. The null check is an ASSERT because the next line dereferences the
    // pointer.
    for (int order = 1; order <= 15; ++order) {
        EXPECT_EQ(Levels::get_level_order(*Levels::get_level_type_by_order(order)), order);
        ASSERT_NE(full_levels().get_level_by_order(order), nullptr);
        EXPECT_EQ(full_levels().get_level_by_order(order)->level, *Levels::get_level_type_by_order(order));
    }
}

TEST(LevelOrder, OutsideOneToFifteenNamesNoLevel) {
    // Orders count from 1, so 0 is as invalid as 16. The capture is created anew in each round, so
    // each bad order has to log its own message.
    for (int order : {-1, 0, 16}) {
        engine::LogCapture capture;
        EXPECT_EQ(Levels::get_level_type_by_order(order), std::nullopt);
        EXPECT_EQ(full_levels().get_level_by_order(order), nullptr);
        EXPECT_TRUE(capture.contains("order"));
    }
}

TEST(LevelIds, StringIdsAreMemberNames) {
    EXPECT_EQ(Levels::get_level_string_id(LT::LEVEL_ARTIFACT_WIND), "LEVEL_ARTIFACT_WIND");
    EXPECT_EQ(Levels::get_level_string_id(LT::LEVEL_1), "LEVEL_1");
    EXPECT_EQ(level_type_from_name("LEVEL_10"), LT::LEVEL_10);
    EXPECT_EQ(mode_from_name("UNRESTRICTED_ENDLESS"), Mode::UNRESTRICTED_ENDLESS);
    // Names are matched with their case: the member is NORMAL, so the lowercase spelling gives no
    // mode at all instead of a default.
    EXPECT_EQ(mode_from_name("normal"), std::nullopt);
}

TEST(LevelTables, EveryTypeIsInExactlyOneTableWithoutWarnings) {
    // The capture has to exist before the catalogue, since loading happens in the constructor and
    // its warnings would otherwise be missed.
    engine::LogCapture capture;
    Levels levels(Levels::Edition{});
    EXPECT_EQ(capture.count(engine::LogLevel::WARNING), 0);
    // Turns each captured line into a failure of its own, so a broken table shows its message and
    // not just a wrong count.
    for (const auto& line : capture.lines()) ADD_FAILURE() << line.text;
    EXPECT_EQ(levels.levels().size(), 10u);
    EXPECT_EQ(levels.artifact_levels().size(), 5u);
    for (int value = 0; value < LEVEL_TYPE_COUNT; ++value) {
        auto type = static_cast<LT>(value);
        // Comparing two bools with != is an exclusive or: a type found in both tables fails just
        // like a type found in neither.
        EXPECT_NE(levels.levels().count(type) == 1, levels.artifact_levels().count(type) == 1) << value;
        // Values 0 to 9 are the numbered levels and 10 to 14 the artifact levels. Inserting an
        // enum member in between would shift this boundary.
        EXPECT_EQ(levels.is_artifact_level(type), value >= 10);
        EXPECT_EQ(levels.get_level_config(type).level, type);
        EXPECT_EQ(&levels.get_level(type), &levels.get_level_config(type));  // shared rows
    }
}

// Passing true adds the artifact levels: 10 + 5 = 15. In the demo the argument changes nothing, so
// its count stays 3.
TEST(LevelCount, FullAndDemoEditions) {
    EXPECT_EQ(full_levels().get_level_count(), 10);
    EXPECT_EQ(full_levels().get_level_count(true), 15);
    EXPECT_EQ(demo_levels().get_level_count(), 3);
    EXPECT_EQ(demo_levels().get_level_count(true), 3);
}

TEST(LevelModes, ModesPerLevel) {
    const Levels& levels = full_levels();
    for (int n = 1; n <= 9; ++n) {
        const auto& row = levels.get_level_config(*Levels::get_level_type_by_order(n));
        // Four blocks for five modes: UNRESTRICTED_ENDLESS has no block of its own and borrows the
        // ENDLESS one. That is why has_mode denies it while has_level_unrestricted_endless_mode
        // can still say yes.
        EXPECT_EQ(row.mode.size(), 4u) << n;
        for (Mode m : {Mode::NORMAL, Mode::HARD, Mode::ENDLESS, Mode::TOKEN_LIMIT}) EXPECT_TRUE(row.has_mode(m));
        EXPECT_FALSE(row.has_mode(Mode::UNRESTRICTED_ENDLESS));
        EXPECT_TRUE(levels.has_level_endless_mode(row.level));
        // Level 9 is the exception that keeps the two questions apart: it has an endless mode but
        // no unrestricted one.
        EXPECT_EQ(levels.has_level_unrestricted_endless_mode(row.level), n <= 8) << n;
    }
    // Order 10 is the last numbered level and 11 to 15 are the artifact levels. They share the
    // same shape, a single NORMAL block.
    for (int n = 10; n <= 15; ++n) {
        LT type = *Levels::get_level_type_by_order(n);
        const auto& row = levels.get_level_config(type);
        EXPECT_EQ(row.mode.size(), 1u) << n;
        EXPECT_TRUE(row.has_mode(Mode::NORMAL));
        EXPECT_FALSE(levels.has_level_endless_mode(type));
        EXPECT_FALSE(levels.has_level_unrestricted_endless_mode(type));
    }
}

TEST(LevelModes, MissingModeFallsBackToNormal) {
    const Levels& levels = full_levels();
    for (Mode m : {Mode::HARD, Mode::TOKEN_LIMIT, Mode::ENDLESS, Mode::UNRESTRICTED_ENDLESS}) {
        engine::LogCapture capture;
        EXPECT_EQ(levels.get_played_mode(LT::LEVEL_10, m), Mode::NORMAL);
        EXPECT_TRUE(capture.contains("using normal mode"));
    }
    // Modes the level really offers must come back unchanged and without a warning. Level 3 keeps
    // UNRESTRICTED_ENDLESS although its row lacks that block, since its ENDLESS block serves both.
    engine::LogCapture quiet;
    EXPECT_EQ(levels.get_played_mode(LT::LEVEL_3, Mode::HARD), Mode::HARD);
    EXPECT_EQ(levels.get_played_mode(LT::LEVEL_3, Mode::UNRESTRICTED_ENDLESS), Mode::UNRESTRICTED_ENDLESS);
    EXPECT_EQ(levels.get_played_mode(LT::LEVEL_ARTIFACT_ICE, Mode::NORMAL), Mode::NORMAL);
    EXPECT_EQ(quiet.count(engine::LogLevel::WARNING), 0);

    // TOKEN_LIMIT plays the NORMAL waves; a lacking block reads NORMAL's.
    EXPECT_EQ(&levels.get_wave_block(LT::LEVEL_4, Mode::TOKEN_LIMIT),
              &levels.get_level_config(LT::LEVEL_4).mode.at(Mode::NORMAL));
    // Comparing addresses shows that the very same block is returned, not an equal copy.
    EXPECT_EQ(&levels.get_wave_block(LT::LEVEL_4, Mode::UNRESTRICTED_ENDLESS),
              &levels.get_level_config(LT::LEVEL_4).mode.at(Mode::ENDLESS));
    engine::LogCapture capture;
    EXPECT_EQ(&levels.get_wave_block(LT::LEVEL_10, Mode::HARD),
              &levels.get_level_config(LT::LEVEL_10).mode.at(Mode::NORMAL));
    EXPECT_TRUE(capture.contains("using normal mode"));
}

TEST(LevelModes, ModePredicates) {
    EXPECT_TRUE(Levels::is_any_endless_mode(Mode::ENDLESS));
    EXPECT_TRUE(Levels::is_any_endless_mode(Mode::UNRESTRICTED_ENDLESS));
    EXPECT_FALSE(Levels::is_any_endless_mode(Mode::TOKEN_LIMIT));
    EXPECT_TRUE(Levels::is_unrestricted_endless_mode(Mode::UNRESTRICTED_ENDLESS));
    EXPECT_FALSE(Levels::is_unrestricted_endless_mode(Mode::ENDLESS));
    EXPECT_EQ(Levels::get_config_mode(Mode::UNRESTRICTED_ENDLESS), Mode::ENDLESS);
    // TOKEN_LIMIT maps to itself because levels have a block for it. Only get_wave_block swaps in
    // the NORMAL waves, so the two functions answer different questions for this mode.
    EXPECT_EQ(Levels::get_config_mode(Mode::TOKEN_LIMIT), Mode::TOKEN_LIMIT);
    EXPECT_EQ(Levels::get_config_mode(Mode::HARD), Mode::HARD);
}

// The limit is the number of numbered levels in the edition, 10 or 3. Artifact levels have no
// speedrun board in either.
TEST(LevelLeaderboard, SpeedrunBoardsFollowTheEdition) {
    for (int n = 1; n <= 15; ++n) {
        LT type = *Levels::get_level_type_by_order(n);
        EXPECT_EQ(full_levels().has_speedrun_leaderboard(type), n <= 10) << n;
        EXPECT_EQ(demo_levels().has_speedrun_leaderboard(type), n <= 3) << n;
    }
}

TEST(LevelNames, ArtifactKeysAndNumberedCampaignTitles) {
    Levels levels(Levels::Edition{});
    // Without a translator the raw key comes back as the name.
    EXPECT_EQ(levels.get_level_name(LT::LEVEL_ARTIFACT_FIRE), "FIRE_ARTIFACT_LEVEL");
    // Only the numbered levels use the LEVEL_NUM template, whose placeholder is filled after
    // translation: LEVEL_7 becomes "Level 7". Other keys pass through this translator unchanged,
    // so an artifact level still shows its key.
    levels.set_translator([](std::string_view key) {
        return key == "LEVEL_NUM" ? std::string("Level {level_number}") : std::string(key);
    });
    EXPECT_EQ(levels.get_level_name(LT::LEVEL_7), "Level 7");
    EXPECT_EQ(levels.get_level_name(LT::LEVEL_ARTIFACT_LIGHT), "LIGHT_ARTIFACT_LEVEL");
}

TEST(LevelTiles, OnlyTheLightJumpCellHasSettings) {
    const Levels& levels = full_levels();
    auto cell = levels.get_tile_config(LT::LEVEL_ARTIFACT_LIGHT, 3, 4);
    ASSERT_FALSE(cell.empty());
    EXPECT_EQ(cell.jump_distances(), (std::vector<std::int64_t>{2, 3, 4}));
    // Swapping the coordinates must miss, which proves that the arguments are column first and
    // then row.
    EXPECT_TRUE(levels.get_tile_config(LT::LEVEL_ARTIFACT_LIGHT, 4, 3).empty());
    EXPECT_FALSE(levels.get_tile_config(LT::LEVEL_ARTIFACT_LIGHT, engine::Vec2i{3, 4}).empty());
    EXPECT_TRUE(levels.get_tile_config(LT::LEVEL_1, 3, 4).empty());
    // A cell without settings still answers with the default distance of 2, so callers need no
    // check for empty.
    EXPECT_EQ(levels.get_tile_config(LT::LEVEL_1, 3, 4).jump_distances(), (std::vector<std::int64_t>{2}));
}

TEST(LevelMultipliers, TokenMultiplierByMode) {
    const Levels& levels = full_levels();
    for (int k = 0; k < TOKEN_KIND_COUNT; ++k) {
        auto kind = static_cast<TokenKind>(k);
        // Both endless modes give 0 for each token kind, whatever the level's own map holds.
        EXPECT_EQ(levels.get_token_multiplier(LT::LEVEL_2, kind, Mode::ENDLESS), 0.0);
        EXPECT_EQ(levels.get_token_multiplier(LT::LEVEL_2, kind, Mode::UNRESTRICTED_ENDLESS), 0.0);
        EXPECT_EQ(levels.get_token_multiplier(LT::LEVEL_2, kind, Mode::TOKEN_LIMIT),
                  levels.get_token_multiplier(LT::LEVEL_2, kind, Mode::NORMAL));
    }
    EXPECT_EQ(levels.get_token_multiplier(LT::LEVEL_2, TokenKind::BASIC), 1.25);
    EXPECT_EQ(levels.get_token_multiplier(LT::LEVEL_2, TokenKind::ADVANCED), 1.0);  // not in the map
    // The maps belong to a mode: ADVANCED is absent from level 2's NORMAL map and gives 1.0, while
    // its HARD map lists it with 7.5.
    EXPECT_EQ(levels.get_token_multiplier(LT::LEVEL_2, TokenKind::ADVANCED, Mode::HARD), 7.5);
    for (int n = 11; n <= 15; ++n) {
        LT type = *Levels::get_level_type_by_order(n);
        EXPECT_EQ(levels.get_token_multiplier(type, TokenKind::BASIC), 1.5);
        EXPECT_EQ(levels.get_token_multiplier(type, TokenKind::ADVANCED), 1.0);
        EXPECT_EQ(levels.get_token_multiplier(type, TokenKind::STAR), 1.0);
    }
}

TEST(LevelMultipliers, BaseHealthSingleListAndEndless) {
    const Levels& levels = full_levels();
    // A list with a single factor holds for all waves, so level 1 gives 0.8 for waves 0 to 4.
    // Level 4 has one factor per wave, and wave numbers count from 0.
    for (int w = 0; w < 5; ++w) EXPECT_EQ(levels.get_base_health_multiplier(LT::LEVEL_1, w), 0.8);
    EXPECT_EQ(levels.get_base_health_multiplier(LT::LEVEL_1, 3, Mode::HARD), 150.0);
    EXPECT_EQ(levels.get_base_health_multiplier(LT::LEVEL_4, 2), 3.5);
    EXPECT_EQ(levels.get_base_health_multiplier(LT::LEVEL_4, 6), 6.0);
    EXPECT_EQ(levels.get_base_health_multiplier(LT::LEVEL_4, 2, Mode::TOKEN_LIMIT), 3.5);
    EXPECT_EQ(levels.get_base_health_multiplier(LT::LEVEL_4, 2, Mode::HARD), 66.0);
    // In endless modes the factor comes from the caller's function, which receives the wave number
    // as given: wave 3 yields 10 + 3 = 13.
    auto modifier = [](int wave) { return 10.0 + wave; };
    EXPECT_EQ(levels.get_base_health_multiplier(LT::LEVEL_4, 3, Mode::ENDLESS, modifier), 13.0);
    EXPECT_EQ(levels.get_base_health_multiplier(LT::LEVEL_4, 3, Mode::UNRESTRICTED_ENDLESS, modifier), 13.0);
}

// Lookups past the end of a table give the neutral value with a warning.
TEST(LevelMultipliers, PastTheEndIsNeutral) {
    const Levels& levels = full_levels();
    struct Case {
        LT level;
        int wave;
        Mode mode;
        double expected;
    };
    const Case cases[] = {
        {LT::LEVEL_6, 7, Mode::HARD, 1.0},   // seven factors for eight waves
        {LT::LEVEL_4, 99, Mode::NORMAL, 1.0},
        {LT::LEVEL_4, -1, Mode::NORMAL, 1.0},
        {LT::LEVEL_10, 0, Mode::HARD, 2.0},  // no HARD block: NORMAL's single factor
    };
    // Exactly one warning per lookup: the fallback from HARD to NORMAL on level 10 must not add a
    // second one for the single-factor list.
    for (const auto& c : cases) {
        engine::LogCapture capture;
        EXPECT_EQ(levels.get_base_health_multiplier(c.level, c.wave, c.mode), c.expected);
        EXPECT_EQ(capture.count(engine::LogLevel::WARNING), 1);
    }
    engine::LogCapture capture;
    // Without a modifier function an endless lookup has nothing to compute from, so it yields the
    // neutral 1.0 and logs a message.
    EXPECT_EQ(levels.get_base_health_multiplier(LT::LEVEL_4, 0, Mode::ENDLESS), 1.0);
    EXPECT_TRUE(capture.contains("generator"));
    EXPECT_EQ(levels.get_token_multiplier(LT::LEVEL_10, TokenKind::ADVANCED, Mode::HARD), 0.35);
}

TEST(LevelScenes, DemoLoadsOnlyTheFirstThreeLevels) {
    std::vector<std::string> loaded;
    // Records each requested path and answers with 1, 2, 3 and so on, so the ids differ and the
    // number of loads can be counted.
    auto loader = [&](const std::string& path) {
        loaded.push_back(path);
        return static_cast<engine::ObjectId>(loaded.size());
    };
    Levels demo(Levels::Edition{.demo = true});
    demo.start(loader);
    // Three levels with a scene and a tiles preview each make 6 loads.
    EXPECT_EQ(loaded.size(), 6u);
    for (int n = 1; n <= 10; ++n) {
        const auto& row = demo.get_level_config(*Levels::get_level_type_by_order(n));
        // The flag says that start has dealt with the row, not that a scene exists: levels 4 to 10
        // have it set with both handles empty.
        EXPECT_TRUE(row.scenes_set);
        EXPECT_EQ(row.scene.has_value(), n <= 3) << n;
        EXPECT_EQ(row.tiles.has_value(), n <= 3) << n;
    }
    EXPECT_EQ(demo.get_level_config(LT::LEVEL_1).scene->path, "levels/level_1");
    EXPECT_EQ(demo.get_level_config(LT::LEVEL_1).tiles->path, "levels/level_1_tiles");
    for (const auto& [type, row] : demo.artifact_levels()) {
        EXPECT_FALSE(row.scenes_set);
        EXPECT_FALSE(row.scene || row.tiles);
    }

    // The loader writes to this vector by reference, so the demo's paths must go before the full
    // edition is counted: 15 levels with 2 loads each make 30.
    loaded.clear();
    Levels full(Levels::Edition{});
    full.start(loader);
    EXPECT_EQ(loaded.size(), 30u);
    EXPECT_EQ(full.get_level_config(LT::LEVEL_4).tiles->path, "levels/full/level_4_tiles");
    // The 3 in the path matches LIGHT's place in the enum, third among the values 10, 11 and 12,
    // and not its order of 11.
    EXPECT_EQ(full.get_level_config(LT::LEVEL_ARTIFACT_LIGHT).scene->path, "levels/full/artifact_level_3");
}

TEST(LevelScenes, MissingRowIsReportedAtStart) {
    Levels::Table levels, artifacts;
    Levels::load_tables(Levels::default_content_dir(), levels, artifacts);
    // The row has to be removed before the catalogue is built from these tables. The message then
    // counts from zero, so LEVEL_2 is reported as level 1.
    levels.erase(LT::LEVEL_2);
    Levels catalogue(Levels::Edition{}, levels, artifacts);
    engine::LogCapture capture;
    catalogue.start([](const std::string&) { return engine::ObjectId{7}; });
    EXPECT_TRUE(capture.contains("level 1 not found"));
    EXPECT_TRUE(catalogue.get_level_config(LT::LEVEL_2).mode.empty());  // empty row, with a warning
}

} // namespace
