/*
 * Stores rows in a map that only the setters grow; reads use find, so asking about an unset
 * upgrade adds no row.
 */
#include "utilities/upgrade_table.h"

UpgradeTable& UpgradeTable::set(UpgradeId upgrade, double value, int level) {
    Row& row = rows_[upgrade];
    row.level = level;
    row.value = value;
    return *this;
}

UpgradeTable& UpgradeTable::set_data(UpgradeId upgrade, std::string_view key, double value) {
    // A row first created here keeps level 0 and value 0.0.
    rows_[upgrade].data.insert_or_assign(std::string(key), value);
    return *this;
}

double UpgradeTable::get_value(UpgradeId upgrade) const {
    auto it = rows_.find(upgrade);
    return it == rows_.end() ? 0.0 : it->second.value;
}

int UpgradeTable::get_current_level(UpgradeId upgrade) const {
    auto it = rows_.find(upgrade);
    return it == rows_.end() ? 0 : it->second.level;
}

double UpgradeTable::get_data_value(UpgradeId upgrade, std::string_view key, double default_value) const {
    auto row = rows_.find(upgrade);
    if (row == rows_.end()) return default_value;
    // The map's std::less<> comparator lets a string_view be looked up without building a string.
    auto it = row->second.data.find(key);
    return it == row->second.data.end() ? default_value : it->second;
}
