/*
 * Linear search: of two equal keys, the first in `data` wins.
 */
#include "utilities/upgrade_definition.h"

const UpgradeDataEntry* UpgradeDefinition::find_data(std::string_view key) const {
    for (const UpgradeDataEntry& e : data)
        if (e.key == key) return &e;
    return nullptr;
}
