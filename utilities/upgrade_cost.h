#pragma once
// The prices of an upgrade's levels.

#include <vector>

/// Price of each level. `ARTIFACT_PRICE` rows are priced by how many base
/// artifacts are unlocked now (Upgrades::artifact_cost).
struct UpgradeCost {
    enum class Kind { PER_LEVEL, ARTIFACT_PRICE };
    Kind kind = Kind::PER_LEVEL;
    std::vector<int> prices; ///< price of going from level i to i + 1
};
