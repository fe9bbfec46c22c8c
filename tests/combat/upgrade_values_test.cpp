// Combat's upgrade reads: the upgrades it reads are catalogue rows, the data
// defaults it falls back on match the catalogue, and the reads follow the
// current context's source.

#include <gtest/gtest.h>

#include "engine/scene/scene_tree.h"
#include "support/upgrade_context.h"
#include "utilities/services.h"
#include "utilities/upgrade_catalogue_loader.h"
#include "utilities/upgrade_catalogue_values.h"
#include "utilities/upgrades.h"

namespace {
using U = UpgradeId;
// Kept by hand: when combat starts to read another upgrade, add it here, or the catalogue check
// below will not cover it.
const U READ_BY_COMBAT[] = {
    U::ACCELERATED_ENEMY_BASIC_TOKEN_BONUS, U::ARROW_TOWER_CRIT_DAMAGE, U::ARROW_TOWER_CRIT_DAMAGE_2,
    U::ARROW_TOWER_MULTICRIT, U::ARROW_TOWER_PIERCE_SHIELD, U::ARROW_TOWER_POISON_ON_SHIELDS,
    U::BOSS_DAMAGE_TAKEN_BASIC_TOKEN_INCREASE, U::BOSS_DEFEAT_PARTIAL_TOKEN, U::CORE_LOST_HEALTH_INCREASE_DAMAGE,
    U::ECONOMY_DAMAGE_INCREASE_BY_COINS, U::EXPLOSION_CHANCE_TO_CREATE_POOL, U::EXPLOSION_FIREBALL,
    U::EXPLOSION_FIREBALL_CHANCE, U::EXPLOSION_FIREBALL_DOUBLE_CHANCE, U::EXPLOSION_RANGE_INCREASE,
    U::EXPLOSION_TOWER_CHARGE, U::EXPLOSION_TOWER_CHARGE_EXTRA, U::EXPLOSIVE_BOSSES, U::EXPLOSIVE_BOSSES_2,
    U::EXPLOSIVE_DAMAGE, U::EXPLOSIVE_DAMAGE_2, U::EXPLOSIVE_ELITES, U::EXPLOSIVE_ELITES_2, U::EXPLOSIVE_GRUNTS,
    U::EXPLOSIVE_GRUNTS_CHANCE, U::EXPLOSIVE_RUNNERS_CHANCE, U::GEM_DROPS,
    U::INCREASED_VULNERABLE_DAMAGE_UNDAMAGED_ENEMIES, U::LIGHTNING_TOWER_STUN_INCREASE_DAMAGE,
    U::LIGHTNING_TOWER_STUN_INCREASE_DAMAGE_EXTRA, U::SLOW_DAMAGE_BONUS, U::SLOW_TOWER_DAMAGE_LINK,
    U::SLOW_TOWER_DAMAGE_LINK_INCREASE, U::SLOW_TOWER_DAMAGE_LINK_SHARE_SOURCES, U::SLOW_VULNERABLE, U::SLOW_ZONE,
    U::STATUS_EFFECT_COUNT_INCREASE_DAMAGE, U::STATUS_EFFECT_COUNT_INCREASE_DAMAGE_EXTRA,
    U::VULNERABLE_DAMAGE_MULTIPLIER,
};
// One data value that combat reads, with the default it passes in case the key is absent.
struct DataDefault {
    U upgrade;
    const char* key;
    double fallback;
};
// These numbers repeat the defaults written in combat's own calls. The test compares this table
// with the catalogue, so a default changed in combat has to be changed here as well. An upgrade
// may have several rows, one per key.
const DataDefault DATA[] = {
    {U::BOSS_DEFEAT_PARTIAL_TOKEN, "drop_coin_per_health", 0.1},
    {U::ECONOMY_DAMAGE_INCREASE_BY_COINS, "max_damage_increase", 0.3},
    {U::EXPLOSION_FIREBALL, "burn_damage", 0.1},
    {U::EXPLOSION_FIREBALL, "explosion_damage", 0.1},
    {U::EXPLOSIVE_BOSSES, "damage", 1.0},
    {U::EXPLOSIVE_ELITES, "damage", 0.5},
    {U::EXPLOSIVE_GRUNTS, "base_chance", 0.2},
    {U::EXPLOSIVE_GRUNTS, "damage", 0.15},
    {U::SLOW_TOWER_DAMAGE_LINK, "damage", 0.15},
    {U::SLOW_TOWER_DAMAGE_LINK, "damage_reduction_multiplier", 0.65},
    {U::SLOW_TOWER_DAMAGE_LINK, "reduced_effectiveness_after", 10},
};
} // namespace

TEST(UpgradeValues, CombatReadsOnlyCatalogueUpgradesAndItsDataDefaults) {
    Tokens tokens;
    Upgrades upgrades(tokens, UpgradeCatalogueLoader::load_default().rows);
    UpgradeCatalogueValues values(upgrades);
    for (U id : READ_BY_COMBAT) {
        SCOPED_TRACE(upgrade_name(id));
        // A row missing from the catalogue would read as never bought.
        EXPECT_GT(upgrades.get_max_level(id), 0);
        // Nothing has been bought in a fresh Upgrades, so a level above 0 would mean that
        // ownership leaked in from elsewhere.
        EXPECT_EQ(values.get_current_level(id), 0);
    }
    for (const DataDefault& d : DATA) {
        SCOPED_TRACE(std::string(upgrade_name(d.upgrade)) + "." + d.key);
        // The default given here matches no expected value, so a key missing from the catalogue
        // fails instead of passing by way of its fallback. The data can be read at level 0.
        EXPECT_DOUBLE_EQ(values.get_data_value(d.upgrade, d.key, -12345.0), d.fallback);
    }
}

