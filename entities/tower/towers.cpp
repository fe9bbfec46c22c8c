/*
 * Answers price, level-cap, unlock and naming questions from a table of rows indexed by TowerType
 * and filled in the constructor. Lookups by kind mostly go through get_row, whose null for BASE
 * and out-of-range values is turned into a neutral answer by the caller. Prices start from the
 * row's lists through TowerPrices, then take in the upgrades bought at the time of the call, so a
 * cost can differ between two calls. The scene is the one part of a row set later, so
 * register_scene has to run before instantiate can make a tower of that kind.
 */
#include "entities/tower/towers.h"

#include <algorithm>

#include "engine/core/log.h"
#include "entities/tower/tower.h"
#include "entities/tower/tower_prices.h"
#include "gameplay/level/level_interface.h"
#include "utilities/upgrade_values.h"

namespace {
TowerTypeRow row(std::string name, std::string icon, std::vector<int> build, UpgradeId unlock,
                 std::vector<int> upgrade, int max_level) {
    TowerTypeRow r;
    r.name = std::move(name);
    r.icon = std::move(icon);
    r.build_prices = std::move(build);
    r.unlock_upgrade = unlock;
    r.upgrade_prices = std::move(upgrade);
    r.max_level = max_level;
    return r;
}

// Slow and bank towers keep their row's cap even after ECONOMY_UNCAPPED_LEVELS is bought.
bool can_uncap(TowerType type) {
    return type == TowerType::ARROW || type == TowerType::LIGHTNING || type == TowerType::FIRE;
}
} // namespace

// BASE keeps a default row that get_row never hands out. Each max_level here is one more than the
// number of upgrade prices, so upgrade_price grows past its list only for uncapped levels.
Towers::Towers() {
    using U = UpgradeId;
    auto at = [this](TowerType t) -> TowerTypeRow& { return rows_[size_t(t)]; };
    at(TowerType::ARROW) = row("ARROW_TOWER", "entities/tower/arrow_tower/sprites/icon.png", {1, 15, 50, 150, 300},
                               U::ARROW_TOWER_UNLOCK, {10, 40, 100, 250}, 5);
    at(TowerType::SLOW) = row("SLOW_TOWER", "entities/tower/slow_tower/sprites/icon.png", {5, 25, 75, 150, 250},
                              U::SLOW_TOWER_UNLOCK, {25, 75, 250}, 4);
    at(TowerType::BANK) = row("BANK_TOWER", "entities/tower/bank_tower/sprites/icon.png",
                              {20, 100, 250, 1000, 2000, 4000}, U::BANK_TOWER_UNLOCK, {20, 150}, 3);
    at(TowerType::LIGHTNING) = row("LIGHTNING_TOWER", "entities/tower/lightning_tower/sprites/icon.png",
                                   {10, 50, 100, 200}, U::LIGHTNING_TOWER_UNLOCK, {20, 80, 200, 300}, 5);
    at(TowerType::FIRE) = row("FIRE_TOWER", "entities/tower/fire_tower/sprites/icon.png", {5, 25, 50, 150},
                              U::FIRE_TOWER_UNLOCK, {20, 80, 200, 300}, 5);
}

const TowerTypeRow* Towers::get_row(TowerType type) const {
    if (type == TowerType::BASE || int(type) < 0 || int(type) >= TOWER_TYPE_COUNT) return nullptr;
    return &rows_[size_t(type)];
}

void Towers::register_scene(TowerType type, TowerTypeRow::Scene scene) {
    if (!get_row(type)) {
        engine::log_warning("Towers: no catalogue row for tower type '" + std::string(tower_type_name(type)) + "'");
        return;
    }
    // Registering a kind again replaces its earlier scene.
    rows_[size_t(type)].scene = std::move(scene);
}

std::unique_ptr<Tower> Towers::instantiate(TowerType type) const {
    const TowerTypeRow* r = get_row(type);
    // Calling an empty std::function throws, so a row without a scene has to be caught here.
    if (!r || !r->scene) {
        engine::log_warning("Towers: tower type '" + std::string(tower_type_name(type)) + "' has no scene");
        return nullptr;
    }
    return r->scene();
}

int64_t Towers::get_build_cost(TowerType type, int count_offset, const LevelInterface* level) const {
    if (!level) level = LevelInterface::running();
    const int standing = level ? level->get_built_tower_count(type) : 0;
    // With three arrow towers standing, offset 0 reads entry 3 (150) and offset −1 reads entry 2
    // (50), before the arrow cost upgrade. A sum below 0 is held at 0 by build_price.
    return build_cost_for_count(type, standing + count_offset);
}

