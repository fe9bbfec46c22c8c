// The English texts of the tower names and stats rows are in the content.

#include "engine/text/translation.h"
#include "tower_fixture.h"

namespace {

TEST_F(TowerTest, EveryTowerNameAndStatsRowHasAnEnglishText) {
    engine::Translation english(std::filesystem::path(COREHOLD_CONTENT_DIR) / "translations");
    for (TowerType type : Towers::CATALOGUE_ORDER) {
        const std::string key = towers().get_tower_name(type);
        EXPECT_TRUE(english.has_text(key)) << key;
    }
    ShotTower* tower = build();
    StatsBlock block = tower->get_stats();
    for (const StatsRow& row : block.items) EXPECT_TRUE(english.has_text(row.name)) << row.name;
    for (const StatsRow& row : block.damage_items) EXPECT_TRUE(english.has_text(row.name)) << row.name;
}

} // namespace
