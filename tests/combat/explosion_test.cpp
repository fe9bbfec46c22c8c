// Explosions: radius and variance, exclusions, the result limit, tower
// charges, pools and fireballs.

#include <gtest/gtest.h>

#include "combat_fixture.h"
#include "effects/combat/explosion.h"
#include "gameplay/damage/damage_entity.h"
#include "gameplay/damage/damage_options.h"
#include "gameplay/status/status_entity.h"
#include "gameplay/status/status_options.h"

using engine::Vec2;
using T = Enemies::Types;

// Fixture for blasts fired at grunts with known positions. A test places its targets, calls
// explode_at directly, and then checks the returned hits and each target's health, mostly without
// running a tick in between.
class ExplosionTest : public CombatTest {
protected:
    // Moves the collision area by hand as well as the node, so a blast fired before the next tick
    // finds the grunt at its new place. The high default health lets grunts outlive the blasts, so
    // their health can still be read afterwards.
    Enemy* grunt_at(Vec2 at, double health = 10000) {
        Enemy* e = standing_grunt(health);
        e->set_global_position(at);
        shapes().set_position(e->get_area(), at);
        return e;
    }
};

TEST_F(ExplosionTest, HitsEveryEnemyInTheCircleWithItsOwnRoll) {
    Enemy* close = grunt_at({10, 0});
    Enemy* edge = grunt_at({105, 0});  // its area reaches into the circle
    Enemy* outside = grunt_at({140, 0});
    // The bounds below are 100 plus or minus 20 percent, the spread an entity has when no
    // damage_variance is given.
    auto hits = Explosion::explode_at(level->world(), {0, 0}, ExplosionEntity({.base_damage = 100.0}));
    ASSERT_EQ(hits.size(), 2u);
    for (const auto& h : hits) {
        EXPECT_GE(h.damage->damage, 80.0);
        EXPECT_LE(h.damage->damage, 120.0);
        EXPECT_EQ(h.damage->damage_type, Damage::DamageType::EXPLOSION);
        EXPECT_EQ(h.damage->damage_sub_type, "NOT_SET");
        EXPECT_EQ(h.damage->report_as, DamageComponent::DamageReportType::EXPLOSION);
    }
    // One roll shared by the whole blast would make these two equal.
    EXPECT_NE(hits[0].damage->damage, hits[1].damage->damage);
    EXPECT_EQ(hits[0].target.get(), close);
    // The direction runs from the blast's centre to the target at unit length, so (10, 0) seen
    // from the origin gives (1, 0).
    EXPECT_EQ(hits[0].damage->direction, Vec2(1, 0));
    EXPECT_LT(edge->health_component->get_health(), 10000);
    EXPECT_DOUBLE_EQ(outside->health_component->get_health(), 10000);
    // The blast shows in the level and frees itself.
    int visuals = 0;
    for (const auto& c : level->children()) visuals += dynamic_cast<Explosion*>(c.get()) != nullptr;
    EXPECT_EQ(visuals, 1);
    // Thirty ticks are half a second, by which time the visual must have left the level's
    // children.
    ticks(30);
    visuals = 0;
    for (const auto& c : level->children()) visuals += dynamic_cast<Explosion*>(c.get()) != nullptr;
    EXPECT_EQ(visuals, 0);
}

TEST_F(ExplosionTest, RangeUpgradeScalesTheRadiusButNotAGivenVisual) {
    struct Case {
        int level;
        int radius, expected_radius;
        std::optional<int> visual;
        int expected_visual;
    };
    // An absent visual radius follows the scaled one, 100 * 1.1 = 110. In the last case 25 * 1.3 =
    // 32.5 is expected as the whole number 32, while the given visual of 75 stays as it is.
    for (Case c : {Case{0, 100, 100, {}, 100}, Case{1, 100, 110, {}, 110}, Case{3, 25, 32, 75, 75}}) {
        *upgrades = UpgradeTable();
        if (c.level) upgrades->set(UpgradeId::EXPLOSION_RANGE_INCREASE, 0.1 * c.level, c.level);
        // The upgrade is applied while the entity is built, so the fields can be checked without
        // any explosion. An entity made before the upgrade is set would not show it here.
        ExplosionEntity e({.base_radius = c.radius, .visual_radius = c.visual});
        EXPECT_EQ(e.base_radius, c.expected_radius);
        EXPECT_EQ(e.visual_radius, c.expected_visual);
    }
}

