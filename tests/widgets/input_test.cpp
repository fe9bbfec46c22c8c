/*
 * Checks how pushed input finds its control: by position for mouse and touch, by focus for keys,
 * and on to the world when no control takes it. Probes note the events and hover changes that
 * reach them, in a log shared by the probes of a test, and can be told to accept what they get;
 * the world listener shows what was left over. A press captures its control until the buttons let
 * go, which decides where later motion and releases go.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gui_fixture.h"

#include "engine/input/input_map.h"
#include "engine/scene/camera.h"
#include "engine/widgets/button.h"
#include "engine/widgets/panel.h"

using namespace engine;
using widgets_test::GuiFixture;

namespace {

/// Records what reaches it.
class Probe : public Control {
public:
    explicit Probe(std::string name, std::vector<std::string>* log = nullptr) : Control(std::move(name)), log_(log) {
        mouse_entered.connect([this] { note("enter"); });
        mouse_exited.connect([this] { note("exit"); });
    }
    std::vector<InputEvent> events;
    bool accept = false;

protected:
    void _gui_input(const InputEvent& e) override {
        events.push_back(e);
        note("input");
        // Accepting marks the event as taken, which stops a PASS control from handing it on.
        if (accept) accept_event();
    }

private:
    void note(const char* what) {
        if (log_) log_->push_back(get_name() + ":" + what);
    }
    std::vector<std::string>* log_;
};

class InputTest : public GuiFixture {
protected:
    Probe* probe_at(Node* parent, const char* name, Rect2 rect, Control::MouseFilter filter = Control::MouseFilter::STOP) {
        auto* p = parent->make_child<Probe>(name, &log);
        p->set_rect(rect);
        p->set_mouse_filter(filter);
        return p;
    }
    std::vector<std::string> log;
};

TEST_F(InputTest, StopConsumesPassAndIgnoreLetTheWorldSee) {
    using F = Control::MouseFilter;
    struct Case {
        F filter;
        bool accept;
        bool control_sees;
        bool world_sees;
    } cases[] = {
        {F::STOP, false, true, false},
        {F::PASS, false, true, true},
        {F::PASS, true, true, false},
        {F::IGNORE, false, false, true},
    };
    for (const Case& c : cases) {
        auto* p = probe_at(tree.get_root(), "P", {100, 100, 50, 50}, c.filter);
        p->accept = c.accept;
        world->events.clear();
        press({110, 120});
        EXPECT_EQ(!p->events.empty(), c.control_sees) << int(c.filter);
        EXPECT_EQ(!world->events.empty(), c.world_sees) << int(c.filter);
        if (!p->events.empty()) {
            EXPECT_EQ(p->events[0].position, Vec2(10, 20));  // local coordinates
        }
        // The release ends the capture, and removing the probe keeps the next case from pressing
        // on it as well.
        release({110, 120});
        tree.get_root()->remove_child(p);
    }
    world->events.clear();
    press({5, 5});  // nothing there
    EXPECT_EQ(world->events.size(), 1u);
}

TEST_F(InputTest, PassHandsEventsToTheParentInItsCoordinates) {
    auto* parent = probe_at(tree.get_root(), "Parent", {100, 100, 200, 200});
    auto* child = probe_at(parent, "Child", {-20, 10, 50, 50}, Control::MouseFilter::PASS);
    (void)child;
    // The child covers x 80..130 and y 110..160 on screen. It passes the press up the tree, so the
    // parent gets it although the point is outside the parent's rect: 90 - 100 = -10 and 120 - 100
    // = 20.
    press({90, 120});  // over the child, left of the parent's own rect
    ASSERT_EQ(parent->events.size(), 1u);
    EXPECT_EQ(parent->events[0].position, Vec2(-10, 20));
    EXPECT_TRUE(world->events.empty());
}

TEST_F(InputTest, TopmostByLayerThenZThenTreeOrder) {
    auto* a = probe_at(tree.get_root(), "A", {0, 0, 100, 100});
    auto* b = probe_at(tree.get_root(), "B", {0, 0, 100, 100});
    EXPECT_EQ(root->get_control_at({50, 50}), b);  // later in the tree draws on top
    a->set_z_index(1);
    EXPECT_EQ(root->get_control_at({50, 50}), a);
    auto* layer = add<CanvasLayer>();
    layer->layer = 2;
    auto* c = probe_at(layer, "C", {0, 0, 100, 100});
    c->set_z_index(-5);
    EXPECT_EQ(root->get_control_at({50, 50}), c);  // a higher canvas layer beats any z
    layer->visible = false;
    EXPECT_EQ(root->get_control_at({50, 50}), a);
    a->hide();
    EXPECT_EQ(root->get_control_at({50, 50}), b);

    // A child added later to an earlier sibling still draws below the later sibling.
    a->set_z_index(0);
    a->show();
    auto* a_child = probe_at(a, "AChild", {0, 0, 100, 100});
    EXPECT_EQ(root->get_control_at({50, 50}), b);
    b->hide();
    EXPECT_EQ(root->get_control_at({50, 50}), a_child);
}

TEST_F(InputTest, CanvasLayerTransformAndContentScale) {
    auto* layer = add<CanvasLayer>();
    layer->offset = {100, 0};
    layer->scale = 2.0f;
    auto* p = probe_at(layer, "P", {10, 10, 20, 20});  // on screen: x 120..160, y 20..60
    root->set_content_scale(2.0f);                      // window pixels are twice the viewport units
    // From the outside in: window (260, 60) / 2 is (130, 30), less the offset (30, 30), divided by
    // the layer's scale (15, 15), less the control's position (5, 5). The screen position leaves
    // the content scale out: 100 + 10 * 2 = 120.
    press({2 * 130, 2 * 30});
    ASSERT_EQ(p->events.size(), 1u);
    EXPECT_EQ(p->events[0].position, Vec2(5, 5));
    EXPECT_EQ(p->get_screen_position(), Vec2(120, 20));
}

TEST_F(InputTest, ControlsDrawnAtScaleZeroTakeNoPress) {
    // Scale 0 on the control, on its parent, and on its canvas layer: each covers no point, so the
    // press reaches the control beneath (the degenerate transform would put every point on it).
    auto presses = [](const Probe* p) {
        int n = 0;
        // A click also sends a motion and a release, so just the presses are counted.
        for (const InputEvent& e : p->events) n += e.type == InputEvent::Type::MOUSE_BUTTON && e.pressed;
        return n;
    };
    for (int where = 0; where < 3; ++where) {
        // Controls stay in the tree between rounds, so each round works 250 units further right,
        // clear of the 200-wide control of the last one.
        const float x0 = 250.0f * float(where);
        auto* below = probe_at(tree.get_root(), "Below", {x0, 0, 200, 200});
        CanvasLayer* layer = nullptr;
        Node* parent = tree.get_root();
        if (where == 2) {
            layer = add<CanvasLayer>();
            layer->layer = 2;
            layer->scale = 0.0f;
            parent = layer;
        }
        // IGNORE keeps the holder itself from taking the press that is meant to fall through it.
        auto* holder = probe_at(parent, "Holder", {x0 + 50, 50, 100, 100}, Control::MouseFilter::IGNORE);
        auto* shrunk = probe_at(holder, "Shrunk", {0, 0, 100, 100});
        if (where == 0) shrunk->set_scale({0, 0});
        if (where == 1) holder->set_scale({0, 0});
        click({x0 + 60, 60});
        EXPECT_EQ(presses(shrunk), 0) << where;
        EXPECT_EQ(presses(below), 1) << where;
        // Grown again, it takes presses as before.
        shrunk->set_scale({1, 1});
        holder->set_scale({1, 1});
        if (layer) layer->scale = 1.0f;
        click({x0 + 60, 60});
        EXPECT_EQ(presses(shrunk), 1) << where;
        EXPECT_EQ(presses(below), 1) << where;
    }
}

TEST_F(InputTest, WorldControlsFollowTheCamera) {
    auto* cam = add<Camera>();
    cam->set_position({1000, 1000});
    cam->zoom = {2, 2};
    auto* p = probe_at(tree.get_root(), "InWorld", {990, 990, 20, 20});
    auto* layer = add<CanvasLayer>();
    auto* hud = probe_at(layer, "Hud", {0, 0, 50, 50});
    // The view centre (400, 300) shows the camera's position; zoom 2 doubles sizes.
    EXPECT_EQ(root->get_control_at({400, 300}), p);
    // The control is 20 wide and shows as 40 at zoom 2, from x 380 to 420, so 425 misses it. Its
    // corner is at (990 - 1000) * 2 + 400 = 380 across and 280 down.
    EXPECT_EQ(root->get_control_at({400 + 25, 300}), nullptr);
    EXPECT_EQ(root->get_control_at({10, 10}), hud);  // interface layers ignore the camera
    EXPECT_EQ(p->get_screen_position(), Vec2(380, 280));
    // An identity view set for layer 0 takes the place of the camera's, so screen and world
    // coordinates become the same.
    root->set_layer_view_transform(0, Transform2D());
    EXPECT_EQ(root->get_control_at({1000, 1000}), p);
}

TEST_F(InputTest, ClipContentsHidesChildrenOutside) {
    auto* frame = probe_at(tree.get_root(), "Frame", {0, 0, 100, 100}, Control::MouseFilter::IGNORE);
    auto* inner = probe_at(frame, "Inner", {50, 50, 100, 100});
    EXPECT_EQ(root->get_control_at({120, 120}), inner);
    // (120, 120) is inside the child, which reaches to 150, but outside the frame's 100. The frame
    // is IGNORE, so once it clips nothing is found there.
    frame->set_clip_contents(true);
    EXPECT_EQ(root->get_control_at({120, 120}), nullptr);
    EXPECT_EQ(root->get_control_at({60, 60}), inner);
}

TEST_F(InputTest, HoverEntersAndExitsInOrder) {
    auto* outer = probe_at(tree.get_root(), "Outer", {0, 0, 200, 200});
    probe_at(outer, "Inner", {50, 50, 50, 50}, Control::MouseFilter::PASS);
    probe_at(tree.get_root(), "Other", {300, 0, 50, 50});
    move({10, 10});
    // Inner passes events on, so Outer still counts as hovered while the mouse is over Inner.
    // Outer exits just on the way to Other, and before Other enters.
    move({60, 60});
    move({20, 20});
    move({310, 10});
    move({500, 500});
    std::vector<std::string> hover;
    for (auto& s : log)
        if (s.find("input") == std::string::npos) hover.push_back(s);
    EXPECT_EQ(hover, (std::vector<std::string>{"Outer:enter", "Inner:enter", "Inner:exit", "Outer:exit",
                                               "Other:enter", "Other:exit"}));
    EXPECT_FALSE(outer->is_hovered());
}

TEST_F(InputTest, HidingAHoveredControlEndsItsHover) {
    auto* p = probe_at(tree.get_root(), "P", {0, 0, 50, 50});
    move({10, 10});
    EXPECT_TRUE(p->is_hovered());
    // No motion is sent after this, so the exit must come from hiding itself.
    p->hide();
    EXPECT_FALSE(p->is_hovered());
    EXPECT_EQ(log.back(), "P:exit");
}

TEST_F(InputTest, PressedControlKeepsMotionAndReleaseOutside) {
    auto* a = probe_at(tree.get_root(), "A", {0, 0, 50, 50});
    auto* b = probe_at(tree.get_root(), "B", {100, 0, 50, 50});
    move({10, 10});
    press({10, 10});
    EXPECT_EQ(root->get_pressed_control(), a);
    move({120, 10});
    release({120, 10});
    EXPECT_EQ(a->events.size(), 4u);  // motion, press, motion, release
    EXPECT_EQ(a->events[3].position, Vec2(120, 10));
    EXPECT_TRUE(b->events.empty());
    EXPECT_FALSE(b->is_hovered());  // no hover elsewhere while pressed
    EXPECT_EQ(root->get_pressed_control(), nullptr);
    EXPECT_TRUE(world->events.empty());
    // The release alone gives B no hover; it takes this next motion, which is also B's first
    // event.
    move({121, 10});
    EXPECT_TRUE(b->is_hovered());
    EXPECT_EQ(b->events.size(), 1u);
}

TEST_F(InputTest, CaptureLastsUntilTheLastButtonLetsGo) {
    auto* a = probe_at(tree.get_root(), "A", {0, 0, 50, 50});
    press({10, 10});
    press({10, 10}, MouseButton::RIGHT);
    // Where the release happens does not matter, just whether a button is still down: LEFT goes
    // first and RIGHT still holds the capture.
    release({300, 300});
    EXPECT_EQ(root->get_pressed_control(), a);
    release({300, 300}, MouseButton::RIGHT);
    EXPECT_EQ(root->get_pressed_control(), nullptr);
}

TEST_F(InputTest, FreedPressedControlDropsCapture) {
    auto* a = probe_at(tree.get_root(), "A", {0, 0, 50, 50});
    press({10, 10});
    tree.get_root()->remove_child(a);  // freed at once
    move({20, 20});
    release({20, 20});
    EXPECT_EQ(root->get_pressed_control(), nullptr);
    // The press went to the probe. The motion and the release came after it was freed, found no
    // control and fell through to the world, hence 2.
    EXPECT_EQ(world->events.size(), 2u);
}

TEST_F(InputTest, PausedTreeFeedsOnlyControlsThatRunWhilePaused) {
    auto* hud = probe_at(tree.get_root(), "Hud", {0, 0, 100, 100});
    auto* menu = probe_at(tree.get_root(), "Menu", {200, 0, 100, 100});
    menu->set_process_mode(Node::ProcessMode::ALWAYS);
    tree.set_paused(true);
    click({250, 50});
    click({50, 50});
    // One click is a motion, a press and a release, hence 3.
    EXPECT_EQ(menu->events.size(), 3u);
    EXPECT_TRUE(hud->events.empty());
    EXPECT_FALSE(hud->is_hovered());
    // The paused HUD still covers the world below it.
    EXPECT_TRUE(world->events.empty());
    tree.set_paused(false);
    click({50, 50});
    EXPECT_EQ(hud->events.size(), 3u);
}

TEST_F(InputTest, KeysGoToTheFocusedControlAndFocusMoves) {
    auto* a = probe_at(tree.get_root(), "A", {0, 0, 50, 50});
    auto* b = probe_at(tree.get_root(), "B", {100, 0, 50, 50});
    auto* c = probe_at(tree.get_root(), "C", {200, 0, 50, 50});
    for (auto* p : {a, b, c}) p->set_focus_mode(Control::FocusMode::ALL);
    key(key_of('x'));
    EXPECT_EQ(world->events.size(), 1u);  // no focus: the game gets keys

    click({10, 10});
    EXPECT_TRUE(a->has_focus());
    // An accepted key stops at the focused control, so the world's count stays at 1. Accepting is
    // switched off again below so that TAB is left over for moving the focus.
    a->accept = true;
    size_t before = a->events.size();
    key(key_of('x'));
    EXPECT_EQ(a->events.size(), before + 1);
    EXPECT_EQ(world->events.size(), 1u);

    a->accept = false;
    key(Key::TAB);
    EXPECT_TRUE(b->has_focus());
    // The key helper sets no modifiers, so Shift+TAB is built by hand.
    tree.push_input([] {
        InputEvent e = InputEvent::key_event(Key::TAB, true);
        e.shift = true;
        return e;
    }());
    EXPECT_TRUE(a->has_focus());
    // B lies nearer on the right, so landing on C shows that the explicit neighbour wins over
    // position.
    a->set_focus_neighbor(Control::SIDE_RIGHT, c);
    key(Key::RIGHT);
    EXPECT_TRUE(c->has_focus());

    press({500, 500});  // a press on nothing takes the focus away
    EXPECT_EQ(root->get_focus_owner(), nullptr);
}

TEST_F(InputTest, ButtonShortcutRunsWhenNoControlTookTheKey) {
    InputMap::global().add_action("test_confirm");
    // The input map is global, so the binding is cleared at the end of the test; otherwise the key
    // would stay bound in later tests.
    InputMap::global().add_binding("test_confirm", InputBinding::of_key(key_of('q')));
    auto* b = add<Button>("Go");
    int pressed = 0;
    b->pressed.connect([&] { ++pressed; });
    b->set_shortcut_action("test_confirm");
    key(key_of('q'));
    EXPECT_EQ(pressed, 1);
    EXPECT_TRUE(world->events.empty());
    // A disabled button leaves the key alone, so it goes on to the world and is not swallowed.
    b->set_disabled(true);
    key(key_of('q'));
    EXPECT_EQ(pressed, 1);
    EXPECT_EQ(world->events.size(), 1u);
    InputMap::global().clear_bindings("test_confirm");
}

TEST_F(InputTest, TouchPressesAndDragsLikeTheMouse) {
    auto* a = probe_at(tree.get_root(), "A", {0, 0, 50, 50});
    tree.push_input(InputEvent::touch_event(0, true, {10, 10}));
    InputEvent drag;
    drag.type = InputEvent::Type::TOUCH_DRAG;
    // The drag ends outside the probe's rect, yet it and the release arrive there, since a touch
    // captures its control as a mouse press does.
    drag.position = {80, 80};
    drag.relative = {70, 70};
    tree.push_input(drag);
    tree.push_input(InputEvent::touch_event(0, false, {80, 80}));
    ASSERT_EQ(a->events.size(), 3u);
    EXPECT_EQ(a->events[1].relative, Vec2(70, 70));
    EXPECT_FALSE(a->is_hovered());  // touches do not hover
    EXPECT_TRUE(world->events.empty());
}

} // namespace
