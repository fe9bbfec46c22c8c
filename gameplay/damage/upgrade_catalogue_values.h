#pragma once
// Combat's upgrade reads answered by the game's upgrade tree. Whoever owns
// the Upgrades service installs one of these for as long as it lives.

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "gameplay/damage/upgrade_values.h"
#include "utilities/upgrade_types.h"

class Upgrades;

class UpgradeCatalogueValues final : public UpgradeValues {
public:
    /// `upgrades` must outlive this adapter (uninstall it first).
    explicit UpgradeCatalogueValues(const Upgrades& upgrades);

    double get_value(std::string_view upgrade) const override;
    int get_current_level(std::string_view upgrade) const override;
    double get_data_value(std::string_view upgrade, std::string_view key, double default_value) const override;

private:
    struct NameHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>()(s); }
    };
    /// The id of a name, cached; an unknown name warns once and reads as not bought.
    std::optional<UpgradeId> id_of(std::string_view upgrade) const;

    const Upgrades& upgrades_;
    mutable std::unordered_map<std::string, std::optional<UpgradeId>, NameHash, std::equal_to<>> ids_;
};