TEST_F(ExplosionTest, DamageUpgradesExclusionsAndTheLimit) {
    // The two bonuses add up before they multiply: 100 * (1 + 0.2 + 0.4) = 160. Compounding them
    // would give 168.
    upgrades->set(UpgradeId::EXPLOSIVE_DAMAGE, 0.2).set(UpgradeId::EXPLOSIVE_DAMAGE_2, 0.4);
    Enemy* boss_part = grunt_at({0, 5});
    std::vector<Enemy*> crowd;
    // Packs 40 grunts into a grid of 8 by 5 units. With the excluded one that makes 41 in reach,
    // more than the limit lets through.
    for (int i = 0; i < 40; ++i) crowd.push_back(grunt_at({float(i % 8), float(i / 8)}));
    auto hits = Explosion::explode_at(
        level->world(), {0, 0}, ExplosionEntity({.base_damage = 100.0, .damage_variance = 0.0, .excluded_enemies = {boss_part->get_instance_id()}}));
    // At most 32 colliders, the excluded one among them.
    EXPECT_EQ(hits.size(), 31u);
    // Exclusion happens after the limit, so the excluded grunt uses up one of the 32 places and 31
    // hits remain. Zero variance makes the damage exact.
    for (const auto& h : hits) {
        EXPECT_NE(h.target.get(), boss_part);
        EXPECT_DOUBLE_EQ(h.damage->damage, 160.0);
    }
    EXPECT_DOUBLE_EQ(boss_part->health_component->get_health(), 10000);
}

TEST_F(ExplosionTest, TowersChargeOnceEveryQuarterSecond) {
    auto* tower = add<TestTower>();
    tower->place({20, 0});
    // A blast without the upgrade must not start the waiting time either, since the one fired a
    // tick later is expected to charge the tower.
    Explosion::explode_at(level->world(), {0, 0}, ExplosionEntity());
    EXPECT_TRUE(tower->charges.empty());  // not bought
    // The extra upgrade adds to the base charge: 0.3 + 0.15 = 0.45.
    upgrades->set(UpgradeId::EXPLOSION_TOWER_CHARGE, 0.3, 2).set(UpgradeId::EXPLOSION_TOWER_CHARGE_EXTRA, 0.15);
    ticks(1);
    Explosion::explode_at(level->world(), {0, 0}, ExplosionEntity());
    ticks(6);  // 100 ms
    auto hits = Explosion::explode_at(level->world(), {0, 0}, ExplosionEntity());
    EXPECT_TRUE(hits.empty());  // towers take no damage
    ASSERT_EQ(tower->charges.size(), 1u);
    EXPECT_NEAR(tower->charges[0], 0.45, 1e-9);
    // Now 16 ticks, about 267 ms, have passed since the first charge, just over the quarter
    // second. The blast after 6 ticks was too early and must not have restarted the wait.
    ticks(10);
    Explosion::explode_at(level->world(), {0, 0}, ExplosionEntity());
    EXPECT_EQ(tower->charges.size(), 2u);
}

TEST_F(ExplosionTest, FireballsFlyBothWaysAndNeverFromFireballBlasts) {
    std::vector<std::pair<Vec2, Vec2>> thrown;
    std::vector<double> burns;
    // The spawner and the pool maker are replaced by recorders, so the test sees what a blast asks
    // for without real fireballs or pools.
    level->world().set_fireball_spawner([&](Vec2 start, Vec2 target, double burn, double blast) {
        thrown.push_back({start, target});
        burns.push_back(burn);
        EXPECT_DOUBLE_EQ(blast, burn);
    });
    int pools = 0;
    level->world().set_slow_zone_maker([&](Vec2) { ++pools; });
    // Chances of 1.0 take the luck out: each blast that may throw does so, and always doubles.
    upgrades->set(UpgradeId::EXPLOSION_FIREBALL, 1.0).set(UpgradeId::EXPLOSION_FIREBALL_DOUBLE_CHANCE, 1.0);
    upgrades->set(UpgradeId::EXPLOSION_CHANCE_TO_CREATE_POOL, 1.0);
    Explosion::explode_at(level->world(), {50, 50}, ExplosionEntity({.base_damage = 200.0, .fireball_direction = Vec2(0, 1)}));
    ASSERT_EQ(thrown.size(), 2u);
    // The target lies 500 units from the centre along the given direction, 50 + 500 = 550. The
    // second fireball takes the opposite way, 50 - 500 = -450.
    EXPECT_EQ(thrown[0].second, Vec2(50, 550));
    EXPECT_EQ(thrown[1].second, Vec2(50, -450));
    // The burn is a tenth of the blast's 200 damage, and the recorder above checks that the blast
    // value equals it.
    EXPECT_DOUBLE_EQ(burns[0], 20.0);
    // No throw is added here even at a chance of 1.0, but the blast still asks for a pool, which
    // is why two are counted after the tick.
    Explosion::explode_at(level->world(), {0, 0}, ExplosionEntity({.type = ExplosionType::FIRE_TOWER_BALL, .can_spawn_fireball = false}));
    EXPECT_EQ(thrown.size(), 2u);
    EXPECT_EQ(pools, 0);  // pools come at the end of the frame
    ticks(1);
    EXPECT_EQ(pools, 2);
}

