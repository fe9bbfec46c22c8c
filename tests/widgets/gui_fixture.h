/*
 * Builds a scene tree with a GUI root and a listener for leftover input, and turns short calls
 * such as click, key and wheel into events pushed through the tree. The tree owns the nodes, so
 * root, world and what add returns are plain pointers that must not outlive it.
 */
#pragma once
// A scene tree with a GUI root of 800 x 600 and the fixed-advance measurer
// (16 px font: 8 px per character, 20 px lines).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/input_event.h"
#include "engine/scene/scene_tree.h"
#include "engine/widgets/gui_root.h"

namespace widgets_test {

/// Records the input the game world gets (what no control consumed).
class WorldListener : public engine::Node {
public:
    WorldListener() : engine::Node("World") { set_process_unhandled_input(true); }
    std::vector<engine::InputEvent> events;

protected:
    void _unhandled_input(const engine::InputEvent& e) override { events.push_back(e); }
};

class GuiFixture : public ::testing::Test {
protected:
    GuiFixture() {
        root = tree.get_root()->make_child<engine::GuiRoot>();
        root->set_viewport_size({800, 600});
        world = tree.get_root()->make_child<WorldListener>();
    }

    template <class T, class... A>
    T* add(A&&... args) {
        // The new node goes beside the GUI root, under the tree's root, and not inside it.
        return tree.get_root()->make_child<T>(std::forward<A>(args)...);
    }

    void move(engine::Vec2 p) { tree.push_input(engine::InputEvent::mouse_motion_event(p)); }
    void press(engine::Vec2 p, engine::MouseButton b = engine::MouseButton::LEFT) {
        tree.push_input(engine::InputEvent::mouse_button_event(b, true, p));
    }
    void release(engine::Vec2 p, engine::MouseButton b = engine::MouseButton::LEFT) {
        tree.push_input(engine::InputEvent::mouse_button_event(b, false, p));
    }
    void click(engine::Vec2 p) {
        // The motion comes first, so the target is hovered before the press, and one click makes
        // three events.
        move(p);
        press(p);
        release(p);
    }
    void key(engine::Key k, bool pressed = true) { tree.push_input(engine::InputEvent::key_event(k, pressed)); }
    void tap_key(engine::Key k) {
        key(k, true);
        key(k, false);
    }
    void type(const std::string& text) {
        // Sends one event per byte, so the text must be ASCII. The cast keeps a byte above 127
        // from turning negative.
        for (char c : text) {
            engine::InputEvent e;
            e.type = engine::InputEvent::Type::TEXT;
            e.pressed = true;
            e.text_codepoint = static_cast<unsigned char>(c);
            tree.push_input(e);
        }
    }
    void wheel(engine::Vec2 p, bool down) {
        // A wheel step is a press with no release after it.
        tree.push_input(engine::InputEvent::mouse_button_event(
            down ? engine::MouseButton::WHEEL_DOWN : engine::MouseButton::WHEEL_UP, true, p));
    }

    engine::SceneTree tree;
    engine::GuiRoot* root = nullptr;
    WorldListener* world = nullptr;
};

} // namespace widgets_test
