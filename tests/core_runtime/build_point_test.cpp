// Build points: the unlock price curve, unlocks for gems, building from the
// list, the list's items made only once it opens, the double click, and the
// order in which a press reaches the open lists and the point under the
// pointer.

#include <gtest/gtest.h>

#include <limits>

#include "entities/build_point/build_point.h"
#include "entities/tower/tower.h"
#include "entities/tower/tower_kinds.h"
#include "entities/tower/towers.h"
#include "engine/widgets/gui_root.h"
#include "engine/widgets/v_box_container.h"
#include "gameplay/level/level.h"
#include "gameplay/level/towers_catalogue_link.h"
#include "runtime_fixture.h"
#include "ui/floating_option_list/floating_option_item.h"
#include "ui/floating_option_list/floating_option_list.h"

using core_test::RuntimeFixture;
using engine::Vec2;

namespace {
std::vector<BuildPoint*> points_of(Level& level) {
    std::vector<BuildPoint*> out;
    for (engine::ObjectId id : level.build_points)
        if (auto* p = engine::object_cast<BuildPoint>(engine::object_from_id(id))) out.push_back(p);
    return out;
}
} // namespace

TEST(BuildPointPrices, UnlockCurveGrowsByHalfAndRoundsUpToTens) {
    const BuildPoint::CostCurve& unlock = BuildPoint::unlock_cost_callable;
    const std::vector<int64_t> first_seven{100, 250, 500, 1000, 2000, 3000, 4500};
    for (int n = 0; n < 7; ++n) EXPECT_EQ(unlock(n), first_seven[size_t(n)]) << n;
    EXPECT_EQ(unlock(7), 6750);
    EXPECT_EQ(unlock(8), 10130);  // 2000 x 1.5^4 = 10125, up to the next ten
    EXPECT_EQ(unlock(-3), 100);
    // Far out the price stops at the largest whole number instead of wrapping.
    EXPECT_EQ(unlock(200), std::numeric_limits<int64_t>::max());
    EXPECT_EQ(BuildPoint::build_cost_callable({})(3), 0);
    EXPECT_EQ(BuildPoint::get_unlock_cost(), 0);  // no level
}

TEST(BuildPoint, EndlessWallsAreLockedAndBuyingOneRaisesThePrice) {
    RuntimeFixture rf;
    Level& level = rf.start(Mode::ENDLESS);
    std::vector<BuildPoint*> points = points_of(level);
    int locked = 0;
    BuildPoint* normal = nullptr;
    std::vector<BuildPoint*> lockeds;
    for (BuildPoint* p : points) {
        if (!p->unlocked) {
            ++locked;
            lockeds.push_back(p);
        } else {
            normal = p;
        }
    }
    ASSERT_GE(lockeds.size(), 2u);
    ASSERT_TRUE(normal);
    EXPECT_EQ(points.size() - size_t(locked), 2u);  // the two buildable walls
    level.gain_gems(1000);
    const int64_t gems = level.get_current_gems();
    EXPECT_FALSE(level.unlock_build_point(normal->coords));  // already open: nothing spent
    EXPECT_FALSE(level.unlock_build_point({40, 40}));        // no point there
    EXPECT_EQ(level.get_current_gems(), gems);
    EXPECT_EQ(BuildPoint::get_unlock_cost(), 100);
    EXPECT_TRUE(level.unlock_build_point(lockeds[0]->coords));
    EXPECT_EQ(level.get_current_gems(), gems - 100);
    EXPECT_TRUE(lockeds[0]->unlocked);
    EXPECT_EQ(level.get_unlocked_build_point_count(), 1);
    EXPECT_EQ(BuildPoint::get_unlock_cost(), 250);
    ASSERT_FALSE(Level::action_list.empty());
    EXPECT_EQ(Level::action_list.back().coords, lockeds[0]->coords);
    // Too few gems: nothing is spent and the point stays locked.
    level.spend_gems(level.get_current_gems() - 249);
    EXPECT_FALSE(level.unlock_build_point(lockeds[1]->coords));
    EXPECT_EQ(level.get_current_gems(), 249);
    EXPECT_FALSE(lockeds[1]->unlocked);
}

