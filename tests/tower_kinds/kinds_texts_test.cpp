// Every stats row a tower kind shows has an English text, with every upgrade
// that adds a row bought.

#include <filesystem>

#include "engine/text/translation.h"
#include "entities/tower/arrow_tower/arrow_tower.h"
#include "entities/tower/bank_tower/bank_tower.h"
#include "entities/tower/fire_tower/fire_tower.h"
#include "entities/tower/lightning_tower/lightning_tower.h"
#include "entities/tower/slow_tower/slow_tower.h"
#include "kinds_fixture.h"

namespace {

TEST_F(KindsTest, EveryKindsStatsRowHasAnEnglishText) {
    // These two are bought before any stats are read, because the rows they add appear only with
    // the upgrade.
    upgrades->set(UpgradeId::ARROW_TOWER_POISON, 2).set(UpgradeId::BANK_TOWER_DAMAGE, 0.015);
    engine::Translation english(std::filesystem::path(COREHOLD_CONTENT_DIR) / "translations");
    // The towers stand 400 units apart, one of each kind, and come from the full start-up, so the
    // stats are those of a tower in play.
    const std::vector<Tower*> towers = {build<ArrowTower>(), build<SlowTower>({400, 0}), build<BankTower>({800, 0}),
                                        build<LightningTower>({0, 400}), build<FireTower>({400, 400})};
    for (Tower* tower : towers) {
        StatsBlock block = tower->get_stats();
        EXPECT_TRUE(english.has_text(block.title)) << block.title;
        // The block's title is printed with the row's name, since several kinds can share a row
        // and the name alone would not show which tower lacks the text.
        for (const StatsRow& row : block.items) EXPECT_TRUE(english.has_text(row.name)) << block.title << " " << row.name;
        for (const StatsRow& row : block.damage_items) EXPECT_TRUE(english.has_text(row.name)) << row.name;
    }
}

} // namespace
