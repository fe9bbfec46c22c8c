/*
 * Feeds level text to LevelFileReader and checks both the resulting config and the warnings caught
 * by LogCapture. A good text must fill the fields without a warning, and a bad one must lose just
 * the faulty lines while the rest survives. Texts without a usable level or NORMAL block must give
 * no config at all. The capture has to exist before parse runs, or the warnings would not land in
 * it.
 */
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "levels/level_file_reader.h"
#include "support/temp_dir.h"

namespace {

using E = Enemies::Types;

// Shared by the parsing test and the disk test, so a change here must suit both. The cooldown 1/4
// is a quotient and reads as 0.25, and the trailing # text must be ignored.
constexpr const char* GOOD = R"(level LEVEL_2
scene_path levels/level_2
tiles_path levels/level_2_tiles
spawn_points 3
rotating_spawn_point_indices 2 0
tile 1,-2 cycled_jump_tile_distances 3
challenge_prop ratio 0.5

mode NORMAL
base_health_multiplier per_wave 1 2.5
token_multipliers BASIC 2
advanced_token_enemies GRUNT SHIELDER
wave
  GRUNT x3 cooldown 1/4 delay 2 point 1 overlaps max_health=100 hide_boss_health_bar=true  # a comment
wave
  TWIN_BOSS x1 health_multiplier=3 other_half_spawn_point_index=2
)";

TEST(LevelFileReader, ReadsEveryKindOfLine) {
    engine::LogCapture capture;
    auto config = LevelFileReader::parse(GOOD, "good");
    ASSERT_TRUE(config);
    // The reader skips bad lines and still returns a config, so a zero warning count is what shows
    // that the whole text was accepted.
    EXPECT_EQ(capture.count(engine::LogLevel::WARNING), 0);
    EXPECT_EQ(config->level, LevelType::LEVEL_2);
    EXPECT_EQ(config->spawn_point_count, 3);
    EXPECT_EQ(config->rotating_spawn_point_indices, (std::vector<int>{2, 0}));
    EXPECT_EQ(config->tile_config.at("1,-2").jump_distances(), std::vector<std::int64_t>{3});
    EXPECT_EQ(config->challenge_props.at(0).second, PropValue{0.5});
    const ModeConfig& normal = config->mode.at(Mode::NORMAL);
    EXPECT_EQ(normal.base_health_multiplier->values, (std::vector<double>{1.0, 2.5}));
    EXPECT_EQ(normal.token_multiplier(TokenKind::BASIC), 2.0);
    EXPECT_EQ(normal.advanced_token_enemies.kinds, (std::vector<E>{E::GRUNT, E::SHIELDER}));
    ASSERT_EQ(normal.waves.size(), 2u);
    const SpawnEntry& e = normal.waves[0].entries.at(0);
    EXPECT_EQ(e.type, E::GRUNT);
    EXPECT_EQ(e.count, 3);
    EXPECT_EQ(e.spawn_cooldown, 0.25);
    EXPECT_EQ(e.delay, 2.0);
    EXPECT_EQ(e.spawn_point_index, 1);
    EXPECT_TRUE(e.overlaps_with_previous);
    EXPECT_EQ(e.props.max_health(), 100);
    EXPECT_TRUE(e.props.hide_boss_health_bar());
    const SpawnEntry& boss = normal.waves[1].entries.at(0);
    // TWIN_BOSS writes no cooldown, so this is the default.
    EXPECT_EQ(boss.spawn_cooldown, 0.75);
    EXPECT_EQ(boss.props.health_multiplier(), 3.0);  // a whole number read as a factor
}

