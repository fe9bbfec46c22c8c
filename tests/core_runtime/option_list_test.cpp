// Floating option lists: the guards against double opening (wall clock and
// the reopen wait), the stagger of the items, panels made on the first
// opening, affordability and cost texts, and which clicks choose an item.

#include <gtest/gtest.h>

#include <utility>

#include "engine/scene/node2d.h"
#include "engine/text/translation.h"
#include "engine/widgets/panel_container.h"
#include "engine/widgets/theme.h"
#include "gameplay/cursor/cursor.h"
#include "gameplay/level/level.h"
#include "runtime_fixture.h"
#include "ui/floating_option_list/floating_option_item.h"
#include "ui/floating_option_list/floating_option_list.h"

using core_test::RuntimeFixture;
using engine::Vec2;

namespace {
struct Owner {
    engine::Node2D* node = nullptr;
    FloatingOptionList* list = nullptr;
    std::vector<FloatingOptionItem*> items;
};

/// An owner at `at` with a list of `n` items (cost 0 each, always affordable).
Owner make_owner(RuntimeFixture& rf, Vec2 at, int n) {
    Owner o;
    o.node = rf.f.level->make_child<engine::Node2D>("Owner");
    o.node->set_position(at);
    o.list = o.node->make_child<FloatingOptionList>();
    rf.ticks(1);
    for (int i = 0; i < n; ++i) {
        auto item = std::make_unique<FloatingOptionItem>();
        item->label = "ITEM_" + std::to_string(i);
        item->side = i % 2 ? FloatingOptionList::Side::LEFT : FloatingOptionList::Side::RIGHT;
        o.items.push_back(o.list->add_option(std::move(item)));
    }
    rf.ticks(1);
    return o;
}

bool growing(FloatingOptionItem* item) { return item->get_scale_spring()->target.as_vec2().x == 1.0f; }
} // namespace

TEST(OptionList, OneClickOpensOneListAndAClosedListWaitsBeforeReopening) {
    RuntimeFixture rf;
    rf.start();
    Owner a = make_owner(rf, {-200, 0}, 1);
    Owner b = make_owner(rf, {200, 0}, 1);
    a.list->appear();
    EXPECT_TRUE(a.list->active);
    rf.advance_clock(99);
    b.list->appear();  // within 100 ms of any opening
    EXPECT_FALSE(b.list->active);
    rf.advance_clock(1);
    b.list->appear();
    EXPECT_TRUE(b.list->active);

    rf.advance_clock(500);
    b.list->disappear();
    EXPECT_TRUE(b.list->just_disappeared);
    b.list->appear();
    EXPECT_FALSE(b.list->active);  // closed less than 0.05 s ago
    rf.ticks(4);
    EXPECT_FALSE(b.list->just_disappeared);
    b.list->appear();
    EXPECT_TRUE(b.list->active);
}

TEST(OptionList, ItemsGrowOneAfterAnotherRightColumnFirstAndAllShrinkOnClose) {
    RuntimeFixture rf;
    rf.start();
    Owner o = make_owner(rf, {0, 0}, 4);  // right: 0, 2; left: 1, 3
    o.items[2]->set_available(false);
    // The stagger waits run while paused too.
    rf.f.tree->set_paused(true);
    o.list->appear();
    const std::vector<FloatingOptionItem*> order = o.list->get_items();
    ASSERT_EQ(order, (std::vector<FloatingOptionItem*>{o.items[0], o.items[2], o.items[1], o.items[3]}));
    // Shown in order: items 0 (0 s), 1 (0.03 s), 3 (0.06 s); 2 is skipped.
    EXPECT_TRUE(growing(o.items[0]));
    EXPECT_FALSE(growing(o.items[1]));
    rf.ticks(1);
    EXPECT_FALSE(growing(o.items[1]));
    rf.ticks(1);  // 0.033 s
    EXPECT_TRUE(growing(o.items[1]));
    EXPECT_FALSE(growing(o.items[3]));
    rf.ticks(2);  // 0.067 s
    EXPECT_TRUE(growing(o.items[3]));
    EXPECT_FALSE(growing(o.items[2]));
    EXPECT_FALSE(o.items[2]->is_visible());
    // Items of one column stand one under the other, the size of their panels.
    EXPECT_GT(o.items[3]->get_size().y, 0.0f);
    EXPECT_GE(o.items[3]->get_position().y, o.items[1]->get_position().y + o.items[1]->get_size().y);

    int gone = 0;
    for (FloatingOptionItem* item : o.items) item->disappeared.connect([&] { ++gone; }, rf.picker);
    o.list->disappear();
    EXPECT_EQ(gone, 4);
    rf.ticks(12);  // 0.2 s: hidden after 0.15 s
    EXPECT_FALSE(o.list->is_visible());
    rf.f.tree->set_paused(false);
}