TEST(BuildPoint, OffersTheUnlockedKindsAndBuildsOnDoubleClick) {
    RuntimeFixture rf;
    Level& level = rf.start();
    std::vector<BuildPoint*> points = points_of(level);
    ASSERT_EQ(points.size(), 2u);
    BuildPoint* point = points[0];
    ASSERT_EQ(point->option_items.size(), 2u);
    EXPECT_EQ(point->option_items[0].tower, "ARROW");
    EXPECT_EQ(point->option_items[1].tower, "FIRE");
    FloatingOptionList* list = point->get_option_list();
    const Vec2 at = rf.on_screen(point->get_global_position());

    // Too few gems: the first click opens the list, the second closes it again.
    level.spend_gems(level.get_current_gems());
    level.gain_gems(29);
    rf.click(at);
    EXPECT_TRUE(list->active);
    rf.advance_clock(120);
    rf.click(at);
    EXPECT_FALSE(list->active);
    EXPECT_TRUE(rf.catalogue->made.empty());

    // Enough gems: a quick double click builds the first kind offered.
    rf.ticks(10);
    rf.advance_clock(1000);
    level.gain_gems(1);
    rf.click(at);
    EXPECT_TRUE(list->active);
    rf.advance_clock(120);
    rf.click(at);
    ASSERT_EQ(rf.catalogue->made.size(), 1u);
    EXPECT_EQ(rf.catalogue->made[0].kind, "ARROW");
    EXPECT_EQ(rf.catalogue->made[0].coords, point->coords);
    EXPECT_EQ(level.get_current_gems(), 0);
    EXPECT_FALSE(point->active);
    EXPECT_FALSE(point->is_visible());
    rf.ticks(1);
    EXPECT_EQ(level.built_towers.size(), 1u);
}

TEST(BuildPoint, MakesItsItemsWhenTheListFirstOpensAndKeepsThem) {
    RuntimeFixture rf;
    Level& level = rf.start();
    std::vector<BuildPoint*> points = points_of(level);
    ASSERT_EQ(points.size(), 2u);
    BuildPoint* point = points[0];
    FloatingOptionList* list = point->get_option_list();
    // The offer is known from the start; nothing of the list is made.
    ASSERT_EQ(point->option_items.size(), 2u);
    for (BuildPoint* p : points) {
        EXPECT_TRUE(p->get_option_list()->get_items().empty());
        EXPECT_FALSE(p->get_option_list()->get_right_column());
        EXPECT_FALSE(p->option_items.front().item);
    }

    level.spend_gems(level.get_current_gems());
    level.gain_gems(40);  // the arrow tower (30), not the fire tower (50)
    const Vec2 at = rf.on_screen(point->get_global_position());
    rf.click(at);
    ASSERT_TRUE(list->active);
    const std::vector<FloatingOptionItem*> items = list->get_items();
    ASSERT_EQ(items.size(), 2u);
    const TowerCatalogueLink& catalogue = TowerCatalogueLink::current();
    const std::vector<std::string> kinds{"ARROW", "FIRE"};
    for (size_t i = 0; i < items.size(); ++i) {
        SCOPED_TRACE(kinds[i]);
        EXPECT_EQ(point->option_items[i].item.get(), items[i]);
        EXPECT_EQ(items[i]->label, catalogue.get_tower_name(kinds[i], Enchants::Type::NONE));
        EXPECT_EQ(items[i]->get_cost_text(), std::to_string(catalogue.get_build_cost(kinds[i])));
        EXPECT_TRUE(items[i]->get_panel());
    }
    EXPECT_TRUE(items[0]->can_afford);
    EXPECT_FALSE(items[1]->can_afford);
    EXPECT_EQ(items[1]->get_panel_tint(), FloatingOptionItem::DISABLED_TINT);
    EXPECT_TRUE(points[1]->get_option_list()->get_items().empty());
    const engine::VBoxContainer* column = list->get_right_column();
    ASSERT_TRUE(column);
    const Vec2 column_at = column->get_position();
    const Vec2 column_size = column->get_size();
    EXPECT_GT(column_size.y, 0.0f);

    // Closed and opened again: the same items, the column where it stood the first time.
    rf.ticks(4);
    rf.advance_clock(500);
    rf.click({5, 5});
    ASSERT_FALSE(list->active);
    rf.ticks(10);
    rf.advance_clock(500);
    rf.click(at);
    ASSERT_TRUE(list->active);
    EXPECT_EQ(list->get_items(), items);
    EXPECT_EQ(column->get_position(), column_at);
    EXPECT_EQ(column->get_size(), column_size);

    // Choosing through the list builds that kind and pays for it.
    rf.ticks(4);
    items[0]->choose();
    ASSERT_EQ(rf.catalogue->made.size(), 1u);
    EXPECT_EQ(rf.catalogue->made[0].kind, "ARROW");
    EXPECT_EQ(rf.catalogue->made[0].coords, point->coords);
    EXPECT_EQ(level.get_current_gems(), 10);
    EXPECT_FALSE(point->active);
    EXPECT_FALSE(list->active);
}

