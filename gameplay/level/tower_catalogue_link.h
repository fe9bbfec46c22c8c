#pragma once
// TowerCatalogueLink: what a level's build points and its auto-upgrade ask
// of the tower catalogue: the kinds that can be built, their prices, names
// and icons, new towers, and a standing tower's upgrade. Kinds travel by
// their member names ("ARROW", "FIRE"), as the action list writes them.
//
// The link in use reads the tower catalogue (TowersCatalogueLink); tests may
// install their own. The base class answers with no kinds and no upgrades.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/vec2.h"
#include "engine/scene/node2d.h"
#include "gameplay/enchant/enchants.h"

class TowerCatalogueLink {
public:
    /// What a new tower starts with.
    struct TowerPlan {
        std::string kind;
        engine::Vec2 position;
        Enchants::Type enchant = Enchants::Type::NONE;
        engine::Vec2i coords;
        /// A stats preview: shown only, registers nothing.
        bool preview = false;
        /// The build point it stands on (its id).
        uint64_t build_point = 0;
    };

    virtual ~TowerCatalogueLink() = default;

    /// The buildable kinds in catalogue order.
    virtual std::vector<std::string> get_unlocked_towers() const { return {}; }
    /// Gems for one more tower of `kind` now.
    virtual int64_t get_build_cost(const std::string& kind) const { return 0; }
    /// The kind's name key ("ARROW_TOWER").
    virtual std::string get_tower_name(const std::string& kind, Enchants::Type enchant) const { return kind + "_TOWER"; }
    /// The build choice's icon (a content path).
    virtual std::string get_icon(const std::string& kind) const { return {}; }
    /// A new tower, not yet in a tree; null when the kind has no scene.
    virtual std::unique_ptr<engine::Node2D> instantiate(const TowerPlan& plan) const { return nullptr; }
    /// Gems for the tower's next level; -1 at its maximum (or for a node that is no tower).
    virtual int64_t get_upgrade_cost(engine::Node& tower) const { return -1; }
    /// Raises the tower's level and pays for it; false when it cannot.
    virtual bool upgrade(engine::Node& tower) const { return false; }

    /// The link in use (the tower catalogue's unless another is installed).
    static TowerCatalogueLink& current();
    /// Installs `link` (null restores the catalogue's) and returns the previous one.
    static std::shared_ptr<TowerCatalogueLink> install(std::shared_ptr<TowerCatalogueLink> link);
};
