#pragma once
// Towers: the tower catalogue. Five kinds in build-choice order (arrow,
// slow, bank, lightning, fire) with the gem prices of building and
// upgrading them, the kill discount, the level caps, the unlocked kinds and
// the translation keys of names and enchanted titles. A global service;
// kinds register their scenes with it when the game starts.
//
// Counts of standing towers come from a level (LevelInterface); without
// one given, the running level of the current tree is asked.

#include <array>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "entities/tower/tower_type.h"
#include "entities/tower/tower_type_row.h"
#include "gameplay/enchant/enchants.h"

class LevelInterface;
class Tower;

class Towers {
public:
    using Types = TowerType;
    /// The maximum level of a kind whose levels are uncapped.
    static constexpr int UNCAPPED_LEVEL = std::numeric_limits<int>::max();
    /// The kinds with a row, in catalogue (build-choice) order.
    static constexpr std::array<TowerType, 5> CATALOGUE_ORDER = {TowerType::ARROW, TowerType::SLOW, TowerType::BANK,
                                                                 TowerType::LIGHTNING, TowerType::FIRE};

    Towers();
    Towers(const Towers&) = delete;
    Towers& operator=(const Towers&) = delete;

    /// The row of `type`, or null for BASE.
    const TowerTypeRow* get_row(TowerType type) const;
    /// Makes `type`'s scene produce its instances (the kinds do this at start-up).
    void register_scene(TowerType type, TowerTypeRow::Scene scene);
    /// A new instance of the kind, not yet in a tree; null, with a warning, when it has no scene.
    std::unique_ptr<Tower> instantiate(TowerType type) const;

    /// Gems for one more tower of `type`: the price at max(0, standing + `count_offset`) towers,
    /// `level`'s count (the running level when null; none counts 0). Builds ask with 0, refunds with −1.
    int64_t get_build_cost(TowerType type, int count_offset = 0, const LevelInterface* level = nullptr) const;
    /// The build price at `standing` towers, the arrow tower's cost upgrade included.
    int64_t build_cost_for_count(TowerType type, int standing) const;
    /// Gems for `tower`'s next level, its kill discount taken off; −1 at its maximum level.
    int64_t get_upgrade_cost(const Tower& tower) const;
    /// The same for a tower of `type` at `level` with `kills` kills since its last upgrade.
    int64_t get_upgrade_cost(TowerType type, int level, int kills) const;
    /// `tower`'s level holds at least its upgrade cost, and it is not at its maximum.
    bool can_afford_upgrade_tower(const Tower& tower) const;
    /// The kind's highest level: UNCAPPED_LEVEL for arrow, lightning and fire towers once
    /// ECONOMY_UNCAPPED_LEVELS is bought; otherwise the row's (1 for BASE).
    int get_max_level(TowerType type) const;
    bool is_max_level(TowerType type, int level) const { return level >= get_max_level(type); }
    /// The kinds whose unlock upgrade is bought, in catalogue order.
    std::vector<TowerType> get_unlocked_towers() const;

    /// The name key of the kind ("ARROW_TOWER"); the enchant does not change it.
    std::string get_tower_name(TowerType type, Enchants::Type enchant = Enchants::Type::NONE) const;
    /// "ARROW" and so on.
    static std::string_view get_tower_string_id(TowerType type) { return tower_type_name(type); }
    /// "FIRE_ARROW_TOWER_TITLE": the enchant's id, the name key, "TITLE".
    std::string get_tower_enchant_title(TowerType type, Enchants::Type enchant = Enchants::Type::NONE) const;
    /// "FIRE_ARROW_TOWER_DESCRIPTION", formed the same way.
    std::string get_tower_enchant_description(TowerType type, Enchants::Type enchant = Enchants::Type::NONE) const;

private:
    std::array<TowerTypeRow, TOWER_TYPE_COUNT> rows_;
};
