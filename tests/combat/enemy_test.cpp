// Enemies walking their paths, their health from the waves, their hits,
// death and rewards, and the kinds' own behaviour.

#include <cmath>

#include <gtest/gtest.h>

#include "combat_fixture.h"
#include "engine/core/log.h"
#include "engine/scene/camera.h"
#include "entities/enemy/leaper.h"
#include "entities/enemy/runner.h"
#include "entities/enemy/shielder.h"
#include "gameplay/damage/damage.h"
#include "gameplay/damage/damage_entity.h"
#include "gameplay/damage/damage_options.h"
#include "gameplay/status/status_entity.h"
#include "gameplay/status/status_options.h"

using T = Enemies::Types;
using ST = Status::Type;
using engine::Vec2;

namespace {
// Sends a hit down the same path the game's damage takes, from creation to application, so the
// floor of 1 applies here too. Without a source or direction it credits nobody and pushes nowhere.
void hit(Enemy* target, double damage, engine::Node* source = nullptr, Vec2 direction = {}) {
    Damage::apply_damage(DamageEntity::create({.damage = damage, .source = source, .target = target, .direction = direction}));
}
/// Physics steps until a walker at `speed` covers `length`, by the same accumulation the walk uses.
int steps_to_cover(double length, double speed) {
    double walked = 0.0;
    int steps = 0;
    // Adds up step by step because dividing length by speed could differ by one step from the
    // walk, whose sum carries rounding errors.
    while (walked < length) {
        walked += speed * engine::SceneTree::PHYSICS_STEP;
        ++steps;
    }
    return steps;
}
} // namespace

// Covers speed, core damage and health right after the spawn, outside the hard and artifact modes.
// Bosses deal 99 to the core, while a leaper elite deals no more than a plain leaper.
TEST_F(CombatTest, KindsWalkAtTheirSpeedsAndHitTheCoreByTheirDamage) {
    struct Case {
        T type;
        double velocity;
        int core_damage;
    };
    for (Case c : {Case{T::GRUNT, 100, 1}, Case{T::GRUNT_BOSS, 60, 99}, Case{T::GRUNT_ELITE, 100, 3},
                   Case{T::RUNNER, 250, 1}, Case{T::RUNNER_ELITE, 250, 3}, Case{T::RUNNER_BOSS, 165, 99},
                   Case{T::LEAPER, 90, 1}, Case{T::LEAPER_ELITE, 90, 1}, Case{T::LEAPER_BOSS, 115, 99},
                   Case{T::SHIELDER, 40, 2}}) {
        SCOPED_TRACE(std::string(Enemies::type_name(c.type)));
        Enemy* e = spawn(c.type);
        EXPECT_EQ(e->type, c.type);
        EXPECT_DOUBLE_EQ(e->velocity, c.velocity);
        EXPECT_EQ(e->get_core_damage(), c.core_damage);
        EXPECT_EQ(e->max_health, Enemies::get_base_max_health(c.type));
        EXPECT_TRUE(e->is_in_group("enemies"));
    }
}

TEST_F(CombatTest, GruntReachesTheCoreOnTheStepTheWalkGives) {
    spawn_point({{0, 0}, {300, 0}, {300, 200}});
    Enemy* grunt = spawn(T::GRUNT);
    // The enemy is destroyed on arrival, so the handle keeps its id for the comparison and tells
    // afterwards that it is gone.
    engine::Handle<Enemy> handle(grunt);
    // The path measures 300 + 200 = 500 units, about five seconds at 100 units a second. The test
    // stops one step early to pin the arrival to a single step.
    const int steps = steps_to_cover(500.0, 100.0);
    ticks(steps - 1);
    EXPECT_TRUE(level->core_entries.empty());
    EXPECT_NEAR(grunt->get_global_position().x, 300.0f, 1e-3f);
    EXPECT_EQ(grunt->direction, Vec2(0, 1));
    EXPECT_NEAR(grunt->distance_from_core, 500.0 - grunt->traversed_path_length, 1e-9);
    // The priority is the negated distance left, so the enemy closest to the core has the highest
    // value.
    EXPECT_DOUBLE_EQ(grunt->cached_targetting_priority, -grunt->distance_from_core);
    ticks(1);
    ASSERT_EQ(level->core_entries.size(), 1u);
    EXPECT_EQ(level->core_entries[0], handle.id());
    EXPECT_FALSE(handle);  // destroyed by the core at the end of the step
}

