/*
 * Builds input events by kind and tests them against named actions. Each factory starts from a
 * default `InputEvent` and fills only the fields its kind uses, so the rest keep the header's
 * defaults, such as a `factor` of 1. The action tests go through `InputMap::global()`, so their
 * answers follow the bindings in force at the time of the call.
 */
#include "engine/input/input_event.h"

#include "engine/input/input_map.h"

namespace engine {

InputEvent InputEvent::key_event(Key k, bool pressed, bool echo) {
    InputEvent e;
    e.type = Type::KEY;
    e.key = k;
    e.pressed = pressed;
    e.echo = echo;
    return e;
}

InputEvent InputEvent::mouse_button_event(MouseButton b, bool pressed, Vec2 position) {
    InputEvent e;
    e.type = Type::MOUSE_BUTTON;
    e.button = b;
    e.pressed = pressed;
    e.position = position;
    return e;
}

InputEvent InputEvent::mouse_motion_event(Vec2 position, Vec2 relative) {
    InputEvent e;
    e.type = Type::MOUSE_MOTION;
    e.position = position;
    e.relative = relative;
    return e;
}

InputEvent InputEvent::touch_event(int index, bool pressed, Vec2 position) {
    InputEvent e;
    e.type = Type::TOUCH;
    e.touch_index = index;
    e.pressed = pressed;
    e.position = position;
    return e;
}

InputEvent InputEvent::pan_gesture_event(Vec2 position, Vec2 delta) {
    InputEvent e;
    e.type = Type::PAN_GESTURE;
    e.position = position;
    e.delta = delta;
    return e;
}

InputEvent InputEvent::magnify_gesture_event(Vec2 position, float factor) {
    InputEvent e;
    e.type = Type::MAGNIFY_GESTURE;
    e.position = position;
    e.factor = factor;
    return e;
}

bool InputEvent::is_action(std::string_view action) const { return InputMap::global().event_is_action(*this, action); }

// The flags are tested before the map, so a release or an unwanted repeat costs no lookup and
// can't set off the unknown-action warning.
bool InputEvent::is_action_pressed(std::string_view action, bool allow_echo) const {
    return pressed && (allow_echo || !echo) && is_action(action);
}

bool InputEvent::is_action_released(std::string_view action) const { return !pressed && is_action(action); }

} // namespace engine
