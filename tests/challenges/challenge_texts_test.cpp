#include <gtest/gtest.h>

#include <regex>

#include "engine/text/translation.h"
#include "gameplay/challenges/level_challenge.h"

// Every challenge text the game shows has its English line, and each
// placeholder of a description names a goal property of its kind, so the
// level record's props fill it.
TEST(ChallengeTexts, EnglishHasEveryKeyAndPlaceholdersNameGoals) {
    engine::Translation english;
    ASSERT_TRUE(english.has_text("CHALLENGE_COMPLETED"));
    ASSERT_TRUE(english.has_text("CHALLENGE_FAILED"));
    ASSERT_TRUE(english.has_text("TIME_CHALLENGE_DESCRIPTION"));
    EXPECT_NE(english.tr("TIME_CHALLENGE_DESCRIPTION").find("{time}"), std::string::npos);

    const std::regex placeholder("\\{([a-z_]+)\\}");
    for (int i = 1; i < LevelChallenge::CHALLENGE_TYPE_COUNT; ++i) {
        auto type = static_cast<LevelChallenge::ChallengeType>(i);
        const std::string key = LevelChallenge::get_tooltip_description_key(type);
        ASSERT_TRUE(english.has_text(key)) << key;
        const std::string text = english.tr(key);
        auto kind = LevelChallenge::create(type);
        for (std::sregex_iterator it(text.begin(), text.end(), placeholder), end; it != end; ++it)
            EXPECT_TRUE(kind->has_property((*it)[1].str())) << key << " {" << (*it)[1].str() << "}";
    }
}