TEST_F(CombatTest, WalkingEdgeCases) {
    spawn_point({{0, 0}, {100, 0}, {100, 0}, {100, 100}, {100, 104}, {100, 1000}});
    // Behind the first point on its extension, a zero-length segment, two points passed in one step.
    std::vector<int> passed;
    // Starts 65 units before the first point. The walk has to extend the first segment backwards,
    // so one step of 100/60 units leads to about -63.3.
    Enemy* e = spawn(T::GRUNT, [](Enemy& e) { e.traversed_path_length = -65; });
    e->passed_world_coords.connect([&](Vec2, int k) { passed.push_back(k); }, watch());
    ticks(1);
    EXPECT_NEAR(e->get_global_position().x, -65.0f + 100.0f / 60.0f, 1e-3f);
    e->velocity = 50 * 60;  // 50 units a step
    // Four steps of 50 lead from -63.3 to 136.7. The last one crosses 100, where points 1 and 2
    // coincide, so both are passed in the same step.
    ticks(4);
    for (int i = 0; i < 6; ++i) {
        // The second of these steps goes from 186.7 to 236.7 and passes the points at 200 and 204
        // together. A direction taken from the segment without length would show up as NaN in the
        // position.
        ticks(1);
        EXPECT_FALSE(std::isnan(e->get_global_position().x));
    }
    // Each point is reported once and in order, even when two fall into one step. The starting
    // point is not reported.
    EXPECT_EQ(passed, (std::vector<int>{1, 2, 3, 4}));

    // A path of one point never moves and never reaches the core.
    auto* lonely = add<TestSpawnPoint>();
    test_support::add_path(*lonely, {{50, 50}});
    Enemy* stuck = spawn(T::GRUNT, [&](Enemy& x) { x.spawn_point = lonely; });
    ticks(120);
    EXPECT_EQ(stuck->traversed_path_length, 0.0);
    // The single entry comes from the first enemy, which needed about 14 more steps to the end of
    // its path at 1100. The stuck one adds none.
    EXPECT_EQ(level->core_entries.size(), 1u);
}

TEST_F(CombatTest, MarkedEnemyHasInfinitePriority) {
    Enemy* far = spawn(T::GRUNT);
    // Starting 500 units further along makes this one the natural first choice, so the mark has to
    // overrule a real difference.
    Enemy* near = spawn(T::GRUNT, [](Enemy& e) { e.traversed_path_length = 500; });
    ticks(1);
    EXPECT_GT(near->cached_targetting_priority, far->cached_targetting_priority);
    level->marked = far->get_instance_id();
    // The priority is cached, so the mark is read back only after another step.
    ticks(1);
    EXPECT_EQ(far->cached_targetting_priority, Enemy::INF);
}

TEST_F(CombatTest, CoreDamageByMode) {
    struct Case {
        T type;
        bool hard, artifact;
        int damage;
    };
    // Hard mode multiplies by 5 and the artifact by 3, and they combine: an elite's 3 becomes 3 ×
    // 5 × 3 = 45. A boss keeps its 99 in hard mode.
    for (Case c : {Case{T::GRUNT, true, true, 15}, Case{T::GRUNT_BOSS, true, false, 99}, Case{T::GRUNT_ELITE, true, false, 15},
                   Case{T::GRUNT_ELITE, true, true, 45}, Case{T::GRUNT_ELITE, false, true, 9}, Case{T::GRUNT, false, false, 1}}) {
        level->hard = c.hard;
        level->artifact = c.artifact;
        EXPECT_EQ(spawn(c.type)->get_core_damage(), c.damage);
    }
}

TEST_F(CombatTest, RewindThrowsBackToTheOldestSnapshot) {
    Enemy* e = spawn(T::GRUNT);
    int rewinds = 0;
    e->rewound.connect([&] { ++rewinds; }, watch());
    ticks(30);
    // Half a second after the spawn the call is refused: nothing moves and no signal is sent.
    // After 70 steps ten snapshots are held and it goes through.
    e->rewind();
    EXPECT_EQ(rewinds, 0);
    ticks(40);
    ASSERT_EQ(e->previous_states.size(), 10u);
    // Copied beforehand because a successful rewind empties the list.
    Enemy::State oldest = e->previous_states.front();
    e->rewind();
    EXPECT_EQ(rewinds, 1);
    EXPECT_EQ(e->get_global_position(), oldest.global_position);
    EXPECT_DOUBLE_EQ(e->traversed_path_length, oldest.traversed_path_length);
    EXPECT_TRUE(e->previous_states.empty());
    // With the history just used up there is no state to go back to, so passing true does not
    // force a second rewind either.
    e->rewind(true);
    EXPECT_EQ(rewinds, 1);
}

// --- health from waves ---------------------------------------------------------------------

