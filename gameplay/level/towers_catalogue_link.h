#pragma once
// TowersCatalogueLink: the tower catalogue (Towers) behind the link that
// build points and the auto-upgrade read: the game's service, or a plain
// catalogue where a test runs without one.

#include "gameplay/level/tower_catalogue_link.h"

class Towers;

class TowersCatalogueLink : public TowerCatalogueLink {
public:
    /// Reads `catalogue` when given (it must outlive the link), else the game's service.
    explicit TowersCatalogueLink(const Towers* catalogue = nullptr) : catalogue_(catalogue) {}

    std::vector<std::string> get_unlocked_towers() const override;
    int64_t get_build_cost(const std::string& kind) const override;
    std::string get_tower_name(const std::string& kind, Enchants::Type enchant) const override;
    std::string get_icon(const std::string& kind) const override;
    std::unique_ptr<engine::Node2D> instantiate(const TowerPlan& plan) const override;
    int64_t get_upgrade_cost(engine::Node& tower) const override;
    bool upgrade(engine::Node& tower) const override;

private:
    const Towers& towers() const;
    const Towers* catalogue_ = nullptr;
};
