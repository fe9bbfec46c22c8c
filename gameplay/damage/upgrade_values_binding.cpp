/*
 * Stacks upgrade sources: each binding's destructor reinstalls the source its constructor
 * displaced, so overlapping bindings must be destroyed in reverse order.
 */
#include "gameplay/damage/upgrade_values_binding.h"

#include "gameplay/damage/upgrade_catalogue_values.h"
#include "gameplay/damage/upgrade_values.h"

UpgradeValuesBinding::UpgradeValuesBinding(const Upgrades& upgrades)
    : previous_(UpgradeValues::install(std::make_shared<UpgradeCatalogueValues>(upgrades))) {}

UpgradeValuesBinding::~UpgradeValuesBinding() { UpgradeValues::install(previous_); }