TEST_F(CombatTest, HealthFromWaveMultipliers) {
    struct Case {
        T type;
        engine::VariantMap props;
        double level_multiplier;
        bool endless;
        double boss_multiplier;
        int expected;
    };
    // Base health times the multiplier is cut down to a multiple of 5: 50 × 1.37 = 68.5 gives 65.
    // A wave's own multiplier replaces the level's, so 2.0 gives 100 and not 137, and a fixed
    // max_health ignores the level's as well. Endless mode still scales a boss: 1000 × 2.5 = 2500.
    // Zero and NaN end at 5, huge values at one billion.
    const Case cases[] = {
        {T::GRUNT, {}, 1.37, false, 1, 65},
        {T::GRUNT, {{"health_multiplier", 2.0}}, 1.37, false, 1, 100},
        {T::GRUNT, {{"endless_hp_adjustment", 1.5}}, 1.0, false, 1, 75},
        {T::GRUNT_BOSS, {{"max_health", 500000}}, 3.0, false, 1, 500000},
        {T::GRUNT_BOSS, {{"max_health", 333}}, 1.0, false, 1, 330},
        {T::GRUNT_BOSS, {{"max_health", 1000}}, 1.0, true, 2.5, 2500},
        {T::GRUNT, {}, 0.01, false, 1, 5},  // never 0: the enemy would start dead
        {T::GRUNT, {{"max_health", 0}}, 1.0, false, 1, 5},
        {T::GRUNT, {{"health_multiplier", std::nan("")}}, 1.0, false, 1, 5},
        {T::GRUNT, {{"health_multiplier", 1e300}}, 1.0, false, 1, 1000000000},
    };
    for (const Case& c : cases) {
        // The level's factors have to be in place before the spawn, because the enemy works out
        // its health then.
        level->health_multiplier = c.level_multiplier;
        level->endless = c.endless;
        level->boss_multiplier = c.boss_multiplier;
        Enemy* e = spawn(c.type, [&](Enemy& e) { e.wave_prop_overrides = c.props; });
        EXPECT_EQ(e->max_health, c.expected);
        // The health component must agree with the enemy's own number and start full, or bars and
        // deaths would go by a different maximum.
        EXPECT_DOUBLE_EQ(e->health_component->get_health(), c.expected);
        EXPECT_DOUBLE_EQ(e->health_component->max_health, c.expected);
        // In endless mode a boss takes a fixed core damage in place of its kind's.
        if (c.endless && e->is_boss()) {
            EXPECT_EQ(e->core_damage, Enemy::ENDLESS_BOSS_CORE_DAMAGE);
        }
    }
    EXPECT_EQ(level->boss_bar_calls, 2);  // bosses outside endless
}

TEST_F(CombatTest, WavePropsSetOnlyTheirFields) {
    engine::LogCapture log;
    Enemy* e = spawn(T::GRUNT, [](Enemy& e) {
        e.wave_prop_overrides = {{"token_drops", 4},
                                 {"hide_boss_health_bar", true},
                                 {"base_movement_velocity_multiplier", 0.5},
                                 {"other_half_offset", 70},
                                 {"movement_velocity", 999}};
    });
    // Known keys change only their own field: the multiplier halves the speed from 100 to 50. The
    // two keys the enemy does not take are logged and otherwise ignored, so 999 never becomes a
    // speed.
    EXPECT_EQ(e->token_drops, 4);
    EXPECT_TRUE(e->hide_boss_health_bar);
    EXPECT_DOUBLE_EQ(e->velocity, 50.0);
    EXPECT_TRUE(log.contains("other_half_offset"));
    EXPECT_TRUE(log.contains("movement_velocity"));
}

// --- hits, death, rewards -----------------------------------------------------------------

TEST_F(CombatTest, DeathAndItsDelayedSignals) {
    auto* tower = add<TestTower>();
    Enemy* e = standing_grunt(50);
    // The enemy is freed at the end of its death, so only the handle may be asked about it after
    // the last steps.
    engine::Handle<Enemy> handle(e);
    std::vector<std::string> events;
    e->before_died.connect([&] { events.push_back("before_died"); }, watch());
    e->died.connect([&] { events.push_back("died"); }, watch());
    e->destroyed.connect([&] { events.push_back("destroyed"); }, watch());
    // The killing hit marks the enemy dead, sends before_died and reports the defeat at once,
    // before any step runs. Everything else waits.
    hit(e, 80, tower);
    EXPECT_TRUE(e->is_dead);
    EXPECT_EQ(events, (std::vector<std::string>{"before_died"}));
    EXPECT_EQ(level->defeats.size(), 1u);
    // Seventeen steps are still short of 0.3 s, and the eighteenth brings died. Checking both
    // sides of the step fixes the delay exactly.
    ticks(17);
    EXPECT_EQ(events.size(), 1u);
    ticks(1);
    EXPECT_EQ(events.back(), "died");
    EXPECT_EQ(tower->defeated.size(), 1u);
    EXPECT_TRUE(level->gem_drops.empty());
    // Gems follow 0.1 s after died, on step 24.
    ticks(6);
    ASSERT_EQ(level->gem_drops.size(), 1u);
    EXPECT_EQ(level->gem_drops[0].first, 2);
    // Step 35 is still too early; destroyed comes on step 36, 0.6 s after the hit.
    ticks(11);
    EXPECT_EQ(events.back(), "died");
    ticks(1);
    EXPECT_EQ(events.back(), "destroyed");
    EXPECT_FALSE(handle);  // freed at the end of that step
    EXPECT_EQ(tree->get_group_size("enemies"), 0);
    EXPECT_EQ(level->defeats.size(), 1u);  // the death ran once
}

