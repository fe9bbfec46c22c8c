// The stats panel: a tower's next-level preview in quick-menu mode, the
// upgrade line, the fallback to the pinned (marked) enemy and the throttled
// refresh.

#include <gtest/gtest.h>

#include "engine/text/translation.h"
#include "engine/widgets/label.h"
#include "engine/widgets/panel_container.h"
#include "engine/widgets/rich_text_label.h"
#include "engine/widgets/v_box_container.h"
#include "entities/enemy/enemy.h"
#include "entities/tower/arrow_tower/arrow_tower.h"
#include "entities/tower/tower_options.h"
#include "entities/tower/towers.h"
#include "gameplay/enchant/enchants.h"
#include "gameplay/level/spawn_manager.h"
#include "gameplay/tiles/tiles.h"
#include "hud_fixture.h"
#include "ui/hud/tower_stats.h"
#include "ui/floating_option_list/floating_option_item.h"
#include "ui/hud/tower_stats_line.h"

namespace {

using hud_test::HudFixture;
using test_support::LevelFixture;
using T = Enemies::Types;

// Each test gets its own level with one wave of two grunts. `level` and `panel` are borrowed from
// what `h` owns: null until SetUp has run, and not to be kept beyond the test.
struct StatsPanelTest : ::testing::Test {
    HudFixture h{LevelFixture::row_with_waves({LevelFixture::wave_of(T::GRUNT, 2, 0.3)})};
    Level* level = nullptr;
    TowerStats* panel = nullptr;

    void SetUp() override {
        // Set before the level starts, so that the level begins with tower upgrades already
        // unlocked; the preview tests build on that.
        h.f.upgrades->set(UpgradeId::TOWER_UPGRADE_UNLOCK, 1.0, 1);
        level = &h.start();
        panel = h.hud->get_tower_stats();
        // A fatal failure in SetUp keeps the test body from running, so the tests use `panel`
        // without a null check of their own.
        ASSERT_NE(panel, nullptr);
    }

    // Puts an arrow tower in the middle of `cell` and returns a borrowed pointer, as the level
    // owns the tower after add_child. Cell {3, 0} becomes (3.5, 0.5) * CELL_SIZE in the tiles'
    // space, then a world point, then a point in the level's space, because the tower becomes the
    // level's child.
    ArrowTower* tower_at(engine::Vec2i cell) {
        auto tower = ArrowTower::Scene::instantiate();
        const engine::Vec2 world =
            level->get_tiles()->to_global((cell.to_vec2() + engine::Vec2{0.5f, 0.5f}) * Tiles::CELL_SIZE);
        tower->set_position(level->to_local(world));
        tower->coords = cell;
        auto* made = static_cast<ArrowTower*>(level->add_child(std::move(tower)));
        h.f.ticks(2);
        return made;
    }

    // Starts a wave itself and gives the front active enemy three ticks later, or null if none is
    // out yet; callers assert on the result before using it.
    Enemy* first_enemy() {
        level->_on_start_wave_button_pressed();
        h.f.ticks(3);
        const std::vector<Enemy*> enemies = level->get_active_enemies();
        return enemies.empty() ? nullptr : enemies.front();
    }

