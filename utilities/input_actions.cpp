/*
 * Fills an input map with the default bindings and turns bindings into readable text.
 * register_defaults passes over actions the map already has, so running it again adds nothing.
 * binding_texts reads the map and calls binding_text for each entry, so descriptions follow the
 * bindings in force and not the defaults.
 */
#include "utilities/input_actions.h"

#include <cctype>

using engine::InputBinding;
using engine::Key;
using engine::MouseButton;

void InputActions::register_defaults(engine::InputMap& map) {
    auto add = [&](std::string_view action, std::initializer_list<InputBinding> bindings) {
        // The test is for the action as a whole: if it exists, none of the listed bindings is
        // added, so an action that was left without bindings stays unbound.
        if (map.has_action(action)) return;
        map.add_action(action);
        for (const InputBinding& b : bindings) map.add_binding(action, b);
    };
    add(SELECT, {InputBinding::of_mouse(MouseButton::LEFT), InputBinding::of_touch()});
    add(SELECT_ALTERNATIVE, {InputBinding::of_mouse(MouseButton::RIGHT)});
    add(TARGET, {InputBinding::of_mouse(MouseButton::MIDDLE), InputBinding::of_key(engine::key_of('t'))});
    add(QUICK_MENU, {InputBinding::of_key(Key::SHIFT)});
    add(SHOOT, {InputBinding::of_key(Key::SPACE)});
    add(PAUSE, {InputBinding::of_key(Key::ESCAPE), InputBinding::of_key(engine::key_of('p'))});
    // Enter is the default of both START_GAME and START_WAVE, so one press matches both actions
    // and the listeners have to know which applies.
    add(START_GAME, {InputBinding::of_key(Key::ENTER)});
    // Space is the gem cannon's trigger: a wave must not start with every shot.
    add(START_WAVE, {InputBinding::of_key(Key::ENTER)});
    add(CHEAT_1, {InputBinding::of_key(Key::F1)});
    add(CHEAT_3, {InputBinding::of_key(Key::F3)});
    add(CHEAT_4, {InputBinding::of_key(Key::F4)});
    add(CHEAT_5, {InputBinding::of_key(Key::F5)});
    add(TOGGLE_MOBILE_WINDOW, {InputBinding::of_key(Key::F10)});
    add(PAN_LEFT, {InputBinding::of_key(Key::LEFT), InputBinding::of_key(engine::key_of('a'))});
    add(PAN_RIGHT, {InputBinding::of_key(Key::RIGHT), InputBinding::of_key(engine::key_of('d'))});
    add(PAN_UP, {InputBinding::of_key(Key::UP), InputBinding::of_key(engine::key_of('w'))});
    add(PAN_DOWN, {InputBinding::of_key(Key::DOWN), InputBinding::of_key(engine::key_of('s'))});
}

std::string InputActions::binding_text(const InputBinding& b) {
    switch (b.kind) {
        case InputBinding::Kind::TOUCH: return "Tap";
        case InputBinding::Kind::MOUSE_BUTTON:
            switch (b.button) {
                case MouseButton::LEFT: return "Left Mouse Button";
                case MouseButton::RIGHT: return "Right Mouse Button";
                case MouseButton::MIDDLE: return "Middle Mouse Button";
                case MouseButton::WHEEL_UP: return "Mouse Wheel Up";
                case MouseButton::WHEEL_DOWN: return "Mouse Wheel Down";
                default: return "Mouse Button";
            }
        case InputBinding::Kind::KEY: break;
    }
    int code = static_cast<int>(b.key);
    // Codes 33 to 126 are the visible ASCII characters, so a key with code 97 gives "A" and one
    // with code 53 gives "5". Code 32 is left out because a blank would be an invisible name. The
    // range test also keeps the argument within what toupper accepts.
    if (code > 32 && code < 127) return std::string(1, static_cast<char>(std::toupper(code)));
    switch (b.key) {
        case Key::SPACE: return "Space";
        case Key::ENTER: return "Enter";
        case Key::ESCAPE: return "Escape";
        case Key::TAB: return "Tab";
        case Key::BACKSPACE: return "Backspace";
        case Key::DELETE: return "Delete";
        case Key::SHIFT: return "Shift";
        case Key::CTRL: return "Ctrl";
        case Key::ALT: return "Alt";
        case Key::META: return "Meta";
        case Key::LEFT: return "Left";
        case Key::RIGHT: return "Right";
        case Key::UP: return "Up";
        case Key::DOWN: return "Down";
        default: break;
    }
    // The number is the distance from F1 plus one: F5 lies 4 codes after F1 and gives "F5". This
    // needs F1 to F12 to keep consecutive codes in the Key enum.
    if (code >= static_cast<int>(Key::F1) && code <= static_cast<int>(Key::F12))
        return "F" + std::to_string(code - static_cast<int>(Key::F1) + 1);
    // Reached by keys with neither a visible character nor a name above.
    return "?";
}

std::string InputActions::binding_texts(const engine::InputMap& map, std::string_view action) {
    std::string out;
    // A missing list and an empty one both leave the result empty.
    if (const auto* bindings = map.bindings(action)) {
        for (const InputBinding& b : *bindings) {
            // The separator goes in front of each text but the first, so the defaults of SELECT
            // read "Left Mouse Button / Tap".
            if (!out.empty()) out += " / ";
            out += binding_text(b);
        }
    }
    return out;
}
