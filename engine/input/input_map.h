#pragma once
// Named input actions bound to keys, mouse buttons and touch.

#include <string>
#include <string_view>
#include <vector>

#include "engine/input/input_event.h"

namespace engine {

struct InputBinding {
    enum class Kind { KEY, MOUSE_BUTTON, TOUCH };
    Kind kind = Kind::KEY;
    Key key = Key::NONE;
    MouseButton button = MouseButton::NONE;

    static InputBinding of_key(Key k) { return {Kind::KEY, k, MouseButton::NONE}; }
    static InputBinding of_mouse(MouseButton b) { return {Kind::MOUSE_BUTTON, Key::NONE, b}; }
    static InputBinding of_touch() { return {Kind::TOUCH, Key::NONE, MouseButton::NONE}; }
    bool matches(const InputEvent& e) const;
};

class InputMap {
public:
    /// The map the game uses; tests may clear and refill it.
    static InputMap& global();

    void add_action(std::string_view action);
    bool has_action(std::string_view action) const;
    void add_binding(std::string_view action, InputBinding binding);
    void clear_bindings(std::string_view action);
    void clear();
    const std::vector<InputBinding>* bindings(std::string_view action) const;
    /// Whether `event` is bound to `action`. Unknown actions warn once.
    bool event_is_action(const InputEvent& event, std::string_view action) const;
    std::vector<std::string> actions() const;

private:
    struct Action {
        std::string name;
        std::vector<InputBinding> bindings;
    };
    const Action* find(std::string_view name) const;
    std::vector<Action> actions_;
};

} // namespace engine