TEST(UpgradeValues, BoughtLevelsReadThroughTheAdapter) {
    Tokens tokens;
    Upgrades upgrades(tokens, UpgradeCatalogueLoader::load_default().rows);
    UpgradeCatalogueValues values(upgrades);
    // Two purchases reach level 2, where the value is 0.1. The adapter was made before them, so it
    // must read the current state and not a copy from its construction.
    ASSERT_TRUE(upgrades.increase_level(U::VULNERABLE_DAMAGE_MULTIPLIER, true));
    ASSERT_TRUE(upgrades.increase_level(U::VULNERABLE_DAMAGE_MULTIPLIER, true));
    EXPECT_EQ(values.get_current_level(U::VULNERABLE_DAMAGE_MULTIPLIER), 2);
    EXPECT_NEAR(values.get_value(U::VULNERABLE_DAMAGE_MULTIPLIER), 0.1, 1e-9);
    EXPECT_TRUE(values.is_bought(U::VULNERABLE_DAMAGE_MULTIPLIER));
    EXPECT_FALSE(values.is_bought(U::SLOW_ZONE));
    // Owning the upgrade does not matter for an unknown key: the caller's default comes back.
    EXPECT_EQ(values.get_data_value(U::VULNERABLE_DAMAGE_MULTIPLIER, "no_such_key", 7.0), 7.0);
}

TEST(UpgradeValues, TableDataDoesNotBuyAndBuyingKeepsData) {
    UpgradeTable table;
    // Data alone leaves the level and the value at 0, so a test can set up data without granting
    // the upgrade.
    table.set_data(U::SLOW_ZONE, "duration", 3.0);
    EXPECT_FALSE(table.is_bought(U::SLOW_ZONE));
    EXPECT_EQ(table.get_value(U::SLOW_ZONE), 0.0);
    // Setting value and level must leave the stored data alone: duration still reads 3.0 and not
    // the default of 5.0.
    table.set(U::SLOW_ZONE, 0.25, 2);
    EXPECT_EQ(table.get_current_level(U::SLOW_ZONE), 2);
    EXPECT_EQ(table.get_value(U::SLOW_ZONE), 0.25);
    EXPECT_EQ(table.get_data_value(U::SLOW_ZONE, "duration", 5.0), 3.0);
    // Data is found by upgrade and key together, so another key, or the same key on another
    // upgrade, gives the default.
    EXPECT_EQ(table.get_data_value(U::SLOW_ZONE, "other", 5.0), 5.0);
    EXPECT_EQ(table.get_data_value(U::SLOW_AMOUNT, "duration", 5.0), 5.0);
}

TEST(UpgradeValues, ReadsFollowTheCurrentContext) {
    engine::SceneTree tree;
    // A context left over from an earlier test would make the checks below meaningless, so the
    // test stops here.
    ASSERT_EQ(Services::current(), nullptr);
    // Compares addresses: with no context, readers get the one shared source that has nothing
    // bought, and need no null check.
    EXPECT_EQ(&upgrade_values(), &UpgradeValues::none_bought());
    EXPECT_EQ(upgrade_values().get_data_value(U::SLOW_ZONE, "duration", 5.0), 5.0);
    {
        // Each context becomes current when built and hands back to the one before when destroyed,
        // so the braces set the order.
        test_support::UpgradeContext outer(tree);
        outer.table().set(U::SLOW_ZONE, 0.5);
        EXPECT_EQ(upgrade_values().get_value(U::SLOW_ZONE), 0.5);
        {
            test_support::UpgradeContext inner(tree);
            EXPECT_FALSE(upgrade_values().is_bought(U::SLOW_ZONE)) << "a new context starts with nothing bought";
            {
                ServicesConfig bare;
                // An empty list, as opposed to leaving the field unset, starts no services. Reads
                // then give the shared empty source and do not fall through to the contexts
                // outside.
                bare.startup_order = std::vector<ServiceStep>{};
                Services without_upgrades(tree, BuildFlags{}, bare);
                EXPECT_EQ(&upgrade_values(), &UpgradeValues::none_bought());
            }
            // Set after the bare context has ended, which shows that inner is current again. Its
            // 0.75 must not touch the 0.5 held by outer.
            inner.table().set(U::SLOW_ZONE, 0.75);
            EXPECT_EQ(upgrade_values().get_value(U::SLOW_ZONE), 0.75);
        }
        EXPECT_EQ(upgrade_values().get_value(U::SLOW_ZONE), 0.5) << "the earlier context is current again";
    }
    // With the last context gone, the reads are back to nothing bought.
    EXPECT_FALSE(upgrade_values().is_bought(U::SLOW_ZONE));
}
