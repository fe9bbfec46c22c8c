#pragma once
// Gameplay's upgrade reads answered by the game's upgrade tree: the
// UpgradeValues service of the running game.

#include "utilities/upgrade_values.h"

class Upgrades;

class UpgradeCatalogueValues final : public UpgradeValues {
public:
    /// `upgrades` must outlive this adapter; in a Services context it does,
    /// since services go in reverse start-up order.
    explicit UpgradeCatalogueValues(const Upgrades& upgrades);

    double get_value(UpgradeId upgrade) const override;
    int get_current_level(UpgradeId upgrade) const override;
    double get_data_value(UpgradeId upgrade, std::string_view key, double default_value) const override;

private:
    const Upgrades& upgrades_;
};
