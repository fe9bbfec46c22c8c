#pragma once
// Input events in our own terms; the platform layer translates device
// events into these, and tests build them by hand.

#include <cstdint>
#include <string_view>

#include "engine/math/vec2.h"

namespace engine {

/// Keys: printable keys use their lower-case ASCII code; others are named.
enum class Key : int32_t {
    NONE = 0,
    BACKSPACE = 8,
    TAB = 9,
    ENTER = 13,
    ESCAPE = 27,
    SPACE = 32,
    DELETE = 127,
    F1 = 0x1000, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    LEFT = 0x1100, RIGHT, UP, DOWN, HOME, END, PAGE_UP, PAGE_DOWN,
    SHIFT = 0x1200, CTRL, ALT, META,
};

/// The key for a printable character ('a'..'z', '0'..'9', punctuation).
constexpr Key key_of(char c) {
    return static_cast<Key>((c >= 'A' && c <= 'Z') ? c - 'A' + 'a' : c);
}

enum class MouseButton : int32_t { NONE = 0, LEFT = 1, RIGHT = 2, MIDDLE = 3, WHEEL_UP = 4, WHEEL_DOWN = 5 };

class InputEvent {
public:
    // PAN_GESTURE and MAGNIFY_GESTURE come from a touchpad's two fingers: a pan
    // carries `delta` (in scroll steps), a magnify its `factor` (above 1 spreads).
    enum class Type { KEY, MOUSE_BUTTON, MOUSE_MOTION, TOUCH, TOUCH_DRAG, TEXT, PAN_GESTURE, MAGNIFY_GESTURE };

    Type type = Type::KEY;
    bool pressed = false;
    bool echo = false;          // key repeat
    Key key = Key::NONE;
    MouseButton button = MouseButton::NONE;
    bool double_click = false;
    int touch_index = 0;
    Vec2 position;              // screen (window) coordinates
    Vec2 relative;              // motion since the last event
    bool shift = false, ctrl = false, alt = false;
    uint32_t text_codepoint = 0;  // TEXT events
    Vec2 delta;                 // PAN_GESTURE events
    float factor = 1.0f;        // MAGNIFY_GESTURE events

    static InputEvent key_event(Key k, bool pressed, bool echo = false);
    static InputEvent mouse_button_event(MouseButton b, bool pressed, Vec2 position);
    static InputEvent mouse_motion_event(Vec2 position, Vec2 relative = {});
    static InputEvent touch_event(int index, bool pressed, Vec2 position);
    static InputEvent pan_gesture_event(Vec2 position, Vec2 delta);
    static InputEvent magnify_gesture_event(Vec2 position, float factor);

    bool is_pointer() const {
        return type == Type::MOUSE_BUTTON || type == Type::MOUSE_MOTION || type == Type::TOUCH || type == Type::TOUCH_DRAG;
    }
    /// Whether this event is bound to `action` in the global input map.
    bool is_action(std::string_view action) const;
    bool is_action_pressed(std::string_view action, bool allow_echo = false) const;
    bool is_action_released(std::string_view action) const;
};

} // namespace engine
