#pragma once
// Upgrade values as gameplay reads them: by UpgradeId, with the not-bought
// value (0, level 0, the given data default) for anything not bought. The
// running game's source is the UpgradeValues service of its Services context
// (the catalogue adapter); a test puts an UpgradeTable into the context it builds.

#include <string_view>

#include "utilities/upgrade_types.h"

class UpgradeValues {
public:
    virtual ~UpgradeValues() = default;

    /// The upgrade's effect value at its current level (0 when not bought).
    virtual double get_value(UpgradeId upgrade) const = 0;
    /// The bought level (0 when not bought).
    virtual int get_current_level(UpgradeId upgrade) const = 0;
    /// A data value of the upgrade's row; `default_value` when the row has no such key.
    virtual double get_data_value(UpgradeId upgrade, std::string_view key, double default_value) const = 0;

    bool is_bought(UpgradeId upgrade) const { return get_current_level(upgrade) > 0; }

    /// A source where nothing is bought.
    static const UpgradeValues& none_bought();
};

/// Gameplay's one door to upgrades: the current context's UpgradeValues
/// service, or the none-bought source when there is no context or it has none.
const UpgradeValues& upgrade_values();
