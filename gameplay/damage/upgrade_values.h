#pragma once
// Upgrade values as combat reads them: by upgrade name, with the not-bought
// value (0, level 0, the given data default) when nothing is installed. The
// upgrade catalogue installs an adapter; tests install an UpgradeTable.

#include <memory>
#include <string_view>

class UpgradeValues {
public:
    virtual ~UpgradeValues() = default;

    /// The upgrade's effect value at its current level (0 when not bought).
    virtual double get_value(std::string_view upgrade) const = 0;
    /// The bought level (0 when not bought).
    virtual int get_current_level(std::string_view upgrade) const = 0;
    /// A data value of the upgrade's row; `default_value` when the row has no such key.
    virtual double get_data_value(std::string_view upgrade, std::string_view key, double default_value) const = 0;

    bool is_bought(std::string_view upgrade) const { return get_current_level(upgrade) > 0; }

    /// The installed source; one where nothing is bought until something is installed.
    static const UpgradeValues& current();
    /// Installs `values` (null restores the none-bought source) and returns the previous one.
    static std::shared_ptr<const UpgradeValues> install(std::shared_ptr<const UpgradeValues> values);
};
