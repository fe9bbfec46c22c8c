#pragma once
// A recorded play-through of one level: which level and mode, the upgrade
// build and the tokens spent on it, the player's actions in order, the
// expected outcome, and the seed of the level's generator.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "gameplay/level/player_action.h"
#include "levels/level_ids.h"
#include "utilities/upgrade_build.h"

struct ScenarioRecord {
    enum class Assertion { SUCCESS, FAIL };

    /// The level's string id ("LEVEL_1").
    std::string level;
    Mode mode = Mode::NORMAL;
    /// Token kind name -> tokens spent, as written; nothing reads it.
    std::vector<std::pair<std::string, std::int64_t>> tokens_spent;
    std::vector<PlayerAction> actions;
    UpgradeBuild upgrades;
    Assertion assertion = Assertion::SUCCESS;
    /// The file name given at export; the level id when none.
    std::string name;
    /// The level generator's seed; none means the level's own default.
    std::optional<std::uint64_t> seed;
    /// Endless runs always end lost: the waves such a run is expected to
    /// complete at the least. None for the modes that end in a win.
    std::optional<int> wave_reached;

    /// A record that names no level: nothing to replay.
    bool empty() const { return level.empty(); }
    /// The level it names, or none.
    std::optional<LevelType> level_type() const;
};