    /// The values of the top list's lines, in order.
    std::vector<std::string> top_values() const {
        std::vector<std::string> out;
        // Children of another type are passed over, so only real stat lines enter the comparison.
        for (const auto& child : panel->get_top_list()->children())
            if (auto* line = engine::object_cast<TowerStatsLine>(child.get())) out.push_back(line->stat_value);
        return out;
    }
    // The values the top list should show for `block`: items first, then damage items, without
    // hidden or tagged rows. The tests compare the result with top_values() element by element, so
    // both the order and the filter must match what the panel builds.
    static std::vector<std::string> values_of(const StatsBlock& block) {
        std::vector<std::string> out;
        for (const auto* list : {&block.items, &block.damage_items})
            for (const StatsRow& row : *list)
                if (!row.hidden && row.tags.empty()) out.push_back(row.value);
        return out;
    }
    bool any_line_upgraded() const {
        for (const auto& child : panel->get_top_list()->children())
            if (auto* line = engine::object_cast<TowerStatsLine>(child.get()); line && line->is_upgraded) return true;
        return false;
    }
};

// The argument of get_stats counts levels ahead: 0 is the tower as it stands, 1 its next level.
// The tower appears only once here, so switching the mode must itself refresh the open panel, in
// both directions.
TEST_F(StatsPanelTest, QuickMenuModePreviewsTheNextLevel) {
    ArrowTower* tower = tower_at({3, 0});
    panel->appear(*tower);
    EXPECT_EQ(top_values(), values_of(tower->get_stats(0)));
    EXPECT_FALSE(any_line_upgraded());
    EXPECT_FALSE(panel->get_upgrade_cost()->is_visible());
    EXPECT_TRUE(panel->get_shortcut_hint_container()->is_visible()) << "the upgrade shortcut hint";
    EXPECT_EQ(panel->get_shortcut_hint()->get_text(), "[Shift]");

    level->change_quick_menu_active(true);
    EXPECT_TRUE(panel->last_called_with_upgrade_stats);
    EXPECT_EQ(top_values(), values_of(tower->get_stats(1)));
    // If both levels had equal values, the comparison above would pass even for a panel that
    // ignored the mode.
    EXPECT_NE(values_of(tower->get_stats(1)), values_of(tower->get_stats(0))) << "the preview shows other values";
    EXPECT_TRUE(any_line_upgraded());
    EXPECT_TRUE(panel->get_upgrade_cost()->is_visible());
    // The hint and the cost line take turns: the hint shows outside quick-menu mode, the cost
    // inside it.
    EXPECT_FALSE(panel->get_shortcut_hint_container()->is_visible());

    level->change_quick_menu_active(false);
    EXPECT_FALSE(panel->last_called_with_upgrade_stats);
    EXPECT_EQ(top_values(), values_of(tower->get_stats(0)));
}

TEST_F(StatsPanelTest, AMaxedTowerAndAPreviewNeverPreview) {
    ArrowTower* tower = tower_at({3, 0});
    Services& s = *h.f.services;
    const Towers* towers = s.find<Towers>();
    // Used when the services hold no Towers, so the maximum level can be read either way.
    const Towers fallback;
    // Written straight to the field, without going through an upgrade.
    tower->level = (towers ? towers : &fallback)->get_max_level(TowerType::ARROW);
    // The mode is on before the tower appears, the reverse of the test above, so appear() has to
    // decide against the preview by looking at the tower.
    level->change_quick_menu_active(true);
    panel->appear(*tower);
    EXPECT_FALSE(panel->last_called_with_upgrade_stats);
    EXPECT_FALSE(panel->get_upgrade_cost()->is_visible());
    EXPECT_FALSE(panel->get_shortcut_hint_container()->is_visible());

    ArrowTower* preview = tower_at({4, 0});
    preview->preview = true;
    panel->appear(*preview);
    EXPECT_FALSE(panel->last_called_with_upgrade_stats);
    // An explicit request must be turned down as well, not just the one that follows from the
    // mode.
    panel->show_upgrade_stats(*preview);
    EXPECT_FALSE(panel->last_called_with_upgrade_stats);
    EXPECT_FALSE(panel->get_upgrade_cost()->is_visible());
    EXPECT_FALSE(panel->get_shortcut_hint_container()->is_visible());
}

TEST_F(StatsPanelTest, EnemiesShowNoPreviewNoEnchantNoUpgradeLine) {
    Enemy* enemy = first_enemy();
    ASSERT_NE(enemy, nullptr);
    // Would bring up the preview for an upgradable tower; with an enemy shown it must change
    // nothing.
    level->change_quick_menu_active(true);
    panel->appear(*enemy);
    EXPECT_EQ(panel->get_active_node(), enemy);
    EXPECT_TRUE(enemy->stats_active);
    EXPECT_FALSE(panel->last_called_with_upgrade_stats);
    EXPECT_FALSE(panel->get_enchant_box()->is_visible());
    EXPECT_FALSE(panel->get_upgrade_cost()->is_visible());
    EXPECT_FALSE(panel->get_shortcut_hint_container()->is_visible());
    EXPECT_EQ(panel->get_title_label()->get_text(), engine::tr(enemy->get_stats().title));
}

TEST_F(StatsPanelTest, ClosingFallsBackToThePinnedEnemy) {
    Enemy* enemy = first_enemy();
    ASSERT_NE(enemy, nullptr);
    ArrowTower* tower = tower_at({3, 0});
    panel->pin_node(*enemy);
    EXPECT_EQ(panel->get_active_node(), enemy) << "nothing was shown: the pin shows at once";
    panel->appear(*tower);
    EXPECT_EQ(panel->get_active_node(), tower);
    // The flag follows the panel: appear() sets it on the shown enemy and the tower taking over
    // clears it.
    EXPECT_FALSE(enemy->stats_active);
    panel->disappear();
    EXPECT_EQ(panel->get_active_node(), enemy) << "back to the marked enemy";

    // Unpinning removes only the fallback. The enemy is still the shown node, so one more
    // disappear() is needed to empty the panel.
    panel->unpin_node(*enemy);
    EXPECT_EQ(panel->get_active_node(), enemy) << "unmarking the shown enemy keeps it shown";
    panel->disappear();
    // The node is let go at once, while the fade and the slide still have to run; half a second is
    // enough for both to end.
    EXPECT_EQ(panel->get_active_node(), nullptr);
    h.f.seconds(0.5);
    EXPECT_NEAR(panel->get_opacity(), 0.0, 1e-6);
    EXPECT_NEAR(panel->get_slide(), -TowerStats::SLIDE_DISTANCE, 1.0);
}

TEST_F(StatsPanelTest, AFreedPinLeavesThePanelClosed) {
    Enemy* enemy = first_enemy();
    ASSERT_NE(enemy, nullptr);
    ArrowTower* tower = tower_at({3, 0});
    panel->pin_node(*enemy);
    panel->appear(*tower);
    // queue_free() only marks the enemy, and the tick carries out the deletion. From there on
    // `enemy` dangles and must not be read; the panel has to notice that its pin is gone.
    enemy->queue_free();
    h.f.ticks(1);
    panel->disappear();
    EXPECT_EQ(panel->get_active_node(), nullptr);
    EXPECT_EQ(panel->get_pinned_node(), nullptr);
}

TEST_F(StatsPanelTest, ADeadEnemyShowsNothing) {
    Enemy* enemy = first_enemy();
    ASSERT_NE(enemy, nullptr);
    // The enemy is still in the level and the pointer is valid, so appear() must go by this flag.
    enemy->is_dead = true;
    panel->appear(*enemy);
    EXPECT_EQ(panel->get_active_node(), nullptr);
    EXPECT_FALSE(panel->is_visible());
}

// The third argument asks for a throttled refresh, where a later call replaces the waiting one.
// Tower then enemy leaves the enemy, which is not shown: 0 builds. Enemy then tower leaves the
// tower: 1 build, not 2.
TEST_F(StatsPanelTest, ThrottledRefreshesRunOnceWithTheLastArguments) {
    ArrowTower* tower = tower_at({3, 0});
    Enemy* enemy = first_enemy();
    ASSERT_NE(enemy, nullptr);
    panel->appear(*tower);
    // Taken after appear(), so that building the panel's first content is not counted.
    const int builds = panel->content_builds;
    panel->update_stats(*tower, std::nullopt, true);
    panel->update_stats(*enemy, std::nullopt, true);
    h.f.seconds(0.1);
    EXPECT_EQ(panel->content_builds, builds) << "the later call names a node that is not shown";
    panel->update_stats(*enemy, std::nullopt, true);
    panel->update_stats(*tower, std::nullopt, true);
    h.f.seconds(0.1);
    EXPECT_EQ(panel->content_builds, builds + 1);
}

TEST_F(StatsPanelTest, AnEnchantedTowerShowsItsEnchantBox) {
    ArrowTower* tower = tower_at({3, 0});
    panel->appear(*tower);
    EXPECT_FALSE(panel->get_enchant_box()->is_visible());
    ASSERT_TRUE(Enchants::add_enchant_to_tower(*tower, Enchants::Type::FIRE));
    h.f.ticks(1);
    // Called without the throttle argument, so the checks can follow at once with no time passing.
    panel->update_stats(*tower);
    EXPECT_TRUE(panel->get_enchant_box()->is_visible());
    EXPECT_FALSE(panel->get_enchant_description()->get_text().empty());
    EXPECT_EQ(panel->get_enchant_description()->get_text().find('{'), std::string::npos) << "every value is filled in";
    EXPECT_EQ(panel->get_title_label()->get_theme_color("font_color"), Enchants::get_enchant_color(Enchants::Type::FIRE));
}

// The level talks to a TowerStatsLink, not to the panel. Calls on the link must arrive at the
// panel, and its active_node() must report the panel's node. The preview is switched here with
// quick-menu mode left off, so the explicit calls work without it.
TEST_F(StatsPanelTest, TheLevelReachesThePanelThroughItsLink) {
    ArrowTower* tower = tower_at({3, 0});
    TowerStatsLink* link = level->get_tower_stats();
    ASSERT_NE(link, nullptr);
    link->appear(*tower);
    EXPECT_EQ(panel->get_active_node(), tower);
    EXPECT_EQ(link->active_node(), tower);
    link->show_upgrade_stats(*tower);
    EXPECT_TRUE(panel->last_called_with_upgrade_stats);
    link->hide_upgrade_stats(*tower);
    EXPECT_FALSE(panel->last_called_with_upgrade_stats);
}

TEST_F(StatsPanelTest, HoveringTheMenusUpgradePreviewsTheNextLevel) {
    ArrowTower* tower = tower_at({3, 0});
    TowerOptions* options = TowerOptions::of(*tower);
    ASSERT_NE(options, nullptr);
    options->show_options();
    h.f.ticks(2);
    FloatingOptionItem* upgrade = options->upgrade_item.get();
    ASSERT_NE(upgrade, nullptr);
    level->get_tower_stats()->appear(*tower);  // as the hovered tower does
    ASSERT_EQ(panel->get_active_node(), tower);
    // The signal is emitted by hand in place of a real pointer; what is tested is the path from
    // the menu item to the panel.
    upgrade->hover_changed.emit(true);
    EXPECT_TRUE(panel->last_called_with_upgrade_stats);
    upgrade->hover_changed.emit(false);
    EXPECT_FALSE(panel->last_called_with_upgrade_stats);
}

} // namespace
