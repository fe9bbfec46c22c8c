#pragma once
// The game's input actions and their default bindings, and the readable
// text of a binding ("Right Mouse Button", "Space") for descriptions.

#include <string>
#include <string_view>

#include "engine/input/input_map.h"

class InputActions {
public:
    static constexpr std::string_view SELECT = "SELECT";
    static constexpr std::string_view SELECT_ALTERNATIVE = "SELECT_ALTERNATIVE";
    static constexpr std::string_view TARGET = "TARGET";
    static constexpr std::string_view QUICK_MENU = "QUICK_MENU";
    static constexpr std::string_view SHOOT = "SHOOT";
    static constexpr std::string_view PAUSE = "PAUSE";
    static constexpr std::string_view START_GAME = "START_GAME";
    /// The start-wave button's shortcut.
    static constexpr std::string_view START_WAVE = "START_WAVE";
    static constexpr std::string_view CHEAT_1 = "CHEAT_1";
    /// Development builds: game speed 1, 5 and 10.
    static constexpr std::string_view CHEAT_3 = "CHEAT_3";
    static constexpr std::string_view CHEAT_4 = "CHEAT_4";
    static constexpr std::string_view CHEAT_5 = "CHEAT_5";
    static constexpr std::string_view TOGGLE_MOBILE_WINDOW = "TOGGLE_MOBILE_WINDOW";
    // Panning the upgrade tree with keys.
    static constexpr std::string_view PAN_LEFT = "PAN_LEFT";
    static constexpr std::string_view PAN_RIGHT = "PAN_RIGHT";
    static constexpr std::string_view PAN_UP = "PAN_UP";
    static constexpr std::string_view PAN_DOWN = "PAN_DOWN";

    /// Adds every action with its default bindings (actions already there keep theirs).
    static void register_defaults(engine::InputMap& map);
    /// The texts of the events bound to `action`, joined with " / "; empty when unbound.
    static std::string binding_texts(const engine::InputMap& map, std::string_view action);
    /// A readable name for one binding.
    static std::string binding_text(const engine::InputBinding& binding);
};