TEST_F(CombatTest, HealthBarSettlesOnTheNewHealthInHalfASecond) {
    tree->note_drawn();  // the bar is a look: it moves while the level is drawn
    Enemy* e = standing_grunt(100);
    EXPECT_EQ(e->get_health_bar_progress(), 0.0);
    hit(e, 50);
    // The bar measures lost health, so it stands at 0 when full and at 0.5 after losing 50 of 100.
    EXPECT_DOUBLE_EQ(e->get_health_bar_target(), 0.5);
    EXPECT_EQ(e->get_health_bar_progress(), 0.0) << "no jump at the hit";
    ticks(3);
    const double early = e->get_health_bar_progress();
    // Three steps are a tenth of the animation, and the easing has covered over 0.4 of the way by
    // then: more than 0.2 of the 0.5 to go.
    EXPECT_GT(early, 0.15);
    EXPECT_LT(early, 0.5) << "on its way, most of it in the first part";
    ticks(27);  // 0.5 s after the hit
    EXPECT_DOUBLE_EQ(e->get_health_bar_progress(), 0.5);

    // A hit during the animation takes over from where the bar stands.
    hit(e, 25);
    ticks(6);
    const double mid = e->get_health_bar_progress();
    hit(e, 5);
    // The new target is 80 lost of 100, but the bar must not jump there. It starts a fresh half
    // second from its present place.
    EXPECT_DOUBLE_EQ(e->get_health_bar_progress(), mid);
    EXPECT_DOUBLE_EQ(e->get_health_bar_target(), 0.8);
    ticks(30);
    EXPECT_DOUBLE_EQ(e->get_health_bar_progress(), 0.8);

    // Asked to be instant, the bar stops animating and stands on the value.
    hit(e, 10);
    e->update_health_bar(true);
    EXPECT_DOUBLE_EQ(e->get_health_bar_progress(), 0.9);
    // These steps would reveal an animation left running, as it would pull the bar off the value.
    ticks(10);
    EXPECT_DOUBLE_EQ(e->get_health_bar_progress(), 0.9);
}

TEST(HealthBarEase, StartsFastOvershootsALittleAndSettles) {
    EXPECT_EQ(Enemy::health_bar_ease(0.0), 0.0);
    EXPECT_EQ(Enemy::health_bar_ease(1.0), 1.0);
    // Times outside 0 to 1 are clamped, so a step that runs past the end cannot carry the bar
    // beyond its target.
    EXPECT_EQ(Enemy::health_bar_ease(-1.0), 0.0);
    EXPECT_EQ(Enemy::health_bar_ease(2.0), 1.0);
    EXPECT_GT(Enemy::health_bar_ease(0.1), 0.4);
    double highest = 0.0;
    // The highest point lies somewhere inside the curve, so it is searched for in steps of a
    // hundredth.
    for (int i = 0; i <= 100; ++i) highest = std::max(highest, Enemy::health_bar_ease(i / 100.0));
    EXPECT_GT(highest, 1.0) << "springy";
    EXPECT_LT(highest, 1.15) << "but only a little past";
    EXPECT_NEAR(Enemy::health_bar_ease(0.9), 1.0, 0.01);
}

TEST_F(CombatTest, EveryKindCastsShadowFromAnOccluderThatFollowsItsBody) {
    tree->note_drawn();  // the shadow is a look: it follows while the level is drawn
    spawn_point({{0, 0}, {2000, 0}});
    for (T kind : {T::GRUNT, T::GRUNT_ELITE, T::GRUNT_BOSS, T::RUNNER, T::RUNNER_BOSS, T::LEAPER, T::LEAPER_BOSS,
                   T::SHIELDER}) {
        SCOPED_TRACE(Enemies::type_name(kind));
        // Lowers every kind to 50 health so that the same hit of 100 kills bosses as well.
        Enemy* e = spawn(kind, [](Enemy& e) { e.wave_prop_overrides.set("max_health", 50); });
        engine::LightOccluder* occluder = e->light_occluder;
        ASSERT_TRUE(occluder);
        EXPECT_EQ(occluder->get_parent(), e);
        EXPECT_GE(occluder->polygon.size(), 3u);
        EXPECT_EQ(occluder->get_scale(), Vec2(0, 0)) << "grows in with the body";
        ticks(60);
        // The occluder copies the sprite's scale exactly, whereas the sprite itself only comes
        // near its base scale, hence the tolerance on the next line.
        EXPECT_EQ(occluder->get_scale(), e->sprite->get_scale());
        EXPECT_NEAR(occluder->get_scale().x, e->base_scale, 0.05);
        EXPECT_TRUE(occluder->is_visible());
        // Noted inside the died signal because the enemy and its occluder are already freed when
        // the 200 steps are over.
        bool hidden_when_gone = false;
        e->died.connect([&hidden_when_gone, occluder] { hidden_when_gone = !occluder->is_visible(); }, watch());
        hit(e, 100);
        ticks(200);
        EXPECT_TRUE(hidden_when_gone) << "no shadow once the body has faded";
    }
}

