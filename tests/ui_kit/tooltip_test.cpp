/*
 * Tests when a tooltip opens and closes and where it is placed. A helper builds a hover button and
 * a tooltip with a panel of known size; the first tick sets the tooltip up and moves it into a
 * canvas layer shared by its route. Hovering then measures the content, waits out a delay and
 * springs it open, and leaving, navigation or lifting a finger closes it. A test must tick once
 * before using the layer, and the table of layers is static, so the fixture clears it around a
 * test.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/scene/camera.h"
#include "engine/widgets/button.h"
#include "engine/widgets/panel.h"
#include "ui/tooltip.h"
#include "utilities/z_index.h"
#include "ui_world.h"

using engine::Vec2;
using Direction = Tooltip::Direction;
using Alignment = Tooltip::Alignment;

namespace {

struct TooltipScene {
    engine::Control* hover = nullptr;
    Tooltip* tooltip = nullptr;
    engine::Handle<Tooltip> handle;
    int appeared = 0;
    int disappeared = 0;
};

// A hover control at `at` of `size` with a tooltip of a 120 x 60 panel.
TooltipScene add_tooltip(UiWorld& w, Vec2 at = {100, 200}, Vec2 size = {200, 40}, Vec2 content = {120, 60},
                         engine::Node* parent = nullptr) {
    TooltipScene s;
    if (!parent) parent = w.root();
    auto* screen = parent->make_child<engine::Control>();
    screen->set_name("Screen");
    s.hover = screen->make_child<engine::Button>("Info");
    s.hover->set_position(at);
    s.hover->set_size(size);
    auto tip = Tooltip::Scene::instantiate();
    auto* panel = tip->make_child<engine::Panel>();
    panel->set_custom_minimum_size(content);
    tip->hover_node = s.hover;
    s.tooltip = static_cast<Tooltip*>(screen->add_child(std::move(tip)));
    s.handle = s.tooltip;
    return s;
}

// The callbacks keep a reference to s, so the counts go to this very object: it must stay in
// place, and a copy would not be counted.
void count_signals(TooltipScene& s) {
    s.tooltip->appeared.connect([&s] { ++s.appeared; });
    s.tooltip->disappeared.connect([&s] { ++s.disappeared; });
}

Vec2 centre_of(const engine::Control* c) { return c->get_global_rect().center(); }

class TooltipTest : public ::testing::Test {
protected:
    void SetUp() override { Tooltip::tooltip_layers.clear(); }
    void TearDown() override { Tooltip::tooltip_layers.clear(); }
};

} // namespace

TEST_F(TooltipTest, PlacementBySideAndAlignment) {
    struct Case {
        Direction dir;
        Alignment align;
        // Top-left corner. UP gives y = 200 - 60 - 80 = 60 and DOWN 200 + 40 + 80 = 320; LEFT
        // gives x = 100 - 120 - 80 = -100 and RIGHT 300 + 80 = 380. Along the side, BEGIN and END
        // line up edges, so END above the control is x = 300 - 120 = 180, and CENTER is 200 - 60 =
        // 140.
        Vec2 expected;
    };
    // Hover control (100, 200) 200 x 40; tooltip 120 x 60; margin 80.
    const Case cases[] = {
        {Direction::UP, Alignment::CENTER, {140, 60}},   {Direction::UP, Alignment::BEGIN, {100, 60}},
        {Direction::UP, Alignment::END, {180, 60}},      {Direction::DOWN, Alignment::BEGIN, {100, 320}},
        {Direction::DOWN, Alignment::CENTER, {140, 320}}, {Direction::LEFT, Alignment::END, {-100, 180}},
        {Direction::LEFT, Alignment::BEGIN, {-100, 200}}, {Direction::RIGHT, Alignment::CENTER, {380, 190}},
    };
    UiWorld w;
    TooltipScene s = add_tooltip(w);
    w.run_ticks(2);
    ASSERT_TRUE(s.tooltip->is_setup);
    // Nothing is hovered here, so the size a first hover would measure is filled in by hand.
    s.tooltip->content_size = {120, 60};
    for (const Case& c : cases) {
        s.tooltip->set_direction(c.dir);
        s.tooltip->set_alignment(c.align);
        s.tooltip->update_position(true);
        EXPECT_EQ(s.tooltip->get_position(), c.expected) << int(c.dir) << "/" << int(c.align);
        EXPECT_EQ(s.tooltip->direction, c.dir);
    }
}

TEST_F(TooltipTest, SetUpMovesIntoTheSharedLayerOfTheRoute) {
    UiWorld w;
    TooltipScene a = add_tooltip(w);
    TooltipScene b = add_tooltip(w, {500, 300});
    EXPECT_FALSE(a.tooltip->is_setup);
    w.run_ticks(1);
    ASSERT_TRUE(a.tooltip->is_setup);
    engine::CanvasLayer* layer = a.tooltip->tooltip_layer.get();
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->get_name(), "TooltipLayer_1");
    EXPECT_EQ(layer->layer, 1);
    EXPECT_EQ(a.tooltip->get_parent(), layer);
    EXPECT_EQ(b.tooltip->get_parent(), layer);
    EXPECT_FALSE(a.tooltip->is_visible());
    EXPECT_EQ(a.tooltip->get_mouse_filter(), engine::Control::MouseFilter::IGNORE);
    EXPECT_EQ(a.tooltip->get_z_index(), ZIndex::z_for(ZIndex::UI_TOP));
    EXPECT_EQ(a.tooltip->get_process_mode(), engine::Node::ProcessMode::ALWAYS);
    EXPECT_TRUE(a.tooltip->content.is_valid());

    // The layer goes with its scene; the next tooltip of the route makes a new one.
    engine::Handle<engine::CanvasLayer> old(layer);
    // a and b sit inside this layer and go with it, so their pointers are not used after this.
    layer->queue_free();
    w.run_ticks(1);
    EXPECT_FALSE(old.is_valid());
    TooltipScene c = add_tooltip(w);
    w.run_ticks(1);
    ASSERT_TRUE(c.tooltip->tooltip_layer.is_valid());
    EXPECT_EQ(c.tooltip->tooltip_layer->get_name(), "TooltipLayer_1");
}

TEST_F(TooltipTest, FirstHoverMeasuresThenWaitsThenSpringsOpen) {
    UiWorld w;
    TooltipScene s = add_tooltip(w);
    count_signals(s);
    w.run_ticks(2);
    w.move(centre_of(s.hover));
    EXPECT_TRUE(s.tooltip->should_appear);
    EXPECT_TRUE(s.tooltip->is_visible());  // shown (invisibly) to measure
    w.run_ticks(2);
    EXPECT_EQ(s.tooltip->content_size, Vec2(120, 60));
    EXPECT_EQ(s.appeared, 0);
    // The delay runs after the measuring: six ticks after the hover the tooltip is still closed,
    // and after eight it has opened once.
    w.run_ticks(4);
    EXPECT_EQ(s.appeared, 0);  // the 0.1 s delay
    w.run_ticks(2);
    EXPECT_EQ(s.appeared, 1);
    EXPECT_TRUE(s.tooltip->is_appeared);
    EXPECT_EQ(s.tooltip->get_position(), Vec2(140, 60));
    w.run_ticks(40);
    EXPECT_NEAR(s.tooltip->content->get_scale().x, 1.0f, 0.02f);
    // Opacity is animated on the tooltip and scale on its content, so the content's own alpha
    // stays at 1.
    EXPECT_NEAR(s.tooltip->get_modulate().a, 1.0f, 0.02f);
    EXPECT_FLOAT_EQ(s.tooltip->content->get_modulate().a, 1.0f);
    // Pivot at the bottom centre for a tooltip above its control.
    EXPECT_EQ(s.tooltip->content->get_pivot_offset(), Vec2(60, 60));

    // Leaving emits disappeared within the input event, before a tick; the fade and shrink need
    // the ticks that follow.
    w.move({1000, 650});
    EXPECT_EQ(s.disappeared, 1);
    EXPECT_FALSE(s.tooltip->is_appeared);
    w.run_ticks(40);
    EXPECT_NEAR(s.tooltip->get_modulate().a, 0.0f, 0.02f);
    EXPECT_NEAR(s.tooltip->content->get_scale().x, 0.0f, 0.02f);
    EXPECT_TRUE(s.tooltip->is_visible());  // stays shown at opacity 0
}

TEST_F(TooltipTest, LeavingDuringTheDelayCancelsAndDisabledTooltipsIgnoreHovering) {
    UiWorld w;
    TooltipScene s = add_tooltip(w);
    count_signals(s);
    w.run_ticks(2);
    s.tooltip->content_size = {120, 60};
    w.move(centre_of(s.hover));
    w.run_ticks(3);
    w.move({1000, 650});
    w.run_ticks(20);
    EXPECT_EQ(s.appeared, 0);

    s.tooltip->disable();
    w.move(centre_of(s.hover));
    w.run_ticks(20);
    EXPECT_EQ(s.appeared, 0);
    s.tooltip->enable();
    w.run_ticks(20);
    EXPECT_EQ(s.appeared, 0);  // not until the next enter
    w.move({1000, 650});
    w.move(centre_of(s.hover));
    w.run_ticks(8);
    EXPECT_EQ(s.appeared, 1);
}

TEST_F(TooltipTest, WorksOverAPausedGameAndClosesOnNavigation) {
    UiWorld w;
    TooltipScene s = add_tooltip(w);
    count_signals(s);
    // The tree is paused below, so the button must process in pause too for hovering to work; the
    // tooltip sets that mode for itself.
    s.hover->set_process_mode(engine::Node::ProcessMode::ALWAYS);
    w.tree().set_paused(true);
    w.run_ticks(2);
    w.move(centre_of(s.hover));
    w.run_ticks(12);
    EXPECT_EQ(s.appeared, 1);
    // The signal is static, so navigation closes the tooltip without a pointer event and while the
    // pointer is still over the control.
    Tooltip::navigation_started().emit();
    EXPECT_EQ(s.disappeared, 1);
    EXPECT_FALSE(s.tooltip->is_appeared);
}

TEST_F(TooltipTest, CameraTooltipsTurnAwayFromTheViewsEdges) {
    struct Case {
        const char* name;
        Vec2 hover_at;
        Vec2 content;
        Direction preferred;
        // With margin 10, UP at the top edge would start at y = 10 - 60 - 10 = -60, so it turns
        // DOWN to y = 60. In the corner case LEFT gives x = -110 and UP gives y = -35; DOWN starts
        // at x = 20 + 40 - 60 = 0, which still fits, and is taken although RIGHT would lie inside
        // the view as well.
        Direction expected;
    };
    // View 1280 x 720 around a camera at (640, 360): the world and the screen coincide.
    const Case cases[] = {
        {"at the top edge: DOWN is tried first", {600, 10}, {120, 60}, Direction::UP, Direction::DOWN},
        {"room above: stays UP", {600, 400}, {120, 60}, Direction::UP, Direction::UP},
        {"at the bottom: UP", {600, 680}, {120, 60}, Direction::DOWN, Direction::UP},
        {"no side fits: stays on the preferred side", {600, 300}, {1400, 800}, Direction::UP, Direction::UP},
        {"near the top left corner, preferring LEFT: DOWN", {20, 35}, {120, 60}, Direction::LEFT, Direction::DOWN},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UiWorld w;
        auto* cam = w.root()->make_child<engine::Camera>("Camera");
        cam->set_position({640, 360});
        TooltipScene s = add_tooltip(w, c.hover_at, {80, 40}, c.content);
        s.tooltip->camera_dependent = true;
        s.tooltip->set_direction(c.preferred);
        s.tooltip->margin = 10;
        w.run_ticks(2);
        s.tooltip->content_size = c.content;
        s.tooltip->update_position(true);
        EXPECT_EQ(s.tooltip->direction, c.expected);
        // Turning away changes direction but not original_direction, so the preferred side is not
        // lost.
        EXPECT_EQ(s.tooltip->original_direction, c.preferred);
    }
}

TEST_F(TooltipTest, CameraZoomScalesTheHoverSizeAndAppearingReplacesOnlyAfterTheCameraMoved) {
    UiWorld w;
    auto* cam = w.root()->make_child<engine::Camera>("Camera");
    cam->set_position({640, 360});
    cam->zoom = {2, 2};
    TooltipScene s = add_tooltip(w, {640, 360}, {100, 50});
    s.tooltip->camera_dependent = true;
    s.tooltip->set_direction(Direction::DOWN);
    s.tooltip->margin = 10;
    w.run_ticks(2);
    // The zoom doubles the control to 200 x 100 on screen, but margin and tooltip size stay as
    // given: x = 640 + 100 - 60 = 680, y = 360 + 100 + 10 = 470.
    s.tooltip->content_size = {120, 60};
    // Screen origin of the control is the view centre; its size doubles.
    EXPECT_EQ(s.tooltip->tooltip_position_with_direction(Direction::DOWN, {120, 60}), Vec2(640 + 100 - 60, 360 + 100 + 10));
    EXPECT_TRUE(s.tooltip->has_moved_camera_since_last_position_update());
    s.tooltip->update_position(true);
    EXPECT_FALSE(s.tooltip->has_moved_camera_since_last_position_update());
    s.tooltip->set_position({0, 0});  // an owner's stale placement
    // appear is called directly here, without a hover, so the flag that entering sets is set by
    // hand.
    s.tooltip->should_appear = true;
    engine::detach(s.tooltip->appear());
    w.run_ticks(8);
    EXPECT_EQ(s.tooltip->get_position(), Vec2(0, 0));  // the camera did not move
    cam->set_position({600, 360});
    EXPECT_TRUE(s.tooltip->has_moved_camera_since_last_position_update());
}

TEST_F(TooltipTest, OnTouchBuildsAHeldHoverButtonOpensIt) {
    BuildFlags flags;
    flags.mobile = true;
    UiWorld w(flags);
    TooltipScene s = add_tooltip(w);
    count_signals(s);
    w.run_ticks(2);
    const Vec2 at = centre_of(s.hover);
    w.move(at);  // no pointer hover on touch builds
    w.run_ticks(12);
    EXPECT_EQ(s.appeared, 0);
    // A held finger plays the part of hovering here, and lifting it closes the tooltip at once,
    // with no tick.
    w.touch(at, true);
    w.run_ticks(12);
    EXPECT_EQ(s.appeared, 1);
    w.touch(at, false);
    EXPECT_EQ(s.disappeared, 1);
}
