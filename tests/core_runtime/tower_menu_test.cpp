// A real tower's menu in a real level: hovering shows the tower in the stats
// panel, and quick-menu mode shows the next level and price above it and
// upgrades on a single click without opening a list.

#include <gtest/gtest.h>

#include "engine/widgets/label.h"
#include "entities/build_point/build_point.h"
#include "entities/tower/tower.h"
#include "entities/tower/tower_kinds.h"
#include "entities/tower/tower_options.h"
#include "entities/tower/towers.h"
#include "gameplay/level/level.h"
#include "gameplay/level/tower_stats_link.h"
#include "gameplay/level/towers_catalogue_link.h"
#include "runtime_fixture.h"

using core_test::RuntimeFixture;

namespace {

// Builds on the first id that still resolves to a BuildPoint and returns the newest registered
// tower. A refused build gives null at once; the remaining points are not tried.
Tower* build_arrow_tower(RuntimeFixture& rf, Level& level) {
    for (engine::ObjectId id : level.build_points)
        if (auto* point = engine::object_cast<BuildPoint>(engine::object_from_id(id))) {
            if (!point->build_tower("ARROW")) return nullptr;
            rf.ticks(2);
            return level.built_towers.empty()
                       ? nullptr
                       : engine::object_cast<Tower>(engine::object_from_id(level.built_towers.back()));
        }
    return nullptr;
}

TEST(TowerMenu, HoverShowsTheTowerAndQuickMenuModeUpgradesOnOneClick) {
    RuntimeFixture rf;
    rf.upgrades().set(UpgradeId::ARROW_TOWER_UNLOCK, 1, 1).set(UpgradeId::TOWER_UPGRADE_UNLOCK, 1, 1);
    Towers catalogue;
    register_tower_kinds(catalogue);
    // Takes the place of the fake catalogue that rf installed, so the build point makes a real
    // Tower. It has to happen before the build.
    TowerCatalogueLink::install(std::make_shared<TowersCatalogueLink>(&catalogue));
    Level& level = rf.start();
    level.gain_gems(1000);
    Tower* tower = build_arrow_tower(rf, level);
    ASSERT_TRUE(tower);
    TowerOptions* menu = TowerOptions::of(*tower);
    ASSERT_TRUE(menu);

    // The menu's handlers are called directly, so neither the picker nor the camera plays a part
    // here.
    menu->on_pointer_entered();
    EXPECT_EQ(level.get_tower_stats()->active_node(), tower);
    menu->on_pointer_left();
    EXPECT_EQ(level.get_tower_stats()->active_node(), nullptr);

    level.change_quick_menu_active(true);
    ASSERT_TRUE(level.quick_menu_active);
    // Kept for the comparison after the click: at level 1 the text holds a 1 and a 2, and the
    // upgrade to level 2 must change it.
    const std::string before = menu->get_quick_menu()->get_text();
    EXPECT_NE(before.find('1'), std::string::npos) << before;
    EXPECT_NE(before.find('2'), std::string::npos) << before;
    menu->on_click();
    EXPECT_EQ(tower->level, 2);
    EXPECT_FALSE(menu->get_main_list()->active) << "quick-menu clicks open no list";
    EXPECT_NE(menu->get_quick_menu()->get_text(), before);

    // The same click with the mode off leaves the tower at level 2, which shows that the upgrade
    // above came from quick-menu mode.
    level.change_quick_menu_active(false);
    menu->on_click();
    EXPECT_EQ(tower->level, 2);

    // Hovering an enchant kind shows a hidden, enchanted preview of the tower; leaving frees it.
    int announced = 0;
    // The scoped connection lasts until the test ends, so it also covers the hiding of the
    // preview. The counter is declared first and therefore outlives it.
    auto counting = Tower::static_signals.enchant_added.connect_scoped([&](Enchants::Type) { ++announced; });
    menu->show_preview_tower(Enchants::Type::LIGHT);
    Tower* preview = menu->preview_tower.get();
    ASSERT_TRUE(preview);
    rf.ticks(1);
    EXPECT_TRUE(preview->preview);
    EXPECT_FALSE(preview->is_visible());
    EXPECT_EQ(preview->level, 2);
    EXPECT_EQ(preview->enchant, Enchants::Type::LIGHT);
    EXPECT_TRUE(preview->enchant_node);
    // Both towers are at level 2 and only the preview carries LIGHT, so the factor is the
    // enchant's: a range of 100 would become 150.
    EXPECT_NEAR(preview->get_fire_range(), tower->get_fire_range() * 1.5, 1e-9);
    EXPECT_EQ(level.get_tower_stats()->active_node(), preview);
    EXPECT_EQ(level.built_towers.size(), 1u) << "a preview never registers";
    EXPECT_EQ(announced, 0) << "previews never announce their enchant class-wide (they are never demolished)";
    // The handle turns false once the node is freed, whereas the raw pointer would dangle. Freeing
    // is checked only after some ticks, not straight after the hide call.
    engine::Handle<Tower> gone(preview);
    menu->hide_preview_tower();
    rf.ticks(12);
    EXPECT_FALSE(gone);
    EXPECT_EQ(level.get_tower_stats()->active_node(), nullptr);
    // The link was made with the address of the local catalogue, which is destroyed before rf, so
    // it is uninstalled while that catalogue still exists.
    TowerCatalogueLink::install(nullptr);
}

} // namespace
