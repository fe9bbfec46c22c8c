/*
 * Keeps rows and data values in two separate maps, so set_data alone leaves an upgrade's level and
 * value at 0.
 */
#include "gameplay/damage/upgrade_table.h"

UpgradeTable& UpgradeTable::set(std::string_view upgrade, double value, int level) {
    // Replaces an earlier row whole: calling set again without a level puts it back to 1. Row
    // takes the level first, the reverse of the parameters.
    rows_[std::string(upgrade)] = Row{level, value};
    return *this;
}

UpgradeTable& UpgradeTable::set_data(std::string_view upgrade, std::string_view key, double value) {
    data_[{std::string(upgrade), std::string(key)}] = value;
    return *this;
}

double UpgradeTable::get_value(std::string_view upgrade) const {
    auto it = rows_.find(upgrade);
    return it == rows_.end() ? 0.0 : it->second.value;
}

int UpgradeTable::get_current_level(std::string_view upgrade) const {
    auto it = rows_.find(upgrade);
    return it == rows_.end() ? 0 : it->second.level;
}

double UpgradeTable::get_data_value(std::string_view upgrade, std::string_view key, double default_value) const {
    auto it = data_.find(std::pair<std::string, std::string>(upgrade, key));
    return it == data_.end() ? default_value : it->second;
}
