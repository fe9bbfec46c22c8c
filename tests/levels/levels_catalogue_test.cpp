#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "levels/levels.h"

namespace {

using LT = LevelType;

const Levels& full_levels() {
    static const Levels levels(Levels::Edition{});
    return levels;
}

TEST(LevelOrder, DiffersFromEnumForArtifactLevels) {
    EXPECT_EQ(static_cast<int>(LT::LEVEL_ARTIFACT_LIGHT), 12);
    EXPECT_EQ(Levels::get_level_order(LT::LEVEL_ARTIFACT_LIGHT), 11);
    EXPECT_EQ(Levels::get_level_order(LT::LEVEL_ARTIFACT_FIRE), 12);
    EXPECT_EQ(Levels::get_level_order(LT::LEVEL_ARTIFACT_ICE), 13);
    EXPECT_EQ(Levels::get_level_order(LT::LEVEL_ARTIFACT_WIND), 14);
    EXPECT_EQ(Levels::get_level_order(LT::LEVEL_ARTIFACT_EARTH), 15);
    EXPECT_EQ(Levels::get_level_order(LT::LEVEL_10), 10);
    EXPECT_EQ(Levels::get_level_type_by_order(13), LT::LEVEL_ARTIFACT_ICE);
    for (int order = 1; order <= 15; ++order)
        EXPECT_EQ(Levels::get_level_order(*Levels::get_level_type_by_order(order)), order);
}

TEST(LevelOrder, OutsideOneToFifteenNamesNoLevel) {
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
    EXPECT_EQ(mode_from_name("normal"), std::nullopt);
}

} // namespace