TEST(PointerOrder, APressClosesOpenListsFirstAndReachesThePointOnce) {
    RuntimeFixture rf;
    Level& level = rf.start();
    std::vector<BuildPoint*> points = points_of(level);
    ASSERT_EQ(points.size(), 2u);
    FloatingOptionList* first = points[0]->get_option_list();
    FloatingOptionList* second = points[1]->get_option_list();
    std::vector<std::string> seen;
    FloatingOptionList::static_signals.option_list_appeared.connect(
        [&](engine::ObjectId id) { seen.push_back(id == first->get_instance_id() ? "open 1" : "open 2"); }, rf.picker);
    FloatingOptionList::static_signals.option_list_disappeared.connect(
        [&](engine::ObjectId id) { seen.push_back(id == first->get_instance_id() ? "close 1" : "close 2"); }, rf.picker);

    rf.click(rf.on_screen(points[0]->get_global_position()));
    rf.advance_clock(500);
    // A press on the other point closes the first list, then opens the second, once.
    rf.click(rf.on_screen(points[1]->get_global_position()));
    EXPECT_EQ(seen, (std::vector<std::string>{"open 1", "close 1", "open 2"}));
    EXPECT_FALSE(first->active);
    EXPECT_TRUE(second->active);
    EXPECT_TRUE(level.tower_or_build_menu_active);

    // A press on the owner of an open list closes it and does not reopen it.
    seen.clear();
    rf.advance_clock(500);
    rf.click(rf.on_screen(points[1]->get_global_position()));
    EXPECT_EQ(seen, std::vector<std::string>{"close 2"});
    EXPECT_FALSE(level.tower_or_build_menu_active);
    // A press on empty ground only closes.
    seen.clear();
    rf.ticks(10);
    rf.advance_clock(500);
    rf.click(rf.on_screen(points[1]->get_global_position()));
    rf.advance_clock(500);
    rf.click({5, 5});
    EXPECT_EQ(seen, (std::vector<std::string>{"open 2", "close 2"}));
}

TEST(BuildPoint, AKindThatCannotBeMadeCostsNothing) {
    RuntimeFixture rf;
    Level& level = rf.start();
    BuildPoint* point = points_of(level).front();
    rf.catalogue->unlocked = {"SLOW"};  // the fake catalogue makes no such tower
    struct NoTowers : core_test::FakeCatalogue {
        std::unique_ptr<engine::Node2D> instantiate(const TowerPlan&) const override { return nullptr; }
    };
    TowerCatalogueLink::install(std::make_shared<NoTowers>());
    level.gain_gems(500);
    const int64_t gems = level.get_current_gems();
    EXPECT_FALSE(point->build_tower("ARROW"));
    EXPECT_EQ(level.get_current_gems(), gems);
    EXPECT_TRUE(point->active);
}

