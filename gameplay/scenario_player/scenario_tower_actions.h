#pragma once
// ScenarioTowerActions: how a replay builds, upgrades, enchants, demolishes
// and unlocks: through the level's build points and its standing towers,
// found by their cells, exactly as a player's choices would, so the level
// records them again. Each call says whether the action was done; one that
// cannot be done yet (no gems, no tower, a locked point) changes nothing.

#include <functional>

#include "engine/math/vec2.h"
#include "gameplay/enchant/enchants.h"
#include "gameplay/level/player_action.h"

class BuildPoint;
class Level;
class Tower;

class ScenarioTowerActions {
public:
    /// Gives a standing tower an artifact enchant; true when it took it. Empty:
    /// Enchants::add_enchant_to_tower from an artifact; tests may put their own.
    using AddEnchant = std::function<bool(Tower& tower, Enchants::Type enchant)>;
    static inline AddEnchant add_enchant;

    /// Performs `action` on `level`; true when it was done.
    static bool perform(Level& level, const PlayerAction& action);

    /// The level's build point at `coords`, or null.
    static BuildPoint* build_point_at(const Level& level, engine::Vec2i coords);
    /// The built tower standing at `coords`, or null.
    static Tower* tower_at(const Level& level, engine::Vec2i coords);

private:
    static bool build(Level& level, const PlayerAction& action);
    static bool upgrade(Level& level, const PlayerAction& action);
    static bool enchant(Level& level, const PlayerAction& action);
};