TEST_F(CombatTest, AnEnemyOutsideALevelRollsWithoutALevelsGenerator) {
    // Without the upgrade no chance would be rolled, and the missing level would not be put to the
    // test.
    upgrades->set(UpgradeId::EXPLOSIVE_GRUNTS, 1.0);
    // Goes directly under the tree's root, so the enemy finds no level above it and has to get its
    // random number elsewhere.
    auto* e = static_cast<Enemy*>(tree->get_root()->add_child(Enemies::instantiate(T::GRUNT)));
    EXPECT_EQ(e->world(), nullptr);
    EXPECT_GT(e->base_explosive_chance, 0.0) << "it rolled, and lived";
    e->queue_free();
    ticks(1);
}

// The chance kept by the level starts at half the base, 0.125, and grows by the same amount with
// each grunt that is not explosive: 0.25, 0.375, then 0.5, where it stops. An explosive one sets
// it to 0, and the next miss stores 0.25 again.
TEST_F(CombatTest, ExplosiveChanceRisesUntilOneExplodes) {
    upgrades->set(UpgradeId::EXPLOSIVE_GRUNTS, 1.0).set(UpgradeId::EXPLOSIVE_GRUNTS_CHANCE, 0.05);
    double expected = 0.125;
    int explosive = 0;
    for (int i = 0; i < 40; ++i) {
        Enemy* e = standing_grunt();
        EXPECT_DOUBLE_EQ(e->base_explosive_chance, 0.25);
        if (e->is_explosive) {
            ++explosive;
            EXPECT_DOUBLE_EQ(Enemy::get_kept_explosive_chance(level->world(), T::GRUNT), 0.0);
            expected = 0.125;
        } else {
            expected = std::min(0.5, expected + 0.125);
            EXPECT_DOUBLE_EQ(Enemy::get_kept_explosive_chance(level->world(), T::GRUNT), expected);
        }
    }
    EXPECT_GT(explosive, 0);
    // Elites and leaper kinds other than the leaper never are.
    EXPECT_DOUBLE_EQ(spawn(T::GRUNT_ELITE)->base_explosive_chance, 0.0);
    EXPECT_DOUBLE_EQ(spawn(T::LEAPER_ELITE)->base_explosive_chance, 0.0);
    EXPECT_DOUBLE_EQ(spawn(T::LEAPER_BOSS)->base_explosive_chance, 0.0);
}

TEST_F(CombatTest, ExplosiveEnemyBlastsOnDeath) {
    upgrades->set(UpgradeId::EXPLOSIVE_GRUNTS, 1.0).set_data(UpgradeId::EXPLOSIVE_GRUNTS, "damage", 0.5);
    Enemy* bomb = standing_grunt(50);
    // Set by hand so that the test does not depend on the roll at the spawn.
    bomb->is_explosive = true;
    Enemy* neighbour = standing_grunt(1000);
    hit(bomb, 100);
    // The blast is due 18 + 6 steps after the hit, the same moment at which gems drop. The
    // neighbour has 1000 health to survive it and show the loss.
    ticks(18 + 6);
    EXPECT_NEAR(neighbour->health_component->get_health(), 950, 10.0 + 1e-9);  // 50 ± 20%
    EXPECT_LT(neighbour->health_component->get_health(), 1000);
    EXPECT_TRUE(bomb->has_exploded);
}

TEST_F(CombatTest, BossDropsGemsOnlyInSlices) {
    upgrades->set(UpgradeId::BOSS_DEFEAT_PARTIAL_TOKEN, 0.0, 1).set(UpgradeId::BOSS_DAMAGE_TAKEN_BASIC_TOKEN_INCREASE, 0.4);
    Enemy* boss = spawn(T::GRUNT_BOSS, [](Enemy& e) { e.active = false; });
    // Ten thresholds, from 0.9 downwards, divide the boss's health into equal slices, each worth a
    // tenth of its gems.
    ASSERT_EQ(boss->coin_drop_thresholds.size(), 10u);
    EXPECT_DOUBLE_EQ(boss->coin_drop_thresholds.front(), 0.9);
    hit(boss, 1200 * 0.4);  // to 60%: four thresholds
    ASSERT_EQ(level->gem_drops.size(), 1u);
    // The boss's 30 gems grow by 0.4 to 42, or 4.2 a slice. Four slices make 16.8: 16 are dropped
    // and 0.8 is carried over, so fractions are not lost between hits.
    EXPECT_EQ(level->gem_drops[0].first, 16);
    EXPECT_NEAR(boss->fractional_coins_remainder, 0.8, 1e-9);
    // While the slices are in use, a direct request for gems adds nothing; otherwise the boss
    // would pay twice.
    boss->drop_coins(3.0);
    EXPECT_EQ(level->gem_drops.size(), 1u);
}

