/*
 * Folds input events into state that can be polled. `handle_event` records the pointer, keys and
 * buttons, then asks the global `InputMap` which actions the event is bound to and counts the
 * bindings held for each. The "just" queries compare stored frame numbers with `frame_`, so they
 * expire only as `begin_frame` moves it on.
 */
#include "engine/input/input.h"

#include "engine/input/input_map.h"

namespace engine {

void Input::handle_event(const InputEvent& event) {
    if (event.is_pointer()) pointer_ = event.position;
    if (event.type == InputEvent::Type::KEY && !event.echo) keys_[static_cast<int32_t>(event.key)] = event.pressed;
    if (event.type == InputEvent::Type::MOUSE_BUTTON)
        buttons_[static_cast<int32_t>(event.button)] = event.pressed;
    // Key repeats stop here, or each would raise `held` while the single release lowers it by one.
    if (event.echo) return;
    if (event.type != InputEvent::Type::KEY && event.type != InputEvent::Type::MOUSE_BUTTON &&
        event.type != InputEvent::Type::TOUCH)
        return;
    const InputMap& map = InputMap::global();
    for (const std::string& action : map.actions()) {
        if (!map.event_is_action(event, action)) continue;
        ActionState& s = actions_[action];
        if (event.pressed) {
            // With two bound keys down `held` is 2; only the step from 0 to 1 marks a press.
            if (s.held++ == 0) s.pressed_frame = frame_ + 1;
        } else if (s.held > 0) {
            if (--s.held == 0) s.released_frame = frame_ + 1;
        }
    }
}

bool Input::is_action_pressed(std::string_view action) const {
    auto it = actions_.find(std::string(action));
    return it != actions_.end() && it->second.held > 0;
}

bool Input::is_action_just_pressed(std::string_view action) const {
    auto it = actions_.find(std::string(action));
    // A press during frame 10 stores 11, so this holds while `frame_` is 10 or 11 and ends at 12.
    return it != actions_.end() && (it->second.pressed_frame == frame_ + 1 || it->second.pressed_frame == frame_);
}

bool Input::is_action_just_released(std::string_view action) const {
    auto it = actions_.find(std::string(action));
    return it != actions_.end() && (it->second.released_frame == frame_ + 1 || it->second.released_frame == frame_);
}

bool Input::is_key_pressed(Key key) const {
    auto it = keys_.find(static_cast<int32_t>(key));
    return it != keys_.end() && it->second;
}

bool Input::is_mouse_button_pressed(MouseButton button) const {
    auto it = buttons_.find(static_cast<int32_t>(button));
    return it != buttons_.end() && it->second;
}

} // namespace engine
