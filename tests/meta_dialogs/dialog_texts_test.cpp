/*
 * Reads the English translation file and checks that each key listed here has a text and is
 * written once. The same text is examined twice: the parsed table shows that a key is known, and a
 * plain scan of the lines counts how often it is written, which a lookup by key cannot tell.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "engine/io/content_folder.h"
#include "engine/text/translation.h"

// Every key the meta dialogs show has an English text, once.
TEST(DialogTextsTest, EveryDialogKeyHasOneEnglishText) {
    const std::filesystem::path file = engine::ContentFolder::path() / "translations" / "en.txt";
    std::ifstream in(file);
    // Stops here if the file cannot be opened; otherwise every key below would be reported as
    // missing.
    ASSERT_TRUE(in) << file;
    std::stringstream text;
    text << in.rdbuf();
    const engine::Translation::Table table = engine::Translation::parse_table(text.str(), "en.txt");

    // A multiset keeps repeated keys, so count gives the number of lines that define one.
    std::multiset<std::string> keys;
    std::istringstream lines(text.str());
    for (std::string line; std::getline(lines, line);) {
        // The first " = " ends the key, so a text may contain the same sign: "A = b = c" counts
        // for A. Blank lines, # lines and lines without the separator are skipped.
        const size_t eq = line.find(" = ");
        if (line.empty() || line[0] == '#' || eq == std::string::npos) continue;
        keys.insert(line.substr(0, eq));
    }
    // Kept by hand: a key that a dialog starts to use is checked only once it is added here.
    const char* const used[] = {
        "LEVEL_COMPLETED", "LEVEL_ENDED", "COMPLETED_WAVES", "ENDLESS_LEVEL_NEW_HIGHSCORE",
        "ENDLESS_LEVEL_CURRENT_HIGHSCORE", "NO_REWARDS", "TOTAL_REWARDS", "DAMAGE_DEALT", "RESTART", "UPGRADES",
        "ARROW_TOWER", "LIGHTNING_TOWER", "BANK_TOWER", "UPGRADE_TITLE_GEM_CANNON", "POISON_STACKS",
        "UPGRADE_TITLE_LIGHTNING_TOWER_OVERKILL_DAMAGE", "DAMAGE_EXPLOSION", "DAMAGE_BURN", "DAMAGE_COMBUST",
        "UPGRADE_TITLE_SLOW_TOWER_DAMAGE_LINK", "ENEMIES_DEFEATED", "ENEMIES_DEFEATED_SINGULAR",
        "ENDLESS_LEVEL_COMPLETED", "TIME_CHALLENGE_COMPLETED", "LEVEL_CHALLENGE_COMPLETED",
        "TOKEN_LIMIT_CHALLENGE_COMPLETED", "BANK_TOWER_TOKENS", "BOSS_DAMAGED", "GEMS_CONVERTED",
        "LEVEL_COMPLETED_REWARD", "HARD_LEVEL_COMPLETED_REWARD", "ARTIFACT_LEVEL_COMPLETED_REWARD",
        "LEVEL_NUM", "ICE_ARTIFACT_LEVEL", "FIRE_ARTIFACT_LEVEL", "LIGHT_ARTIFACT_LEVEL", "WIND_ARTIFACT_LEVEL",
        "EARTH_ARTIFACT_LEVEL", "START_GAME", "START_GAME_DISABLED_TOOLTIP", "ENDLESS_LEVEL_CURRENT_HIGHSCORE_WAVES",
        "LOCKED", "MODE_NORMAL", "MODE_NORMAL_DESCRIPTION", "MODE_ENDLESS", "MODE_ENDLESS_DESCRIPTION", "MODE_HARD",
        "MODE_HARD_DESCRIPTION", "MODE_TOKEN_LIMIT", "MODE_TOKEN_LIMIT_DESCRIPTION", "LEVEL_COMPLETION_DESCRIPTION",
        "SURVIVE", "TIME_CHALLENGE_DESCRIPTION", "ENDLESS_COMPLETION_DESCRIPTION", "HARD_MODE_REQUIREMENTS_DESCRIPTION",
        "MAX_TOKENS", "LOADING", "LEADERBOARD_HEADER_NAME", "NO_LEADERBOARD_ENTRIES", "LEADERBOARD_SPEEDRUN_NOTICE"};
    for (const char* key : used) {
        EXPECT_TRUE(table.count(key)) << key;
        // Exactly one is required, so a key that is absent fails this check as well as the one
        // above.
        EXPECT_EQ(keys.count(key), 1u) << key << " is written more than once";
    }
    // Five modes times three prefixes give 15 keys, such as LEADERBOARD_TITLE_HARD. These are
    // checked for presence only, not for repeats.
    for (const char* mode : {"NORMAL", "ENDLESS", "UNRESTRICTED_ENDLESS", "HARD", "TOKEN_LIMIT"})
        for (const char* prefix : {"LEADERBOARD_TITLE_", "LEADERBOARD_SUBTITLE_", "LEADERBOARD_HEADER_VALUE_"})
            EXPECT_TRUE(table.count(std::string(prefix) + mode)) << prefix << mode;
}
