#pragma once
// A plain table of upgrade levels, values and data values: what a test or a
// scripted run installs as the upgrade source.

#include <map>
#include <string>
#include <string_view>
#include <utility>

#include "gameplay/damage/upgrade_values.h"

class UpgradeTable final : public UpgradeValues {
public:
    /// Marks `upgrade` bought at `level` with effect `value`.
    UpgradeTable& set(std::string_view upgrade, double value, int level = 1);
    UpgradeTable& set_data(std::string_view upgrade, std::string_view key, double value);

    double get_value(std::string_view upgrade) const override;
    int get_current_level(std::string_view upgrade) const override;
    double get_data_value(std::string_view upgrade, std::string_view key, double default_value) const override;

private:
    struct Row {
        int level = 0;
        double value = 0.0;
    };
    std::map<std::string, Row, std::less<>> rows_;
    std::map<std::pair<std::string, std::string>, double, std::less<>> data_;
};
