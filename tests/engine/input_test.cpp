/*
 * Pushes InputEvent values through SceneTree::push_input and checks who hears them and in what
 * order. The helper nodes and areas append to the shared g_seen list, so a test compares one list
 * with the expected route: the input pass, the UI hook, unhandled input, then the areas reached
 * through WorldPicker. Marking an event handled, or answering true from the hook, cuts that route
 * short. The fixture fills the global InputMap before each test, because an action name such as
 * SELECT means nothing without its bindings.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/input_map.h"
#include "engine/scene/camera.h"
#include "engine/scene/pick_area.h"
#include "engine/scene/scene_tree.h"
#include "engine/scene/world_picker.h"

using namespace engine;

namespace {
// SetUp empties this list, and the longer tests clear it again between steps so that a comparison
// covers just what the latest event added.
std::vector<std::string> g_seen;

class Clicker : public Node {
public:
    Clicker(std::string name, bool consume) : Node(std::move(name)), consume_(consume) {
        set_process_unhandled_input(true);
    }

protected:
    void _unhandled_input(const InputEvent& e) override {
        if (!e.is_action_pressed("SELECT")) return;
        // Recorded before consuming, so the node that stops an event still shows up in the list.
        g_seen.push_back(get_name());
        if (consume_) get_tree()->set_input_as_handled();
    }

private:
    bool consume_;
};

// Sees every event in the input pass, before any widget.
class Watcher : public Node {
public:
    Watcher(std::string name, bool consume) : Node(std::move(name)), consume_(consume) { set_process_input(true); }

protected:
    void _input(const InputEvent& e) override {
        if (!e.is_action_pressed("SELECT")) return;
        g_seen.push_back(get_name());
        if (consume_) get_tree()->set_input_as_handled();
    }

private:
    bool consume_;
};

// A click is logged as the bare name and hover as "enter" or "exit" plus the name, which keeps the
// two apart in one list. The lambdas hold the raw area pointer; the signals are the area's own
// members.
PickArea* add_area(Node* parent, std::string name, Vec2 at, float radius) {
    auto* area = parent->make_child<PickArea>(std::move(name));
    area->set_position(at);
    area->radius = radius;
    area->input_event.connect([area](const InputEvent& e) {
        if (e.is_action_pressed("SELECT")) g_seen.push_back(area->get_name());
    });
    area->mouse_entered.connect([area] { g_seen.push_back("enter " + area->get_name()); });
    area->mouse_exited.connect([area] { g_seen.push_back("exit " + area->get_name()); });
    return area;
}

// The map is global and outlasts a test, so it is cleared on both sides: leftover bindings would
// make actions match in tests that never added them.
struct InputFixture : ::testing::Test {
    void SetUp() override {
        InputMap::global().clear();
        InputMap::global().add_binding("SELECT", InputBinding::of_mouse(MouseButton::LEFT));
        InputMap::global().add_binding("SELECT", InputBinding::of_touch());
        InputMap::global().add_binding("QUICK_MENU", InputBinding::of_key(key_of('q')));
        g_seen.clear();
    }
    void TearDown() override { InputMap::global().clear(); }
};
} // namespace

TEST_F(InputFixture, ActionsMatchTheirBindings) {
    auto click = InputEvent::mouse_button_event(MouseButton::LEFT, true, {10, 10});
    EXPECT_TRUE(click.is_action_pressed("SELECT"));
    EXPECT_FALSE(click.is_action("QUICK_MENU"));
    EXPECT_TRUE(InputEvent::touch_event(0, true, {}).is_action_pressed("SELECT"));
    // The binding was made from 'q' and the event from 'Q', so the case of the letter must not
    // matter.
    EXPECT_TRUE(InputEvent::key_event(key_of('Q'), true).is_action_pressed("QUICK_MENU"));
    EXPECT_FALSE(InputEvent::key_event(key_of('q'), true, true).is_action_pressed("QUICK_MENU"));  // echo
}

TEST_F(InputFixture, UiConsumesFirstThenLatestNodeFirstUntilHandled) {
    SceneTree tree;
    tree.get_root()->add_child(std::make_unique<Clicker>("Board", false));
    tree.get_root()->add_child(std::make_unique<Clicker>("Cursor", true));
    auto click = InputEvent::mouse_button_event(MouseButton::LEFT, true, {5, 5});

    // The hook captures this flag by reference, so flipping it below changes the answer without
    // installing another hook.
    bool ui_takes = true;
    tree.set_ui_input_hook([&](const InputEvent&) { return ui_takes; });
    tree.push_input(click);
    EXPECT_TRUE(g_seen.empty());

    ui_takes = false;
    tree.push_input(click);
    EXPECT_EQ(g_seen, std::vector<std::string>{"Cursor"});  // it consumed the click
}

TEST_F(InputFixture, JustPressedHoldsForOneFrame) {
    SceneTree tree;
    tree.step_process(1.0 / 60);
    // The press lands between the first and second frame. It counts as just pressed at once and
    // through the second frame, then ends with the third, so a node that polls once a frame can't
    // miss it. The held state is separate and lasts until the release.
    tree.push_input(InputEvent::mouse_button_event(MouseButton::LEFT, true, {1, 2}));
    EXPECT_TRUE(tree.get_input().is_action_pressed("SELECT"));
    EXPECT_TRUE(tree.get_input().is_action_just_pressed("SELECT"));
    EXPECT_EQ(tree.get_input().get_pointer_position(), (Vec2{1, 2}));
    tree.step_process(1.0 / 60);  // the frame right after the press still sees it
    EXPECT_TRUE(tree.get_input().is_action_just_pressed("SELECT"));
    tree.step_process(1.0 / 60);
    EXPECT_FALSE(tree.get_input().is_action_just_pressed("SELECT"));
    EXPECT_TRUE(tree.get_input().is_action_pressed("SELECT"));
    tree.push_input(InputEvent::mouse_button_event(MouseButton::LEFT, false, {1, 2}));
    EXPECT_TRUE(tree.get_input().is_action_just_released("SELECT"));
    EXPECT_FALSE(tree.get_input().is_action_pressed("SELECT"));
}

TEST_F(InputFixture, StagesRunInputPassThenWidgetsThenUnhandledThenWorld) {
    SceneTree tree;
    tree.get_root()->make_child<WorldPicker>();
    tree.get_root()->add_child(std::make_unique<Clicker>("Lists", false));
    tree.get_root()->add_child(std::make_unique<Watcher>("Cursor", false));
    // The pointer at (10, 10) is about 14.1 units from the centre, well inside the radius of 50.
    add_area(tree.get_root(), "Core", {0, 0}, 50);
    bool ui_takes = false;
    tree.set_ui_input_hook([&](const InputEvent& e) {
        if (e.is_action_pressed("SELECT")) g_seen.push_back("Widgets");
        return ui_takes;
    });
    // Without a camera the world is the screen: the core sits at the top left.
    tree.push_input(InputEvent::mouse_button_event(MouseButton::LEFT, true, {10, 10}));
    EXPECT_EQ(g_seen, (std::vector<std::string>{"Cursor", "Widgets", "Lists", "enter Core", "Core"}));

    g_seen.clear();
    ui_takes = true;  // a button under the pointer: the world hears nothing, hover ends
    tree.push_input(InputEvent::mouse_button_event(MouseButton::LEFT, true, {10, 10}));
    // Cursor is still listed because the input pass comes before the hook; Lists is absent because
    // the hook answered true.
    EXPECT_EQ(g_seen, (std::vector<std::string>{"Cursor", "Widgets", "exit Core"}));
}

TEST_F(InputFixture, InputPassCanStopAnEventBeforeTheWidgets) {
    SceneTree tree;
    tree.get_root()->add_child(std::make_unique<Clicker>("Lists", false));
    tree.get_root()->add_child(std::make_unique<Watcher>("Mark", true));
    tree.set_ui_input_hook([&](const InputEvent&) {
        g_seen.push_back("Widgets");
        return false;
    });
    tree.push_input(InputEvent::mouse_button_event(MouseButton::LEFT, true, {0, 0}));
    EXPECT_EQ(g_seen, std::vector<std::string>{"Mark"});
}

TEST_F(InputFixture, WorldPickingFollowsTheCameraAndReachesOnlyTheTopmostArea) {
    SceneTree tree;
    auto* picker = tree.get_root()->make_child<WorldPicker>();
    picker->set_view_size({1280, 720});
    auto* cam = tree.get_root()->make_child<Camera>();
    cam->set_position({100, 50});
    cam->offset = {20, 0};
    cam->zoom = {2, 2};
    // World (120, 50) is the screen centre; a world unit is two screen units.
    auto* low = add_area(tree.get_root(), "BuildPoint", {160, 50}, 10);
    // Both areas cover the same circle, so both get hover, while the click goes to the upper one
    // alone.
    auto* high = add_area(tree.get_root(), "Tower", {160, 50}, 10);
    high->set_z_index(5);
    // The middle of a 1280x720 view is (640, 360), so x works out as (720 - 640) / 2 + 120 = 160,
    // and back as (160 - 120) * 2 + 640 = 720.
    EXPECT_EQ(picker->screen_to_world({720, 360}), (Vec2{160, 50}));
    EXPECT_EQ(picker->world_to_screen({160, 50}), (Vec2{720, 360}));

    tree.push_input(InputEvent::mouse_button_event(MouseButton::LEFT, true, {735, 360}));  // world (167.5, 50)
    EXPECT_EQ(g_seen, (std::vector<std::string>{"enter Tower", "enter BuildPoint", "Tower"}));  // topmost first

    g_seen.clear();
    high->hide();  // hidden objects take no pointer input
    tree.push_input(InputEvent::mouse_button_event(MouseButton::LEFT, true, {735, 360}));
    // BuildPoint was already hovered, so it receives the click without a second enter.
    EXPECT_EQ(g_seen, (std::vector<std::string>{"exit Tower", "BuildPoint"}));

    g_seen.clear();
    tree.push_input(InputEvent::mouse_button_event(MouseButton::LEFT, true, {745, 360}));  // world 172.5: outside
    // The pointer is now 12.5 units from the centre and the radius is 10, so the click finds no
    // area.
    EXPECT_EQ(g_seen, std::vector<std::string>{"exit BuildPoint"});

    g_seen.clear();
    cam->zoom = {1, 1};  // zooming out brings the area under the still pointer: hover follows each frame
    // With the offset of 20 the view centre becomes world x 55, and the pointer left at screen x
    // 745 now means (745 - 640) / 1 + 55 = 160, the exact centre of the area.
    cam->set_position({160 - 105 - 20, 50});
    // No event is pushed here; the frame step alone has to test the last pointer position again.
    tree.step_process(1.0 / 60);
    EXPECT_EQ(g_seen, std::vector<std::string>{"enter BuildPoint"});
    EXPECT_TRUE(low->is_mouse_inside());
}

TEST_F(InputFixture, AnEventHandledByUnhandledInputNeverReachesTheWorld) {
    SceneTree tree;
    tree.get_root()->make_child<WorldPicker>();
    add_area(tree.get_root(), "Core", {0, 0}, 50);
    tree.get_root()->add_child(std::make_unique<Clicker>("Popup", true));
    // The click is inside Core's circle, so only Popup's consuming keeps it away. Even the hover
    // enter is missing from the list.
    tree.push_input(InputEvent::mouse_button_event(MouseButton::LEFT, true, {0, 0}));
    EXPECT_EQ(g_seen, (std::vector<std::string>{"Popup"}));
}
