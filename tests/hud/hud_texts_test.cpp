// Every text the heads-up display shows has an English line in the content.

#include <gtest/gtest.h>

#include "engine/text/translation.h"

namespace {

// A missing key is reported by name and the loop goes on, so one run lists all the gaps.
TEST(HudTexts, EveryKeyHasAnEnglishText) {
    engine::Translation english(std::filesystem::path(COREHOLD_CONTENT_DIR) / "translations");
    for (const char* key :
         {"START", "START_WAVE", "START_EARLY_WAVE", "ACCELERATE_WAVE", "ENTER_KEY", "SHIFT_KEY", "SURVIVE", "WAVE",
          "COMPLETED_WAVES", "MENU_BUTTON", "PAUSE_BUTTON", "AUTO_UPGRADE_TOGGLE", "AUTO_SHOOT_TOGGLE",
          "AUTO_START_WAVE_TOGGLE", "AUTO_UPGRADE_TOOLTIP", "LEVEL_CHALLENGE", "CHALLENGE_IN_PROGRESS",
          "CHALLENGE_COMPLETED", "CHALLENGE_FAILED"})
        EXPECT_TRUE(english.has_text(key)) << key;
    // The key itself holds no digit, so a 3 in the result can only come from the argument or the
    // line's own wording.
    EXPECT_NE(english.tr_format("START_WAVE", {{"wave_number", "3"}}).find('3'), std::string::npos)
        << "the wave number is filled in";
}

} // namespace