int64_t Towers::build_cost_for_count(TowerType type, int standing) const {
    const TowerTypeRow* r = get_row(type);
    if (!r) return 0;
    const int64_t price = TowerPrices::build_price(r->build_prices, standing);
    const UpgradeValues& upgrades = upgrade_values();
    if (type != TowerType::ARROW || !upgrades.is_bought(UpgradeId::ARROW_TOWER_BUILD_COST_DAMAGE_MULTIPLIER))
        return price;
    // This is the share added to the price, not the whole factor: 1.0 turns 15 into 30, and 0.5
    // would give 22.5, rounded up to 25.
    const double more =
        upgrades.get_data_value(UpgradeId::ARROW_TOWER_BUILD_COST_DAMAGE_MULTIPLIER, "build_cost_multiplier", 1.0);
    return TowerPrices::raised_to_multiple(price, TowerPrices::to_factor(more), 5);
}

int64_t Towers::get_upgrade_cost(const Tower& tower) const {
    return get_upgrade_cost(tower.type, tower.level, tower.num_defeated_enemies_this_level);
}

int64_t Towers::get_upgrade_cost(TowerType type, int level, int kills) const {
    const TowerTypeRow* r = get_row(type);
    // Minus one rather than 0, because 0 is a real price once the kill discount reaches the whole.
    if (!r || is_max_level(type, level)) return -1;
    const UpgradeValues& upgrades = upgrade_values();
    int64_t discount = 0;
    if (upgrades.is_bought(UpgradeId::ECONOMY_ENEMY_DEFEAT_UPGRADE_DISCOUNT)) {
        const int64_t per_kill =
            TowerPrices::to_factor(upgrades.get_value(UpgradeId::ECONOMY_ENEMY_DEFEAT_UPGRADE_DISCOUNT));
        // Held at the whole price before multiplying, so a long streak of kills cannot overflow.
        const int64_t streak = std::clamp<int64_t>(kills, 0, TowerPrices::FACTOR_ONE);
        // At 0.0025 per kill, 40 kills make 100'000'000 parts, a tenth off: 100 gems become 90.
        // From 400 kills on the upgrade is free. A negative value per kill counts as no discount.
        discount = std::min<int64_t>(TowerPrices::FACTOR_ONE, std::max<int64_t>(0, per_kill) * streak);
    }
    int64_t increase = 0;
    if (type == TowerType::ARROW && upgrades.is_bought(UpgradeId::ARROW_TOWER_UPGRADE_COST_DAMAGE_MULTIPLIER))
        increase = TowerPrices::to_factor(upgrades.get_data_value(UpgradeId::ARROW_TOWER_UPGRADE_COST_DAMAGE_MULTIPLIER,
                                                                  "upgrade_cost_multiplier", 0.0));
    // Increase and discount go in together, so the price is rounded up once, not after each
    // factor.
    return TowerPrices::discounted(TowerPrices::upgrade_price(r->upgrade_prices, level), increase, discount);
}

bool Towers::can_afford_upgrade_tower(const Tower& tower) const {
    const int64_t cost = get_upgrade_cost(tower);
    // The −1 of a maxed tower must be turned away first, or any stash of 0 or more would seem to
    // cover it.
    if (cost < 0) return false;
    // Asks the level the tower belongs to, not the running one; a tower without a level can't be
    // afforded.
    const LevelInterface* level = LevelInterface::of(&tower);
    return level && level->get_gem_stash_value() >= double(cost);
}

int Towers::get_max_level(TowerType type) const {
    const TowerTypeRow* r = get_row(type);
    if (!r) return 1;
    if (can_uncap(type) && upgrade_values().is_bought(UpgradeId::ECONOMY_UNCAPPED_LEVELS)) return UNCAPPED_LEVEL;
    return r->max_level;
}

std::vector<TowerType> Towers::get_unlocked_towers() const {
    std::vector<TowerType> unlocked;
    const UpgradeValues& upgrades = upgrade_values();
    // Walks the catalogue order rather than rows_, because BASE's default row carries
    // ARROW_TOWER_UNLOCK and would be listed along with the arrow tower.
    for (TowerType type : CATALOGUE_ORDER)
        if (upgrades.is_bought(rows_[size_t(type)].unlock_upgrade)) unlocked.push_back(type);
    return unlocked;
}

std::string Towers::get_tower_name(TowerType type, Enchants::Type) const {
    const TowerTypeRow* r = get_row(type);
    return r ? r->name : std::string();
}

// get_tower_name ignores enchants, so the enchant shapes the key through its id alone.
std::string Towers::get_tower_enchant_title(TowerType type, Enchants::Type enchant) const {
    return std::string(Enchants::get_enchant_string_id(enchant)) + "_" + get_tower_name(type) + "_TITLE";
}

std::string Towers::get_tower_enchant_description(TowerType type, Enchants::Type enchant) const {
    return std::string(Enchants::get_enchant_string_id(enchant)) + "_" + get_tower_name(type) + "_DESCRIPTION";
}
