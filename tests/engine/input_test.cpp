#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/input_map.h"
#include "engine/scene/scene_tree.h"

using namespace engine;

namespace {
std::vector<std::string> g_seen;

class Clicker : public Node {
public:
    Clicker(std::string name, bool consume) : Node(std::move(name)), consume_(consume) {
        set_process_unhandled_input(true);
    }

protected:
    void _unhandled_input(const InputEvent& e) override {
        if (!e.is_action_pressed("SELECT")) return;
        g_seen.push_back(get_name());
        if (consume_) get_tree()->set_input_as_handled();
    }

private:
    bool consume_;
};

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
    EXPECT_TRUE(InputEvent::key_event(key_of('Q'), true).is_action_pressed("QUICK_MENU"));
    EXPECT_FALSE(InputEvent::key_event(key_of('q'), true, true).is_action_pressed("QUICK_MENU"));  // echo
}

TEST_F(InputFixture, UiConsumesFirstThenLatestNodeFirstUntilHandled) {
    SceneTree tree;
    tree.get_root()->add_child(std::make_unique<Clicker>("Board", false));
    tree.get_root()->add_child(std::make_unique<Clicker>("Cursor", true));
    auto click = InputEvent::mouse_button_event(MouseButton::LEFT, true, {5, 5});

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
