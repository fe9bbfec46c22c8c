#include "gameplay/level/player_action.h"

#include <array>

namespace {
constexpr std::array<std::string_view, PlayerAction::ACTION_TYPE_COUNT> TYPE_NAMES = {
    "BUILD_TOWER", "UPGRADE_TOWER", "DEMOLISH_TOWER", "ENCHANT_TOWER", "UNLOCK_BUILD_POINT",
};
constexpr std::array<std::string_view, 5> TOWER_NAMES = {"ARROW", "SLOW", "BANK", "LIGHTNING", "FIRE"};
} // namespace

std::string_view PlayerAction::type_name(ActionType type) {
    const auto i = static_cast<size_t>(type);
    return i < TYPE_NAMES.size() ? TYPE_NAMES[i] : std::string_view();
}

std::optional<PlayerAction::ActionType> PlayerAction::type_from_name(std::string_view name) {
    for (size_t i = 0; i < TYPE_NAMES.size(); ++i)
        if (TYPE_NAMES[i] == name) return static_cast<ActionType>(i);
    return std::nullopt;
}

bool PlayerAction::is_tower_type_name(std::string_view name) {
    for (std::string_view n : TOWER_NAMES)
        if (n == name) return true;
    return false;
}