TEST_F(ExplosionTest, AbsentFireballDirectionIsACardinal) {
    for (int i = 0; i < 20; ++i) {
        Vec2 d = ExplosionEntity().fireball_direction;
        // For a vector of unit length the sum is 1 only along an axis; a diagonal would give about
        // 1.41.
        EXPECT_FLOAT_EQ(std::abs(d.x) + std::abs(d.y), 1.0f);
    }
}

TEST_F(ExplosionTest, BossDeathSequenceBlastsFourTimes) {
    Enemy* boss = spawn(T::GRUNT_BOSS, [](Enemy& e) { e.active = false; });
    // Stands within the blasts with enough health to survive all four, so each blast counts once
    // through its hit on this grunt.
    Enemy* neighbour = grunt_at({0, 0}, 100000);
    int blasts = 0;
    // The signal is static and shared by all explosions, hence the filter on type and target. The
    // handler captures locals by reference, so it is connected with watch() as its guard.
    Explosion::static_signals.hit.connect(
        [&](engine::Handle<engine::Node> target, const std::shared_ptr<DamageEntity>& hit, const ExplosionEntity& e) {
            if (e.type == ExplosionType::BOSS_DEFEAT && target.get() == neighbour) ++blasts;
            EXPECT_NE(target.get(), boss);
        },
        watch());
    std::vector<std::string> events;
    boss->died.connect([&] { events.push_back("died"); }, watch());
    Damage::apply_damage(DamageEntity::create({.damage = 5000, .target = boss}));
    // The first blast comes from within apply_damage itself, before any tick has run.
    EXPECT_EQ(blasts, 1);
    // int(63.6) gives 63 ticks, enough for the other three blasts.
    ticks(int(1.06 * 60));
    EXPECT_EQ(blasts, 4);
    EXPECT_EQ(level->camera_shakes, 4);
    // Runs 27 + 18 = 45 more ticks; by then died must have been emitted exactly once.
    ticks(int(0.45 * 60) + 18);
    EXPECT_EQ(events, (std::vector<std::string>{"died"}));
    EXPECT_TRUE(level->gem_drops.empty());  // bosses drop only slices
}

TEST_F(ExplosionTest, ASeedReplaysTheSameFight) {
    auto fight = [&](uint64_t seed) {
        // Rebuilds the whole fixture so no run inherits state from the one before. The calls stay
        // paired: the first TearDown closes the framework's own SetUp, and the framework's last
        // TearDown closes the final SetUp here.
        TearDown();
        SetUp();
        upgrades->set(UpgradeId::EXPLOSIVE_ELITES, 0.5).set(UpgradeId::EXPLOSIVE_GRUNTS, 1.0).set(UpgradeId::SLOW_TOWER_DAMAGE_LINK, 0.5);
        // Seeds the new level's generator after SetUp and before the spawns, so the random choices
        // made from here on follow the seed.
        level->get_rng().seed(seed);
        std::vector<engine::Handle<Enemy>> enemies;
        for (int i = 0; i < 12; ++i) {
            T type = i % 3 == 0 ? T::GRUNT_ELITE : T::GRUNT;
            enemies.push_back(spawn(type, [&](Enemy& e) {
                e.path_offset = Enemies::get_path_offset(type);
                e.wave_prop_overrides.set("max_health", 1000);
            }));
            Status::apply_status(StatusEntity::create({.status_type = Status::Type::ENEMY_SLOW, .target = enemies.back().get(), .effect_value = 0.2}));
        }
        std::vector<double> trace;
        for (int step = 0; step < 120; ++step) {
            ticks(1);
            // Goes round the 12 enemies, giving each up to ten hits in 120 steps. The handle turns
            // null once an enemy is freed, and that step then makes no damage or crit roll, so a
            // different death shifts the later rolls too.
            Enemy* e = enemies[step % enemies.size()].get();
            if (!e) continue;
            double damage = Damage::calculate_crit_damage(Damage::varianced_damage(30, 0.3), Damage::roll_crit_level(0.3));
            Damage::apply_damage(DamageEntity::create({.damage = damage, .target = e}));
        }
        // An enemy that is gone is written as -1, which keeps the trace at 25 values whoever dies.
        for (const auto& e : enemies) trace.push_back(e ? e->health_component->get_health() : -1.0);
        for (const auto& e : enemies) trace.push_back(e ? e->get_global_position().y : -1.0);
        trace.push_back(double(level->gem_drops.size()));
        return trace;
    };
    auto first = fight(99);
    // The doubles are compared exactly, without a tolerance, so the smallest drift between runs
    // fails. The other seed shows that the trace does depend on the generator.
    EXPECT_EQ(first, fight(99));
    EXPECT_NE(first, fight(100));
}