TEST(TowersCatalogueLink, ReadsKindsPricesAndNamesFromTheTowerCatalogue) {
    RuntimeFixture rf;
    rf.upgrades().set(UpgradeId::ARROW_TOWER_UNLOCK, 1, 1);
    rf.upgrades().set(UpgradeId::FIRE_TOWER_UNLOCK, 1, 1);
    rf.start();
    TowersCatalogueLink link;
    EXPECT_EQ(link.get_unlocked_towers(), (std::vector<std::string>{"ARROW", "FIRE"}));
    EXPECT_EQ(link.get_build_cost("ARROW"), 1);  // the first arrow tower
    EXPECT_EQ(link.get_icon("FIRE"), "entities/tower/fire_tower/sprites/icon.png");
    EXPECT_EQ(link.get_tower_name("ARROW", Enchants::Type::NONE), "ARROW_TOWER");
    EXPECT_EQ(link.get_build_cost("NO_SUCH_TOWER"), 0);
    EXPECT_EQ(link.instantiate({.kind = "NO_SUCH_TOWER"}), nullptr);
    engine::Node2D plain;
    EXPECT_EQ(link.get_upgrade_cost(plain), -1);
    EXPECT_FALSE(link.upgrade(plain));
}

TEST(PointerOrder, ItemsThatHaveNotGrownYetLeaveThePressToTheMap) {
    RuntimeFixture rf;
    rf.f.tree->get_root()->make_child<engine::GuiRoot>();  // the widgets take presses first
    Level& level = rf.start();
    std::vector<BuildPoint*> points = points_of(level);
    ASSERT_EQ(points.size(), 2u);
    rf.click(rf.on_screen(points[0]->get_global_position()));
    ASSERT_TRUE(points[0]->get_option_list()->active);
    // At once, before the first list's items have grown a step.
    rf.advance_clock(500);
    rf.click(rf.on_screen(points[1]->get_global_position()));
    EXPECT_FALSE(points[0]->get_option_list()->active);
    EXPECT_TRUE(points[1]->get_option_list()->active);
}

TEST(BuildPoint, BuildsARealTowerThatStandsAndGivesThePointBackWhenDemolished) {
    RuntimeFixture rf;
    rf.upgrades().set(UpgradeId::ARROW_TOWER_UNLOCK, 1, 1);
    Towers catalogue;
    register_tower_kinds(catalogue);
    TowerCatalogueLink::install(std::make_shared<TowersCatalogueLink>(&catalogue));
    Level& level = rf.start();
    BuildPoint* point = points_of(level).front();
    ASSERT_EQ(point->option_items.size(), 1u);
    level.gain_gems(100);
    const int64_t gems = level.get_current_gems();
    ASSERT_TRUE(point->build_tower("ARROW"));
    point->disable();  // as the replay does after a build
    rf.ticks(2);
    EXPECT_EQ(level.get_current_gems(), gems - 1);  // the first arrow tower's price
    ASSERT_EQ(level.built_towers.size(), 1u);
    auto* tower = engine::object_cast<Tower>(engine::object_from_id(level.built_towers.front()));
    ASSERT_TRUE(tower);
    EXPECT_EQ(tower->coords, point->coords);
    EXPECT_TRUE(tower->build_point.refers_to(point));
    ASSERT_FALSE(Level::action_list.empty());
    EXPECT_EQ(Level::action_list.back().type, LevelInterface::ActionType::BUILD_TOWER);
    EXPECT_FALSE(point->is_visible());

    tower->demolish();
    rf.ticks(1);
    EXPECT_TRUE(point->active);
    EXPECT_TRUE(point->is_visible());
    EXPECT_TRUE(level.built_towers.empty());
}
