/*
 * Forwards each gameplay read to the Upgrades object held by reference; nothing is cached, so a
 * read follows its current state.
 */
#include "utilities/upgrade_catalogue_values.h"

#include "utilities/upgrades.h"

UpgradeCatalogueValues::UpgradeCatalogueValues(const Upgrades& upgrades) : upgrades_(upgrades) {}

double UpgradeCatalogueValues::get_value(UpgradeId upgrade) const { return upgrades_.get_value(upgrade); }

int UpgradeCatalogueValues::get_current_level(UpgradeId upgrade) const { return upgrades_.get_current_level(upgrade); }

double UpgradeCatalogueValues::get_data_value(UpgradeId upgrade, std::string_view key, double default_value) const {
    // The interface offers no third argument, so it is fixed at 0.
    return upgrades_.get_data_value(upgrade, key, 0, default_value);
}
