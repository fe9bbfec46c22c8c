/*
 * Answers upgrade reads made by name: id_of turns the name into an id, and the getters pass that
 * id to the Upgrades object held by reference.
 */
#include "gameplay/damage/upgrade_catalogue_values.h"

#include "engine/core/log.h"
#include "utilities/upgrades.h"

UpgradeCatalogueValues::UpgradeCatalogueValues(const Upgrades& upgrades) : upgrades_(upgrades) {}

std::optional<UpgradeId> UpgradeCatalogueValues::id_of(std::string_view upgrade) const {
    auto it = ids_.find(upgrade);
    if (it != ids_.end()) return it->second;
    std::optional<UpgradeId> id = upgrade_from_name(upgrade);
    if (!id) engine::log_warning("UpgradeCatalogueValues: no upgrade named '" + std::string(upgrade) + "'");
    // Misses are stored too, so a second read of an unknown name finds the empty id and skips the
    // warning.
    ids_.emplace(std::string(upgrade), id);
    return id;
}

double UpgradeCatalogueValues::get_value(std::string_view upgrade) const {
    auto id = id_of(upgrade);
    return id ? upgrades_.get_value(*id) : 0.0;
}

int UpgradeCatalogueValues::get_current_level(std::string_view upgrade) const {
    auto id = id_of(upgrade);
    return id ? upgrades_.get_current_level(*id) : 0;
}

double UpgradeCatalogueValues::get_data_value(std::string_view upgrade, std::string_view key, double default_value) const {
    auto id = id_of(upgrade);
    // An unknown name gives the caller's default here, not 0.
    return id ? upgrades_.get_data_value(*id, key, 0, default_value) : default_value;
}
