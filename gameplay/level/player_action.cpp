/*
 * Converts action types to their written names and back through one table.
 */
#include "gameplay/level/player_action.h"

#include <array>

namespace {
// The index is the enum's numeric value, so the order must follow LevelInterface::ActionType.
constexpr std::array<std::string_view, PlayerActionNames::ACTION_TYPE_COUNT> TYPE_NAMES = {
    "BUILD_TOWER", "UPGRADE_TOWER", "DEMOLISH_TOWER", "ENCHANT_TOWER", "UNLOCK_BUILD_POINT",
};
} // namespace

std::string_view PlayerActionNames::type_name(LevelInterface::ActionType type) {
    // A negative value becomes a huge index and fails the range check too.
    const auto i = static_cast<size_t>(type);
    return i < TYPE_NAMES.size() ? TYPE_NAMES[i] : std::string_view();
}

std::optional<LevelInterface::ActionType> PlayerActionNames::type_from_name(std::string_view name) {
    for (size_t i = 0; i < TYPE_NAMES.size(); ++i)
        if (TYPE_NAMES[i] == name) return static_cast<LevelInterface::ActionType>(i);
    return std::nullopt;
}