TEST(OptionList, PanelsAreMadeOnTheFirstOpeningAndLeftOnesAreMirrored) {
    RuntimeFixture rf;
    rf.start();
    Owner o = make_owner(rf, {0, 0}, 0);
    // A panel style whose sides differ, so a mirrored one shows.
    engine::StyleBox lopsided;
    lopsided.content_margin[engine::StyleBox::SIDE_LEFT] = 3;
    lopsided.content_margin[engine::StyleBox::SIDE_RIGHT] = 9;
    auto theme = std::make_shared<engine::Theme>();
    theme->set_stylebox("panel", "PanelContainer", lopsided);
    o.list->set_theme(theme);
    std::vector<FloatingOptionItem*> items;
    for (FloatingOptionList::Side side : {FloatingOptionList::Side::RIGHT, FloatingOptionList::Side::LEFT}) {
        auto item = std::make_unique<FloatingOptionItem>();
        item->side = side;
        item->label = "ITEM";
        item->type = FloatingOptionItem::Type::REFUNDABLE;
        item->cost = 7;
        items.push_back(o.list->add_option(std::move(item)));
    }
    rf.ticks(1);
    for (FloatingOptionItem* item : items) {
        EXPECT_FALSE(item->get_panel());
        EXPECT_FALSE(item->get_scale_spring());
        EXPECT_EQ(item->get_cost_text(), "+7");  // the state is there without the panel
    }

    o.list->appear();
    for (FloatingOptionItem* item : items) ASSERT_TRUE(item->get_panel());
    const auto margins = [](FloatingOptionItem* item) {
        const engine::StyleBox style = item->get_panel()->get_theme_stylebox("panel");
        return std::pair{style.content_margin[engine::StyleBox::SIDE_LEFT], style.content_margin[engine::StyleBox::SIDE_RIGHT]};
    };
    const auto first_in_row = [](FloatingOptionItem* item) { return item->get_panel()->get_child(0)->get_child(0)->get_name(); };
    EXPECT_EQ(margins(items[0]), (std::pair{3.0f, 9.0f}));
    EXPECT_EQ(margins(items[1]), (std::pair{9.0f, 3.0f}));
    EXPECT_EQ(first_in_row(items[0]), "IconBox");
    EXPECT_EQ(first_in_row(items[1]), "LabelBox");
    EXPECT_TRUE(growing(items[0]));

    // An item added to a list that has opened gets its panel at once.
    FloatingOptionItem* late = o.list->add_option(std::make_unique<FloatingOptionItem>());
    EXPECT_TRUE(late->get_panel());
}

