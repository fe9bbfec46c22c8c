#pragma once
// The player's actions as the level keeps them (LevelInterface::PlayerAction),
// and their written names for analytics and scenario files.

#include <optional>
#include <string_view>

#include "gameplay/level/level_interface.h"

using PlayerAction = LevelInterface::PlayerAction;

class PlayerActionNames {
public:
    static constexpr int ACTION_TYPE_COUNT = 5;
    /// "BUILD_TOWER" ...
    static std::string_view type_name(LevelInterface::ActionType type);
    static std::optional<LevelInterface::ActionType> type_from_name(std::string_view name);
};
