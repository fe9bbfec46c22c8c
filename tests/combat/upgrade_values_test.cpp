// Combat reads its upgrades by name: every name it uses must be a catalogue
// upgrade, and every data default it falls back on must match the catalogue.

#include <gtest/gtest.h>

#include "gameplay/damage/upgrade_catalogue_values.h"
#include "utilities/upgrade_catalogue_loader.h"
#include "utilities/upgrades.h"

namespace {
const char* const NAMES[] = {
    "ACCELERATED_ENEMY_BASIC_TOKEN_BONUS", "ARROW_TOWER_CRIT_DAMAGE", "ARROW_TOWER_CRIT_DAMAGE_2", "ARROW_TOWER_MULTICRIT",
    "ARROW_TOWER_PIERCE_SHIELD", "ARROW_TOWER_POISON_ON_SHIELDS", "BOSS_DAMAGE_TAKEN_BASIC_TOKEN_INCREASE",
    "BOSS_DEFEAT_PARTIAL_TOKEN", "CORE_LOST_HEALTH_INCREASE_DAMAGE", "ECONOMY_DAMAGE_INCREASE_BY_COINS",
    "EXPLOSION_CHANCE_TO_CREATE_POOL", "EXPLOSION_FIREBALL", "EXPLOSION_FIREBALL_CHANCE", "EXPLOSION_FIREBALL_DOUBLE_CHANCE",
    "EXPLOSION_RANGE_INCREASE", "EXPLOSION_TOWER_CHARGE", "EXPLOSION_TOWER_CHARGE_EXTRA", "EXPLOSIVE_BOSSES",
    "EXPLOSIVE_BOSSES_2", "EXPLOSIVE_DAMAGE", "EXPLOSIVE_DAMAGE_2", "EXPLOSIVE_ELITES", "EXPLOSIVE_ELITES_2",
    "EXPLOSIVE_GRUNTS", "EXPLOSIVE_GRUNTS_CHANCE", "EXPLOSIVE_RUNNERS_CHANCE", "GEM_DROPS",
    "INCREASED_VULNERABLE_DAMAGE_UNDAMAGED_ENEMIES", "LIGHTNING_TOWER_STUN_INCREASE_DAMAGE",
    "LIGHTNING_TOWER_STUN_INCREASE_DAMAGE_EXTRA", "SLOW_DAMAGE_BONUS", "SLOW_TOWER_DAMAGE_LINK",
    "SLOW_TOWER_DAMAGE_LINK_INCREASE", "SLOW_TOWER_DAMAGE_LINK_SHARE_SOURCES", "SLOW_VULNERABLE", "SLOW_ZONE",
    "STATUS_EFFECT_COUNT_INCREASE_DAMAGE", "STATUS_EFFECT_COUNT_INCREASE_DAMAGE_EXTRA", "VULNERABLE_DAMAGE_MULTIPLIER",
};
struct DataDefault {
    const char* upgrade;
    const char* key;
    double fallback;
};
const DataDefault DATA[] = {
    {"BOSS_DEFEAT_PARTIAL_TOKEN", "drop_coin_per_health", 0.1},
    {"ECONOMY_DAMAGE_INCREASE_BY_COINS", "max_damage_increase", 0.3},
    {"EXPLOSION_FIREBALL", "burn_damage", 0.1},
    {"EXPLOSION_FIREBALL", "explosion_damage", 0.1},
    {"EXPLOSIVE_BOSSES", "damage", 1.0},
    {"EXPLOSIVE_ELITES", "damage", 0.5},
    {"EXPLOSIVE_GRUNTS", "base_chance", 0.2},
    {"EXPLOSIVE_GRUNTS", "damage", 0.15},
    {"SLOW_TOWER_DAMAGE_LINK", "damage", 0.15},
    {"SLOW_TOWER_DAMAGE_LINK", "damage_reduction_multiplier", 0.65},
    {"SLOW_TOWER_DAMAGE_LINK", "reduced_effectiveness_after", 10},
};
} // namespace

TEST(UpgradeValues, CombatReadsOnlyCatalogueUpgradesAndItsDataDefaults) {
    Tokens tokens;
    Upgrades upgrades(tokens, UpgradeCatalogueLoader::load_default().rows);
    UpgradeCatalogueValues values(upgrades);
    for (const char* name : NAMES) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(upgrade_from_name(name).has_value());
        EXPECT_EQ(values.get_current_level(name), 0);
    }
    for (const DataDefault& d : DATA) {
        SCOPED_TRACE(std::string(d.upgrade) + "." + d.key);
        EXPECT_DOUBLE_EQ(values.get_data_value(d.upgrade, d.key, -12345.0), d.fallback);
    }
}

TEST(UpgradeValues, BoughtLevelsReadThroughTheAdapter) {
    Tokens tokens;
    Upgrades upgrades(tokens, UpgradeCatalogueLoader::load_default().rows);
    UpgradeCatalogueValues values(upgrades);
    ASSERT_TRUE(upgrades.increase_level(UpgradeId::VULNERABLE_DAMAGE_MULTIPLIER, true));
    ASSERT_TRUE(upgrades.increase_level(UpgradeId::VULNERABLE_DAMAGE_MULTIPLIER, true));
    EXPECT_EQ(values.get_current_level("VULNERABLE_DAMAGE_MULTIPLIER"), 2);
    EXPECT_NEAR(values.get_value("VULNERABLE_DAMAGE_MULTIPLIER"), 0.1, 1e-9);
    EXPECT_TRUE(values.is_bought("VULNERABLE_DAMAGE_MULTIPLIER"));
    EXPECT_EQ(values.get_value("NOT_AN_UPGRADE"), 0.0);
    EXPECT_EQ(values.get_data_value("NOT_AN_UPGRADE", "damage", 7.0), 7.0);
}