TEST(OptionList, PurchasableItemsFollowTheWalletAndTheOwnersVerdict) {
    RuntimeFixture rf;
    Level& level = rf.start();
    Owner o = make_owner(rf, {0, 0}, 0);
    auto made = std::make_unique<FloatingOptionItem>();
    made->cost = 30;
    FloatingOptionItem* raw = nullptr;
    made->can_afford_callback = [&raw, &level] { return raw && level.get_current_gems() >= raw->cost; };
    FloatingOptionItem* item = o.list->add_option(std::move(made));
    raw = item;
    int chosen = 0;
    item->chosen.connect([&] { ++chosen; }, rf.picker);
    rf.ticks(1);
    level.spend_gems(level.get_current_gems());
    level.gain_gems(29);
    o.list->appear();
    EXPECT_FALSE(item->can_afford);
    EXPECT_EQ(item->get_panel_tint(), FloatingOptionItem::DISABLED_TINT);
    level.gain_gems(1);  // 30: white without reopening, once the wallet announces it
    rf.ticks(4);
    EXPECT_TRUE(item->can_afford);
    EXPECT_EQ(item->get_panel_tint(), (engine::Color{1, 1, 1, 1}));
    item->set_enabled(false);
    level.gain_gems(100);
    rf.ticks(4);
    EXPECT_EQ(item->get_panel_tint(), FloatingOptionItem::DISABLED_TINT);

    item->set_cost(-1);
    EXPECT_EQ(item->get_cost_text(), engine::tr(FloatingOptionItem::MAX_LEVEL_KEY));
    EXPECT_DOUBLE_EQ(item->get_cost_text_alpha(), 0.65);
    EXPECT_FALSE(item->is_cost_icon_visible());

    auto refund = std::make_unique<FloatingOptionItem>();
    refund->type = FloatingOptionItem::Type::REFUNDABLE;
    refund->cost = 12;
    refund->can_afford_callback = [] { return false; };  // never asked
    FloatingOptionItem* r = o.list->add_option(std::move(refund));
    auto plain = std::make_unique<FloatingOptionItem>();
    plain->type = FloatingOptionItem::Type::PLAIN;
    FloatingOptionItem* p = o.list->add_option(std::move(plain));
    rf.ticks(1);
    EXPECT_EQ(r->get_cost_text(), "+12");
    EXPECT_TRUE(r->can_afford);
    p->set_cost(40);
    EXPECT_EQ(p->cost, 0);
    EXPECT_EQ(p->get_cost_text(), "");
    EXPECT_EQ(chosen, 0);
}

TEST(OptionList, APressChoosesAPlainReleaseDoesNotAndADragFromTheOwnerDoes) {
    RuntimeFixture rf;
    rf.start();
    ASSERT_TRUE(Cursor::get_active_cursor());  // the level's own
    Owner o = make_owner(rf, {0, 0}, 1);
    FloatingOptionItem* item = o.items[0];
    int chosen = 0;
    item->chosen.connect([&] { ++chosen; }, rf.picker);
    o.list->appear();
    item->get_panel()->mouse_entered.emit();  // the pointer rests on the item
    ASSERT_TRUE(item->hovered);
    const Vec2 spot{700, 360};
    rf.click(spot, true);  // a press on the item picks it (and closes the list)
    EXPECT_EQ(chosen, 1);
    EXPECT_FALSE(o.list->active);

    rf.ticks(4);
    rf.advance_clock(500);
    o.list->appear();
    item->get_panel()->mouse_entered.emit();
    rf.click(spot, false);  // a release where the last press was: an ordinary click's end
    EXPECT_EQ(chosen, 1);
    // Pressed on the owner, dragged 12 units onto the item and let go: picked.
    rf.f.tree->push_input(engine::InputEvent::mouse_motion_event(spot + Vec2{12, 0}));
    rf.click(spot + Vec2{12, 0}, false);
    EXPECT_EQ(chosen, 2);
}

TEST(OptionList, FreeingTheOwnerFreesItsListAndANewLevelGetsANewLayer) {
    engine::ObjectId first_layer;
    {
        RuntimeFixture rf;
        rf.start();
        Owner o = make_owner(rf, {0, 0}, 1);
        ASSERT_TRUE(FloatingOptionList::canvas_layer);
        first_layer = FloatingOptionList::canvas_layer.id();
        EXPECT_EQ(o.list->get_parent(), FloatingOptionList::canvas_layer.get());
        engine::Handle<FloatingOptionList> list(o.list);
        o.node->queue_free();
        rf.ticks(1);
        EXPECT_FALSE(list);
    }
    RuntimeFixture rf;
    rf.start();
    make_owner(rf, {0, 0}, 1);
    ASSERT_TRUE(FloatingOptionList::canvas_layer);
    EXPECT_NE(FloatingOptionList::canvas_layer.id(), first_layer);
}