// The raw string starts right after its parenthesis, so 'level LEVEL_3' counts as 1 and 'colour
// blue' as 5. Inserting or removing a row in the text shifts the positions expected below.
TEST(LevelFileReader, BadLinesAreSkippedWithTheirLineNumber) {
    const char* text = R"(level LEVEL_3
scene_path a
tiles_path b
spawn_points 2
colour blue
challenge SPEEDRUN
rotating_spawn_point_indices 0 5
mode NORMAL
base_health_multiplier 1.0 2.0
base_health_multiplier 2.0
wave
  GRUNT cooldown 1
  GRUNT x0
  DRAGON x3
  GRUNT x2 cooldown -1
  GRUNT x2 point 7
  GRUNT x2 speed=3 max_health=1.5
  RUNNER x4 cooldown fast
  RUNNER x5
wave
mode UNRESTRICTED_ENDLESS
unrestricted_endless true
mode NORMAL
wave
  GRUNT x1
)";
    engine::LogCapture capture;
    auto config = LevelFileReader::parse(text, "bad.txt");
    ASSERT_TRUE(config);
    EXPECT_TRUE(capture.contains("bad.txt:5: unknown key 'colour'"));
    EXPECT_TRUE(capture.contains("bad.txt:6: unknown challenge 'SPEEDRUN'"));
    EXPECT_FALSE(config->challenge);
    EXPECT_TRUE(capture.contains("bad.txt:9:"));   // two factors without per_wave
    EXPECT_TRUE(capture.contains("bad.txt:12:"));  // no count
    EXPECT_TRUE(capture.contains("bad.txt:13:"));  // count 0
    EXPECT_TRUE(capture.contains("bad.txt:14: unknown key 'DRAGON'"));
    EXPECT_TRUE(capture.contains("bad.txt:15:"));  // negative cooldown
    EXPECT_TRUE(capture.contains("Unknown enemy wave prop 'speed'"));
    EXPECT_TRUE(capture.contains("wrong kind"));
    EXPECT_TRUE(capture.contains("bad.txt:18:"));
    EXPECT_TRUE(capture.contains("rotating_spawn_point_indices names spawn point 5"));
    EXPECT_TRUE(capture.contains("not among the level's 2 spawn points"));
    EXPECT_TRUE(capture.contains("wave 2 has no entries"));
    EXPECT_TRUE(capture.contains("bad.txt:21:"));  // no block of its own
    EXPECT_TRUE(capture.contains("bad.txt:23: mode NORMAL given twice"));

    // Just the bad index 5 is dropped from the rotation; 0 is kept.
    EXPECT_EQ(config->rotating_spawn_point_indices, std::vector<int>{0});
    const ModeConfig& normal = config->mode.at(Mode::NORMAL);
    EXPECT_EQ(normal.base_health_multiplier->values, std::vector<double>{2.0});
    ASSERT_EQ(normal.waves.size(), 1u);  // the empty wave is dropped
    const auto& entries = normal.waves[0].entries;
    // The survivors are 'x2 point 7', 'x2 speed=3 max_health=1.5' and 'RUNNER x5'. A bad point or
    // property costs the entry that setting, while a bad count, kind or cooldown costs the whole
    // entry.
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].spawn_point_index, std::nullopt);  // point 7 of 2: rotation
    EXPECT_TRUE(entries[1].props.empty());                  // both props refused
    EXPECT_EQ(entries[2].type, E::RUNNER);
    EXPECT_EQ(entries[2].count, 5);
    // UNRESTRICTED_ENDLESS leaves no block behind, and the repeated NORMAL adds nothing to the
    // first one.
    EXPECT_EQ(config->mode.size(), 1u);
}

TEST(LevelFileReader, FilesWithoutALevelOrNormalBlockAreLeftOut) {
    engine::LogCapture capture;
    EXPECT_FALSE(LevelFileReader::parse("scene_path a\nmode NORMAL\nwave\nGRUNT x1\n", "a"));
    EXPECT_TRUE(capture.contains("no 'level' line"));
    EXPECT_FALSE(LevelFileReader::parse("level LEVEL_1\nmode HARD\n", "b"));
    EXPECT_TRUE(capture.contains("no NORMAL block"));
    EXPECT_FALSE(LevelFileReader::parse("level LEVEL_99\n", "c"));
    EXPECT_FALSE(LevelFileReader::parse("", "d"));
    // The explicit length is needed because the text begins with a NUL, where a plain literal
    // would end and give an empty view.
    EXPECT_FALSE(LevelFileReader::parse(std::string_view("\0\xff\n", 3), "e"));
    EXPECT_FALSE(LevelFileReader::read_file("/nonexistent/LEVEL_1.txt"));
    EXPECT_TRUE(capture.contains("Cannot read level file"));
}

// One factor serves three waves. Wave 2 holds just a boss with its own max_health and needs no
// factor, so the single warning is for wave 3.
TEST(LevelFileReader, MultiplierListShorterThanItsWavesIsReported) {
    const char* text = "level LEVEL_6\nscene_path a\ntiles_path b\nmode NORMAL\nbase_health_multiplier per_wave 2\n"
                       "wave\nGRUNT x1\nwave\nGRUNT_BOSS x1 max_health=5000\nwave\nGRUNT x1\n";
    engine::LogCapture capture;
    ASSERT_TRUE(LevelFileReader::parse(text, "short"));
    EXPECT_EQ(capture.count(engine::LogLevel::WARNING), 1);
    EXPECT_TRUE(capture.contains("wave 3 has no base_health_multiplier element"));
}

TEST(LevelFileReader, ReadsAFileFromDisk) {
    test_support::TempDir dir;
    std::string path = dir.file("LEVEL_2.txt");
    {
        std::FILE* f = std::fopen(path.c_str(), "wb");
        ASSERT_TRUE(f);
        std::fputs(GOOD, f);
        // Closing flushes the text to disk, so this has to come before read_file opens the path.
        std::fclose(f);
    }
    auto config = LevelFileReader::read_file(path);
    ASSERT_TRUE(config);
    EXPECT_EQ(config->mode.at(Mode::NORMAL).waves.size(), 2u);
}

} // namespace
