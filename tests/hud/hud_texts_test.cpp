// Every text the heads-up display shows has an English line in the content.

#include <gtest/gtest.h>

#include <fstream>
#include <map>

#include "engine/text/translation.h"

namespace {

TEST(HudTexts, EveryKeyHasAnEnglishText) {
    engine::Translation english(std::filesystem::path(COREHOLD_CONTENT_DIR) / "translations");
    for (const char* key :
         {"START", "START_WAVE", "START_EARLY_WAVE", "ACCELERATE_WAVE", "ENTER_KEY", "SHIFT_KEY", "SURVIVE", "WAVE",
          "COMPLETED_WAVES", "MENU_BUTTON", "PAUSE_BUTTON", "AUTO_UPGRADE_TOGGLE", "AUTO_SHOOT_TOGGLE",
          "AUTO_START_WAVE_TOGGLE", "AUTO_UPGRADE_TOOLTIP", "LEVEL_CHALLENGE", "CHALLENGE_IN_PROGRESS",
          "CHALLENGE_COMPLETED", "CHALLENGE_FAILED", "FIRE_ENCHANT", "LIGHT_ENCHANT", "ICE_ENCHANT", "EARTH_ENCHANT",
          "WIND_ENCHANT"})
        EXPECT_TRUE(english.has_text(key)) << key;
    EXPECT_NE(english.tr_format("START_WAVE", {{"wave_number", "3"}}).find('3'), std::string::npos)
        << "the wave number is filled in";
}

} // namespace

namespace {

// Texts are added side by side by several areas; a key written twice silently takes one of them.
TEST(HudTexts, NoEnglishKeyIsWrittenTwice) {
    std::ifstream file(std::filesystem::path(COREHOLD_CONTENT_DIR) / "translations" / "en.txt");
    ASSERT_TRUE(file);
    std::map<std::string, int> first_line;
    std::string line;
    for (int n = 1; std::getline(file, line); ++n) {
        const size_t eq = line.find(" = ");
        if (line.empty() || line[0] == '#' || eq == std::string::npos) continue;
        const std::string key = line.substr(0, eq);
        auto [it, added] = first_line.emplace(key, n);
        EXPECT_TRUE(added) << key << " on lines " << it->second << " and " << n;
    }
}

} // namespace
