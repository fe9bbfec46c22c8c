#pragma once
// A plain table of upgrade levels, values and data values: the upgrade
// source a test or a scripted run puts into the context it builds.

#include <map>
#include <string>
#include <string_view>

#include "utilities/upgrade_values.h"

class UpgradeTable final : public UpgradeValues {
public:
    /// Marks `upgrade` bought at `level` with effect `value`; its data values stay.
    UpgradeTable& set(UpgradeId upgrade, double value, int level = 1);
    /// Gives `upgrade` a data value; does not mark it bought.
    UpgradeTable& set_data(UpgradeId upgrade, std::string_view key, double value);

    double get_value(UpgradeId upgrade) const override;
    int get_current_level(UpgradeId upgrade) const override;
    double get_data_value(UpgradeId upgrade, std::string_view key, double default_value) const override;

private:
    struct Row {
        int level = 0;
        double value = 0.0;
        std::map<std::string, double, std::less<>> data;
    };
    std::map<UpgradeId, Row> rows_;
};
