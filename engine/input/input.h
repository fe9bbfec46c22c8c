#pragma once
// Input state: which actions are held, which were pressed or released this
// frame, and where the pointer is.

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/input/input_event.h"

namespace engine {

class Input {
public:
    /// Updates the state from an event (SceneTree::push_input calls it).
    void handle_event(const InputEvent& event);
    /// Starts a new frame: "just" states refer to this frame from now on.
    void begin_frame(uint64_t frame) { frame_ = frame; }

    bool is_action_pressed(std::string_view action) const;
    /// True from the press until the end of the next frame (and its physics steps).
    bool is_action_just_pressed(std::string_view action) const;
    bool is_action_just_released(std::string_view action) const;
    bool is_key_pressed(Key key) const;
    bool is_mouse_button_pressed(MouseButton button) const;
    Vec2 get_pointer_position() const { return pointer_; }

private:
    struct ActionState {
        int held = 0;                // bindings currently down
        uint64_t pressed_frame = 0;  // the first frame that runs after the press
        uint64_t released_frame = 0;
    };
    std::unordered_map<std::string, ActionState> actions_;
    std::unordered_map<int32_t, bool> keys_;
    std::unordered_map<int32_t, bool> buttons_;
    Vec2 pointer_;
    uint64_t frame_ = 0;
};

} // namespace engine
