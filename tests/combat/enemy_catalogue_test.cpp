// Every kind's catalogue row and the per-kind queries.

#include <gtest/gtest.h>

#include "combat_fixture.h"
#include "engine/core/log.h"
#include "ui/project_colors.h"

using T = Enemies::Types;

// Walks a table of the expected rows and checks each one both directly and through the query
// functions, so a changed number in the catalogue has to be changed here as well.
TEST(EnemyCatalogue, EveryKindsRow) {
    struct Case {
        T type;
        const char* name;
        const char* plural;
        int max_offset;
        bool boss, elite;
        int gems, tokens, health;
        engine::Color color;
    };
    using PC = ProjectColors;
    // Every boss shares one name and has no sideways offset. The shielder counts as an elite
    // although its name does not say so, and no kind is boss and elite at once.
    const Case cases[] = {
        {T::GRUNT, "GRUNT_ENEMY", "GRUNT_ENEMY_PLURAL", 25, false, false, 2, 1, 50, PC::ENEMY_GRUNT},
        {T::GRUNT_BOSS, "BOSS_ENEMY", "BOSS_ENEMY_PLURAL", 0, true, false, 30, 50, 1200, PC::ENEMY_GRUNT_BOSS},
        {T::GRUNT_ELITE, "ELITE_ENEMY", "ELITE_ENEMY_PLURAL", 20, false, true, 5, 6, 300, PC::ENEMY_GRUNT_ELITE},
        {T::RUNNER, "RUNNER_ENEMY", "RUNNER_ENEMY_PLURAL", 25, false, false, 3, 1, 50, PC::ENEMY_RUNNER},
        {T::RUNNER_ELITE, "ELITE_RUNNER_ENEMY", "ELITE_RUNNER_ENEMY_PLURAL", 25, false, true, 6, 8, 150, PC::ENEMY_RUNNER_ELITE},
        {T::RUNNER_BOSS, "BOSS_ENEMY", "BOSS_ENEMY_PLURAL", 0, true, false, 40, 50, 2500, PC::ENEMY_RUNNER_BOSS},
        {T::LEAPER, "LEAPER_ENEMY", "LEAPER_ENEMY_PLURAL", 25, false, false, 3, 1, 50, PC::ENEMY_LEAPER},
        {T::LEAPER_ELITE, "ELITE_LEAPER_ENEMY", "ELITE_LEAPER_ENEMY_PLURAL", 25, false, true, 6, 8, 250, PC::ENEMY_LEAPER_ELITE},
        {T::LEAPER_BOSS, "BOSS_ENEMY", "BOSS_ENEMY_PLURAL", 0, true, false, 50, 50, 2500, PC::ENEMY_LEAPER_BOSS},
        {T::SLIME_BOSS, "BOSS_ENEMY", "BOSS_ENEMY_PLURAL", 0, true, false, 50, 50, 1200, PC::ENEMY_SLIME_BOSS},
        {T::TWIN_BOSS, "BOSS_ENEMY", "BOSS_ENEMY_PLURAL", 0, true, false, 50, 50, 1200, PC::ENEMY_TWIN_BOSS},
        {T::CENTIPEDE_BOSS, "BOSS_ENEMY", "BOSS_ENEMY_PLURAL", 0, true, false, 100, 50, 1200, PC::ENEMY_CENTIPEDE_BOSS},
        {T::SHIELDER, "SHIELDER_ENEMY", "SHIELDER_ENEMY_PLURAL", 0, false, true, 5, 10, 300, PC::ENEMY_SHIELDER},
    };
    for (const Case& c : cases) {
        // Names the kind in any failure below, as all rows run through the same checks.
        SCOPED_TRACE(std::string(Enemies::type_name(c.type)));
        const EnemyTypeRow& row = Enemies::get_row(c.type);
        EXPECT_EQ(row.name, c.name);
        EXPECT_EQ(Enemies::get_enemy_name_plural(c.type), c.plural);
        EXPECT_EQ(row.spawn_offset_range[1], c.max_offset);
        EXPECT_EQ(Enemies::is_enemy_boss(c.type), c.boss);
        EXPECT_EQ(Enemies::is_enemy_elite(c.type), c.elite);
        EXPECT_EQ(Enemies::get_gem_drops(c.type), c.gems);
        EXPECT_EQ(Enemies::get_base_token_drops(c.type), c.tokens);
        EXPECT_EQ(Enemies::get_base_max_health(c.type), c.health);
        EXPECT_EQ(Enemies::get_base_color(c.type), c.color);
        EXPECT_FALSE(Enemies::get_icon(c.type).empty());
        // Turning a kind into its name and back must give the same kind, so no two kinds listed
        // here can share a type name, though the bosses share their displayed one.
        EXPECT_EQ(Enemies::type_from_name(Enemies::type_name(c.type)), c.type);
        // The offset is random and may fall on either side, so its size is sampled twenty times
        // against the row's maximum.
        for (int i = 0; i < 20; ++i) EXPECT_LE(std::abs(Enemies::get_path_offset(c.type)), float(c.max_offset));
        // A maximum of 0 has to give exactly 0, so such a kind keeps to the middle of its path.
        if (c.max_offset == 0) {
            EXPECT_EQ(Enemies::get_path_offset(c.type), 0.0f);
        }
        auto enemy = Enemies::instantiate(c.type);
        ASSERT_NE(enemy, nullptr);
    }
    EXPECT_TRUE(Enemies::is_enemy_leaper(T::LEAPER_BOSS));
    EXPECT_FALSE(Enemies::is_enemy_leaper(T::RUNNER));
    EXPECT_TRUE(Enemies::is_enemy_runner(T::RUNNER_ELITE));
    EXPECT_FALSE(Enemies::is_enemy_runner(T::GRUNT));
}

