#pragma once
// One row of the upgrade catalogue: what the content file gives (max level,
// prices, value, data, flags) and the state the rules keep on it.

#include "utilities/tokens.h"
#include "utilities/upgrade_types.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

/// A number as the catalogue writes it. `real` is set when it was written
/// with a decimal point; texts print a real 2.0 as "2.0" and a whole 2 as "2".
struct UpgradeNumber {
    double value = 0.0;
    bool real = false;
};

/// A value as a function of the level: a constant, or level × factor. The
/// factor is kept as an exact decimal so that 3 × 0.1 is the double nearest 0.3.
struct LevelValue {
    enum class Kind { CONSTANT, LINEAR };
    Kind kind = Kind::CONSTANT;
    std::int64_t mantissa = 0; ///< digits of the number without its decimal point
    int scale = 0;             ///< digits after the decimal point
    bool real = false;

    UpgradeNumber at(int level) const;
    static LevelValue constant(std::int64_t mantissa, int scale, bool real);
    static LevelValue linear(std::int64_t mantissa, int scale, bool real);
};

/// Price of each level. `ARTIFACT_PRICE` rows are priced by how many base
/// artifacts are unlocked now (Upgrades::artifact_cost).
struct UpgradeCost {
    enum class Kind { PER_LEVEL, ARTIFACT_PRICE };
    Kind kind = Kind::PER_LEVEL;
    std::vector<int> prices; ///< price of going from level i to i + 1
};

/// One named data entry of a row.
struct UpgradeDataEntry {
    enum class Kind {
        NUMBER,      ///< plain number, the same at every level, shown as NUMBER
        TEXT,        ///< plain text
        ENUM,        ///< an enum member (an artifact's enchant): `text` is its name, `number` its value
        VALUE_ENTRY, ///< a value with a format; `value` may follow the level
    };
    std::string key;
    Kind kind = Kind::NUMBER;
    UpgradeNumber number;
    std::string text;
    LevelValue value;                 ///< VALUE_ENTRY only
    ValueFormat format = ValueFormat::NUMBER;
    bool description_only = false;    ///< only the description text uses it
};

struct UpgradeDefinition {
    // --- Catalogue fields -------------------------------------------------
    UpgradeId id = UpgradeId::ARROW_TOWER_UNLOCK;
    int max_level = 1;
    UpgradeCost cost;
    Tokens::Types cost_token = Tokens::Types::BASIC;
    std::string icon;
    std::optional<UpgradeId> dependency; ///< parent; none only on the root
    std::vector<UpgradeTag> tags;
    std::optional<LevelValue> value;     ///< none on pure unlocks, which readers test by level
    ValueFormat value_format = ValueFormat::NUMBER;
    std::vector<UpgradeDataEntry> data;  ///< in the order the catalogue writes them
    std::vector<UpgradeKeyword> keywords;
    bool is_milestone = false;           ///< claimed by lifetime total, never paid
    bool is_artifact = false;            ///< artifact unlock (also a milestone)
    bool dynamic_cost = false;
    std::optional<std::string> required_completed_level; ///< a level id such as "LEVEL_ARTIFACT_FIRE"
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
