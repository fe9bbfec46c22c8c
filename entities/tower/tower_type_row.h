#pragma once
// One row of the tower catalogue: the kind's name key, icon, scene, gem
// prices and unlock. The price lists are the designers' numbers; Towers and
// TowerPrices turn them into the prices of any count or level.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "utilities/upgrade_types.h"

class Tower;

struct TowerTypeRow {
    /// Makes a fresh, configured-on-ready instance of the kind (not yet in a tree).
    using Scene = std::function<std::unique_ptr<Tower>()>;

    /// Translation key of the kind's name ("ARROW_TOWER").
    std::string name;
    /// The icon of the build choice, relative to the content folder.
    std::string icon;
    /// Empty until the kind registers its scene (Towers::register_scene).
    Scene scene;
    /// Build prices with 0, 1, 2, ... towers of the kind standing; growth continues past the end.
    std::vector<int> build_prices;
    /// The upgrade that makes the kind buildable.
    UpgradeId unlock_upgrade = UpgradeId::ARROW_TOWER_UNLOCK;
    /// Prices of level 2, 3, ... from level 1, 2, ...; growth continues past the end.
    std::vector<int> upgrade_prices;
    int max_level = 1;
};