TEST(EnemyCatalogue, NamesAndBadLookups) {
    // The second argument asks for the explosive variant, which appends a suffix to the row's
    // name, for bosses too.
    EXPECT_EQ(Enemies::get_enemy_name(T::GRUNT_BOSS, true), "BOSS_ENEMY_EXPLOSIVE");
    EXPECT_EQ(Enemies::get_enemy_name(T::SHIELDER, true), "SHIELDER_ENEMY_EXPLOSIVE");
    EXPECT_EQ(Enemies::get_enemy_name(T::GRUNT), "GRUNT_ENEMY");
    // Has to exist before the bad lookups, or their log messages would not be captured.
    engine::LogCapture log;
    EXPECT_EQ(Enemies::get_base_max_health(T::BASE), 0);
    // A value outside the enum must be answered with 0 like BASE, which has no row, instead of
    // being used to read past the table.
    EXPECT_EQ(Enemies::get_base_max_health(static_cast<T>(99)), 0);
    EXPECT_FALSE(Enemies::get_enemy_scene(T::BASE));
    EXPECT_TRUE(log.contains("no catalogue row"));
    EXPECT_FALSE(Enemies::type_from_name("DRAGON"));
}

TEST_F(CombatTest, GemDropsAndMainBossParts) {
    EXPECT_EQ(Enemies::get_gem_drops(T::GRUNT), 2);
    // The upgrade raises the grunt's drop from 2 to 3. Passing false in the next call but one
    // leaves upgrades out and gives the base 2 again.
    upgrades->set(UpgradeId::GEM_DROPS, 1.0);
    EXPECT_EQ(Enemies::get_gem_drops(T::GRUNT), 3);
    EXPECT_EQ(Enemies::get_gem_drops(T::GRUNT, false), 2);

    // An enemy that belongs to no larger boss counts as a main part by itself.
    Enemy* grunt = standing_grunt();
    EXPECT_TRUE(Enemies::is_main_boss_part(*grunt));
    // The context registers the real kind, which sets its type only when it enters a tree.
    auto head = Enemies::instantiate(T::CENTIPEDE_BOSS);
    auto body = Enemies::instantiate(T::CENTIPEDE_BOSS);
    head->type = body->type = T::CENTIPEDE_BOSS;
    // The part whose main boss id is its own id is the main one. The body carries the head's id,
    // so it is not, although both are of the same kind.
    head->main_boss_id = head->get_instance_id();
    EXPECT_TRUE(Enemies::is_main_boss_part(*head));
    body->main_boss_id = head->get_instance_id();
    EXPECT_FALSE(Enemies::is_main_boss_part(*body));
}

// For a path running along x the offset may only move y, by 5 to 25 units to either side. The
// direction given is 3 long, so the bounds also show that its length does not scale the offset.
TEST_F(CombatTest, SpawnOffsetsAreSideways) {
    for (int i = 0; i < 20; ++i) {
        engine::Vec2 o = Enemies::get_spawn_offset(T::GRUNT, {3, 0});
        EXPECT_NEAR(o.x, 0.0f, 1e-4f);
        EXPECT_GE(std::abs(o.y), 5.0f);
        EXPECT_LE(std::abs(o.y), 25.0f);
    }
}