TEST_F(CombatTest, KillingHitKnocksBackShortOfAWall) {
    Enemy* e = standing_grunt(10);
    auto wall = shapes().add_rectangle(engine::INVALID_OBJECT_ID, {40, 0}, {10, 50}, "Wall");
    hit(e, 50, nullptr, {1, 0});
    // In the open the push is 40 units along the hit's direction. The wall centred at that
    // distance stops it at 20, so the body does not end up inside.
    EXPECT_NEAR(e->knockback_target.x, 20.0f, 1e-3f);
    // Taken away so that only the direction and the full distance count for the second enemy.
    shapes().remove_body(wall);
    Enemy* open = standing_grunt(10);
    hit(open, 50, nullptr, {0, 1});
    EXPECT_NEAR(open->knockback_target.y, 40.0f, 1e-3f);
}

TEST_F(CombatTest, ElitesMayExplodeOnDirectHitsWithDamage) {
    upgrades->set(UpgradeId::EXPLOSIVE_ELITES, 1.0);
    Enemy* elite = spawn(T::GRUNT_ELITE, [](Enemy& e) { e.active = false; });
    Enemy* neighbour = standing_grunt(1000);
    Status::apply_status(StatusEntity::create({.status_type = ST::ENEMY_SHIELDED, .target = elite}));
    hit(elite, 100);  // shielded: lands as 0, no blast
    EXPECT_DOUBLE_EQ(neighbour->health_component->get_health(), 1000);
    // The shield has to go before the next hit, since a blast needs a direct hit that really takes
    // health.
    elite->status_component->remove_all_statuses_of_type(ST::ENEMY_SHIELDED);
    hit(elite, 100);  // 100 × 0.5, radius 25 with no variance
    EXPECT_DOUBLE_EQ(neighbour->health_component->get_health(), 950);
    // Explosion damage sets off no blast, so the neighbour stays at 950. Otherwise elites standing
    // together could keep triggering one another.
    Damage::apply_damage(DamageEntity::create({.damage = 100, .target = elite, .damage_type = Damage::DamageType::EXPLOSION}));
    EXPECT_DOUBLE_EQ(neighbour->health_component->get_health(), 950);
}

TEST_F(CombatTest, EnemyDamageBonuses) {
    upgrades->set(UpgradeId::CORE_LOST_HEALTH_INCREASE_DAMAGE, 0.01).set(UpgradeId::ECONOMY_DAMAGE_INCREASE_BY_COINS, 0.01);
    upgrades->set(UpgradeId::STATUS_EFFECT_COUNT_INCREASE_DAMAGE, 0.1);
    level->core_bonus = 1.5;
    level->gems = 100;  // 1.0 wanted, capped at 0.3
    Enemy* e = standing_grunt(100000);
    Status::apply_status(StatusEntity::create({.status_type = ST::ENEMY_FAST, .target = e, .effect_value = 0.1}));
    // A second status of the same type is added on purpose. The bonus counts types, not statuses,
    // so the factor is 1.1 and not 1.2.
    Status::apply_status(StatusEntity::create({.status_type = ST::ENEMY_FAST, .target = e, .effect_value = 0.1}));
    // Kept in a variable because applying the hit writes the final damage back into the record.
    // The three bonuses multiply: 100 × 1.5 × 1.3 × 1.1 = 214.5.
    auto h = DamageEntity::create({.damage = 100, .target = e});
    Damage::apply_damage(h);
    EXPECT_NEAR(h->damage, 100 * 1.5 * 1.3 * 1.1, 1e-9);
}

TEST_F(CombatTest, StatsBlockListsHealthAndStatuses) {
    Enemy* e = standing_grunt(100);
    hit(e, 30);
    Status::apply_status(StatusEntity::create({.status_type = ST::ENEMY_SLOW, .target = e, .effect_value = 0.35}));
    Status::apply_status(StatusEntity::create({.status_type = ST::ENEMY_VULNERABLE, .target = e}));
    StatsBlock block = e->get_stats();
    EXPECT_EQ(block.title, "GRUNT_ENEMY");
    // One row for health and one for each of the two statuses, while the tags of both share a
    // single bottom item.
    ASSERT_EQ(block.items.size(), 3u);
    EXPECT_EQ(block.items[0].value, "70 / 100");
    EXPECT_EQ(block.items[1].name, "SLOW_AMOUNT");
    EXPECT_EQ(block.items[1].value, "35.00%");
    EXPECT_TRUE(block.items[1].bold);
    EXPECT_EQ(block.items[2].name, "VULNERABILITY_BONUS_DAMAGE");
    ASSERT_EQ(block.bottom_items.size(), 1u);
    EXPECT_EQ(block.bottom_items[0].tags.size(), 2u);
    EXPECT_TRUE(block.damage_items.empty());
    // Damage on its way equal to the 70 left is enough to count as about to die, so the limit
    // itself is included.
    e->incoming_damage = 70;
    EXPECT_TRUE(e->is_about_to_die());
}

