#pragma once
// One thing the player did in a level, kept in the level's action list for
// analytics and scenario files: a build, upgrade, demolition, enchant or
// build point unlock, on a map cell.

#include <optional>
#include <string>
#include <string_view>

#include "engine/math/vec2.h"
#include "gameplay/enchants/enchants.h"

struct PlayerAction {
    enum class ActionType { BUILD_TOWER, UPGRADE_TOWER, DEMOLISH_TOWER, ENCHANT_TOWER, UNLOCK_BUILD_POINT };
    static constexpr int ACTION_TYPE_COUNT = 5;

    ActionType type = ActionType::BUILD_TOWER;
    /// The tower's or the build point's cell.
    engine::Vec2i coords;
    /// Builds and demolitions: the tower kind's member name ("ARROW").
    std::optional<std::string> tower_type;
    /// Enchants: the enchant.
    std::optional<Enchants::Type> enchant;

    /// "BUILD_TOWER" ...
    static std::string_view type_name(ActionType type);
    static std::optional<ActionType> type_from_name(std::string_view name);
    /// Whether a text names a tower kind that can stand on a build point ("ARROW" ... "FIRE").
    static bool is_tower_type_name(std::string_view name);

    bool operator==(const PlayerAction&) const = default;
};
