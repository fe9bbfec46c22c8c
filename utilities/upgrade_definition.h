#pragma once
// One row of the upgrade catalogue: what the content file gives (max level,
// prices, value, data, flags) and the state the rules keep on it.

#include "levels/level_ids.h"
#include "utilities/tokens.h"
#include "utilities/upgrade_cost.h"
#include "utilities/upgrade_data_entry.h"
#include "utilities/upgrade_level_value.h"
#include "utilities/upgrade_types.h"

#include <optional>
#include <string>
#include <vector>

struct UpgradeDefinition {
    // --- Catalogue fields -------------------------------------------------
    UpgradeId id = UpgradeId::ARROW_TOWER_UNLOCK;
    int max_level = 1;
    UpgradeCost cost;
    Tokens::Types cost_token = Tokens::Types::BASIC;
    std::string icon;
    std::optional<UpgradeId> dependency; ///< parent; none only on the root
    std::vector<UpgradeTag> tags;
    std::optional<UpgradeLevelValue> value;     ///< none on pure unlocks, which readers test by level
    ValueFormat value_format = ValueFormat::NUMBER;
    std::vector<UpgradeDataEntry> data;  ///< in the order the catalogue writes them
    std::vector<UpgradeKeyword> keywords;
    bool is_milestone = false;           ///< claimed by lifetime total, never paid
    bool is_artifact = false;            ///< artifact unlock (also a milestone)
    bool dynamic_cost = false;
    std::optional<LevelType> required_completed_level; ///< must be completed before the tree screen buys it
    bool default_unlocked_on_mobile = false;
    bool available_in_demo = true;       ///< spread to descendants at start-up
    std::optional<ActivationLevel> start_activation_level;
    std::vector<UpgradeId> exclusive_with;

    // --- Run-time state -----------------------------------------------------
    int current_level = 0; ///< may exceed max_level after an older save; read capped
    ActivationLevel activation_level = ActivationLevel::HIDDEN;
    std::vector<UpgradeId> dependents; ///< children, in catalogue order

    /// The data entry under `key`, or null.
    const UpgradeDataEntry* find_data(std::string_view key) const;
};