// --- kinds -------------------------------------------------------------------------------------

TEST_F(CombatTest, RunnerSwingsIntoTurnsAndFacesItsWay) {
    spawn_point({{0, 0}, {100, 0}, {100, 300}});
    auto* runner = static_cast<Runner*>(spawn(T::RUNNER));
    EXPECT_EQ(runner->get_picture(), "right");
    ASSERT_TRUE(runner->light_occluder);
    EXPECT_FLOAT_EQ(runner->light_occluder->get_rotation(), 0.0f);
    // At 250 units a second, 25 steps cover about 104 units, just past the corner at 100, while
    // the swing is still under way.
    ticks(25);  // 104 units: round the corner
    EXPECT_EQ(runner->direction, Vec2(0, 1));
    EXPECT_EQ(runner->get_picture(), "down");
    EXPECT_FLOAT_EQ(runner->light_occluder->get_rotation(), 3.14159265f / 2.0f) << "the occluder turns with it";
    EXPECT_NE(runner->get_swing(), 0.0f);
    ticks(60);
    // A second after the corner the swing must have died down, so it does not build up from turn
    // to turn.
    EXPECT_NEAR(runner->get_swing(), 0.0f, 0.01f);
    EXPECT_EQ(Runner::picture_for({-1, 0}), "left");
    EXPECT_EQ(Runner::picture_for({0, -1}), "up");
}

TEST_F(CombatTest, LeaperLeapsAtThreeTimesItsSpeed) {
    TestSpawnPoint* sp = spawn_point({{0, 0}, {128, 0}, {384, 0}, {384, 400}});
    // Marks the point where leaps begin; the leaper then crosses the whole next segment, from 128
    // to 384.
    sp->jump_world_coords = {{128, 0}};
    auto* leaper = static_cast<Leaper*>(spawn(T::LEAPER));
    // Slowed first to show that the leap triples the current speed and not the kind's own: 90
    // becomes 45, and 45 × 3 = 135.
    Status::apply_status(StatusEntity::create({.status_type = ST::ENEMY_SLOW, .target = leaper, .effect_value = 0.5}));
    EXPECT_DOUBLE_EQ(leaper->velocity, 45);
    ticks(steps_to_cover(128, 45));
    EXPECT_TRUE(leaper->jumping);
    EXPECT_DOUBLE_EQ(leaper->velocity, 135);
    EXPECT_DOUBLE_EQ(leaper->jump_x_direction, 1.0);
    ticks(40);
    EXPECT_GT(leaper->jump_progress, 0.0);
    leaper->rewind();
    EXPECT_TRUE(leaper->jumping);  // refused mid-leap
    // The limit of 200 steps keeps a leap that never ends from hanging the test. The next line
    // then reports it.
    for (int i = 0; i < 200 && leaper->jumping; ++i) ticks(1);  // 256 units at 135: about 1.9 s
    EXPECT_FALSE(leaper->jumping);
    EXPECT_DOUBLE_EQ(leaper->velocity, 45);
    EXPECT_EQ(leaper->sway_wave_amplitude, 5);
    // Rewinds wait 1.25 s after a landing.
    ticks(72);
    double before = leaper->traversed_path_length;
    leaper->rewind();
    EXPECT_DOUBLE_EQ(leaper->traversed_path_length, before);
    ticks(6);
    leaper->rewind();
    EXPECT_LT(leaper->traversed_path_length, before);
}

TEST_F(CombatTest, ShielderCyclesItsShield) {
    auto* shielder = static_cast<Shielder*>(spawn(T::SHIELDER));
    ticks(1);
    EXPECT_DOUBLE_EQ(shielder->target_velocity, 40);  // only itself is close
    // The shield goes up on step 180, after 3 s, but the status is not there yet: it reaches the
    // shielder nine steps later.
    ticks(179);
    EXPECT_TRUE(shielder->shield_active);
    EXPECT_FALSE(shielder->status_component->has_status(ST::ENEMY_SHIELDED));
    ticks(9);
    EXPECT_TRUE(shielder->status_component->has_status(ST::ENEMY_SHIELDED));  // itself, after 0.15 s
    // Brings the count to 360 steps, so the shield stays up for 3 s as well. Lowering it removes
    // the status in the same step.
    ticks(171);
    EXPECT_FALSE(shielder->shield_active);
    EXPECT_FALSE(shielder->status_component->has_status(ST::ENEMY_SHIELDED));
}

TEST_F(CombatTest, ShielderMatchesTheSlowestNeighbour) {
    struct Case {
        T neighbour;
        double settles_at;
    };
    // The shielder speeds up to its neighbour's pace but not beyond 150, so a runner at 250 cannot
    // draw it any faster.
    for (Case c : {Case{T::GRUNT, 100}, Case{T::RUNNER, 150}}) {
        auto* shielder = static_cast<Shielder*>(spawn(T::SHIELDER, [](Enemy& e) { e.active = false; }));
        Enemy* friend_ = spawn(c.neighbour, [](Enemy& e) { e.active = false; });
        ticks(1);
        EXPECT_DOUBLE_EQ(shielder->target_velocity, c.settles_at);
        ticks(60);
        // Speed changes gradually, by about 22 units a second, and equally for both targets. Five
        // more seconds are enough even for the 110 units from 40 to 150.
        EXPECT_NEAR(shielder->movement_velocity, 40 + 22, 0.5);
        ticks(300);
        EXPECT_DOUBLE_EQ(shielder->movement_velocity, c.settles_at);
        // Both are removed before the next case, or the old grunt would remain the slowest
        // neighbour.
        shielder->queue_free();
        friend_->queue_free();
        ticks(1);
    }
}

TEST_F(CombatTest, LeavingTheAreaDropsOnlyThisShieldersShields) {
    auto* shielder = static_cast<Shielder*>(spawn(T::SHIELDER, [](Enemy& e) { e.active = false; }));
    Enemy* grunt = standing_grunt();
    // A shield from another source, kept in a variable so the end of the test can tell it from the
    // shielder's.
    auto other = StatusEntity::create({.status_type = ST::ENEMY_SHIELDED, .source = level, .target = grunt});
    Status::apply_status(other);
    ticks(1);
    shielder->raise_shield();
    // Ten steps outlast the 0.15 s the shield takes to reach those nearby, so the grunt now wears
    // two.
    ticks(10);
    EXPECT_EQ(grunt->status_component->get_status_count_of_type(ST::ENEMY_SHIELDED), 2);
    grunt->set_global_position({1000, 1000});
    // The area has to move along with the node, since leaving is noticed through the shapes.
    shapes().set_position(grunt->get_area(), {1000, 1000});
    ticks(1);
    EXPECT_EQ(grunt->status_component->get_statuses_of_type(ST::ENEMY_SHIELDED), (std::vector<std::shared_ptr<StatusEntity>>{other}));
}

TEST_F(CombatTest, AnotherShieldPostponesTheShieldersOwn) {
    auto* shielder = static_cast<Shielder*>(spawn(T::SHIELDER, [](Enemy& e) { e.active = false; }));
    auto* helper = add<engine::Node2D>();
    ticks(60);
    Status::apply_status(StatusEntity::create({.status_type = ST::ENEMY_SHIELDED, .source = helper, .target = shielder}));
    // One second of the first three has passed. A shield from elsewhere sets the timer to a full 6
    // s instead of adding to what was left.
    EXPECT_DOUBLE_EQ(shielder->get_shield_timer_left(), 6.0);
}

TEST_F(CombatTest, ShielderLowersItsShieldWhenItDies) {
    auto* shielder = static_cast<Shielder*>(spawn(T::SHIELDER, [](Enemy& e) { e.active = false; }));
    Enemy* grunt = standing_grunt();
    ticks(1);
    shielder->raise_shield();
    ticks(10);
    ASSERT_TRUE(grunt->status_component->has_status(ST::ENEMY_SHIELDED));
    shielder->health_component->set_disabled(false);
    // The raised shield covers the shielder itself too, and a shielded hit lands as 0, so it must
    // be taken off before the killing hit can work.
    shielder->status_component->remove_all_statuses_of_type(ST::ENEMY_SHIELDED);
    hit(shielder, 10000);
    // Checked without another step: the shield has to fall with the death itself, or the grunt
    // would stay protected by a shielder that is gone.
    EXPECT_FALSE(shielder->shield_active);
    EXPECT_FALSE(grunt->status_component->has_status(ST::ENEMY_SHIELDED));
}

TEST_F(CombatTest, LeapsWithoutShadowsWhenShadowsAreOff) {
    TestSpawnPoint* sp = spawn_point({{0, 0}, {128, 0}, {384, 0}, {384, 400}});
    sp->jump_world_coords = {{128, 0}};
    Leaper::shadows_enabled = false;
    auto* leaper = static_cast<Leaper*>(spawn(T::LEAPER));
    // The switch is static and read when a leaper spawns, so it can be turned back on at once.
    // This leaper stays without a shadow, and later tests find the usual setting.
    Leaper::shadows_enabled = true;
    EXPECT_EQ(leaper->jump_shadow, nullptr);
    // Nothing slows this one, so it walks at 90 and leaps at 270, and the missing shadow must not
    // disturb the start of the leap.
    ticks(steps_to_cover(128, 90));
    EXPECT_TRUE(leaper->jumping);
    EXPECT_DOUBLE_EQ(leaper->velocity, 270);
    auto* shadowed = static_cast<Leaper*>(spawn(T::LEAPER));
    ASSERT_NE(shadowed->jump_shadow, nullptr);
    // With shadows on, the shadow exists from the spawn but stays hidden while the leaper is on
    // the ground.
    EXPECT_FALSE(shadowed->jump_shadow->is_visible());
}
