// The arrow tower: its numbers from the upgrades, the volley, homing arrows
// with their prediction, hits, poison and the gem shot.

#include <cmath>

#include "entities/tower/arrow_tower/arrow_tower.h"
#include "entities/tower/arrow_tower/arrow_tower_bullet.h"
#include "gameplay/damage/damage_entity.h"
#include "gameplay/status/status_component.h"
#include "gameplay/status/status_entity.h"
#include "gameplay/status/status_options.h"
#include "ui/project_colors.h"
#include "kinds_fixture.h"

namespace {

using U = UpgradeId;
using engine::Vec2;

// Records what a tower shoots and hits. Many tests share one sequence: set the upgrades, build the
// tower, place an enemy, open the wave for one tick so that one volley leaves, then close it and
// run about 60 ticks for the arrow to land. Closing the wave matters, because a tower firing once
// a second would otherwise add a second shot within that time.
class ArrowTowerTest : public KindsTest {
protected:
    // The enemy is kept by id and not by pointer, so a record can still be compared after the
    // enemy has been freed.
    struct Hit {
        engine::ObjectId enemy;
        double damage;
        uint64_t tick;
    };
    std::vector<Hit> hits;
    std::vector<uint64_t> shot_ticks;

    /// An arrow tower at the origin with exact damage (no variance) that records its shots and hits.
    ArrowTower* arrow_tower(const std::function<void(ArrowTower&)>& before = {}) {
        ArrowTower* t = build<ArrowTower>({}, {}, before);
        // Without variance a plain arrow deals exactly 15, which lets the tests compare damage by
        // equality.
        t->damage_variance = 0.0;
        t->hit_enemy.connect(
            [this](Enemy* e, std::shared_ptr<DamageEntity> hit, std::shared_ptr<StatusEntity>) {
                // A hit without a damage entity is recorded as -1, which no test expects as
                // damage.
                hits.push_back({e->get_instance_id(), hit ? hit->damage : -1.0, tree->get_game_ticks()});
            },
            level);
        t->shot.connect([this] { shot_ticks.push_back(tree->get_game_ticks()); }, level);
        return t;
    }
    // Arrows are children of their tower, listed in child order, so a newer one comes later. Those
    // already queued for deletion are left out, as they stay in the list until they are freed. The
    // pointers do not own the arrows, so fetch them again after running ticks.
    std::vector<ArrowTowerBullet*> arrows(const Tower& tower) const {
        std::vector<ArrowTowerBullet*> out;
        for (const auto& child : tower.children())
            if (auto* b = engine::object_cast<ArrowTowerBullet>(child.get()); b && !b->is_queued_for_deletion())
                out.push_back(b);
        return out;
    }
};

TEST_F(ArrowTowerTest, ItsNumbersFollowTheUpgrades) {
    struct Case {
        const char* name;
        std::function<void(UpgradeTable&)> buy;
        int base_damage;
        double fire_rate;
        double range;
    };
    const std::vector<Case> cases = {
        {"nothing bought", [](UpgradeTable&) {}, 15, 1.0, 300.0},
        {"flat damage, fire rate and range",
         [](UpgradeTable& u) {
             // Damage is added and range multiplied: 15 + 10 = 25, and 300 × 1.5 = 450.
             u.set(U::ARROW_TOWER_DAMAGE, 10).set(U::ARROW_TOWER_FIRE_RATE, 0.2).set(U::ARROW_TOWER_RANGE, 0.5);
         },
         25, 1.2, 450.0},
        // 15 × 1.15 = 17.25 → 17, × (1 − 0.05) = 16.15 → 16, × 8 = 128: each factor is cut.
        {"the damage factors cut at each step",
         [](UpgradeTable& u) {
             // The heavy upgrade's 7.0 is an increase, so the factor is 8. Its 0.8 is the share
             // taken away, which leaves 1.1 × 0.2 = 0.22 shots per second.
             u.set(U::ARROW_TOWER_BUILD_COST_DAMAGE_MULTIPLIER, 0.15)
                 .set(U::ARROW_TOWER_FIRE_RATE_INCREASE_DAMAGE_DECREASE, 0.1)
                 .set_data(U::ARROW_TOWER_FIRE_RATE_INCREASE_DAMAGE_DECREASE, "decrease_damage", 0.05)
                 .set(U::ARROW_TOWER_HEAVY, 1)
                 .set_data(U::ARROW_TOWER_HEAVY, "increased_damage", 7.0)
                 .set_data(U::ARROW_TOWER_HEAVY, "reduced_fire_rate", 0.8);
         },
         128, 1.1 * 0.2, 300.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        *upgrades = UpgradeTable();
        // The table is emptied and filled before the tower is built, so no purchase from the
        // previous case counts.
        c.buy(*upgrades);
        ArrowTower* t = build<ArrowTower>();
        EXPECT_EQ(t->base_damage, c.base_damage);
        EXPECT_NEAR(t->get_fire_rate(1), c.fire_rate, 1e-9);
        EXPECT_NEAR(t->get_fire_range(1), c.range, 1e-9);
        t->destroy();
        // Gives the removal a tick to complete before the next case builds a tower in the same
        // place.
        ticks(1);
    }
}

TEST_F(ArrowTowerTest, ArrowsPerVolleyAndTheMulticritLimitFollowLevelRequirements) {
    upgrades->set(U::ARROW_TOWER_MULTISHOT_TRIPLE_WHEN_LEVELED, 1)
        .set_data(U::ARROW_TOWER_MULTISHOT_TRIPLE_WHEN_LEVELED, "level_required", 5)
        .set(U::ARROW_TOWER_MULTICRIT_2, 1)
        .set_data(U::ARROW_TOWER_MULTICRIT_2, "level_required", 3)
        .set(U::ARROW_TOWER_MULTICRIT_LEVELED, 1)
        .set_data(U::ARROW_TOWER_MULTICRIT_LEVELED, "level_required", 5);
    ArrowTower* t = build<ArrowTower>();
    const struct {
        int level;
        int shots;
        int multicrit;
    } cases[] = {{1, 1, 0}, {3, 1, 1}, {5, 2, 1}};
    for (const auto& c : cases) {
        // The level is set directly on the tower; the getters work out their results when called,
        // so no rebuild is needed.
        t->level = c.level;
        EXPECT_EQ(t->get_num_shots(), c.shots) << "level " << c.level;
        // Both levelled upgrades apply at 5, yet the limit never goes past 1.
        EXPECT_EQ(t->get_additional_multicrit_limit(), c.multicrit) << "level " << c.level;
    }
    upgrades->set(U::ARROW_TOWER_MULTISHOT, 1);
    // The table is read at the time of the call, so an upgrade bought after building counts: 1
    // arrow, plus 1 for the levelled upgrade, plus 1 for this one.
    EXPECT_EQ(t->get_num_shots(), 3);
}

TEST_F(ArrowTowerTest, DamageStopsShrinkingWhereTheFireRateReachesItsCap) {
    // A levelling upgrade that trades damage per level for fire rate per level.
    upgrades->set(U::ARROW_TOWER_LEVELING_FIRE_RATE_2, 1.0)
        .set_data(U::ARROW_TOWER_LEVELING_FIRE_RATE_2, "decrease_damage", 0.5);
    ArrowTower* t = build<ArrowTower>();
    // A precondition: unless damage falls with the level, there is no shrinking to stop.
    ASSERT_LT(t->base_damage_level_multiplier, 1.0);
    // Fire rate 2^(E−1): 4 at level 3, 8 (capped at 5) at level 4.
    EXPECT_EQ(t->fire_rate_capped_level, 4);
    // From level 4 on the fire rate cannot rise to make up for lost damage, so damage stays at its
    // level 4 value. Level 3 lies below the cap and must still differ.
    EXPECT_EQ(t->get_damage_range(6), t->get_damage_range(4));
    EXPECT_NE(t->get_damage_range(3), t->get_damage_range(4));

    *upgrades = UpgradeTable();
    // Placed away from the first tower, which still stands at the origin.
    ArrowTower* plain = build<ArrowTower>({500, 0});
    // -1 means that no level is capped, so damage keeps growing with the level.
    EXPECT_EQ(plain->fire_rate_capped_level, -1);
    EXPECT_GT(plain->get_damage_range(6)[1], plain->get_damage_range(4)[1]);
}

TEST_F(ArrowTowerTest, AMultishotVolleyGoesRoundItsTargetsFiftyMillisecondsApart) {
    // A value of 2 adds two arrows to the first, and each added arrow deals 0.1 of the damage: 15
    // × 0.1 = 1.5.
    upgrades->set(U::ARROW_TOWER_MULTISHOT, 2).set_data(U::ARROW_TOWER_MULTISHOT, "damage", 0.1);
    arrow_tower();
    // Both enemies stand 120 away, so arrows fly equally far and hits come in the order of the
    // shots. Their high health keeps them alive throughout.
    Enemy* a = enemy_at({120, 0}, -100.0, 10000);
    Enemy* b = enemy_at({0, 120}, -200.0, 10000);
    level->wave_in_progress = true;
    ticks(90);
    // At least three, since 90 ticks leave time for a second volley.
    ASSERT_GE(hits.size(), 3u);
    // Two targets, three arrows: A, B, A; the extra arrows deal only their share.
    EXPECT_EQ(hits[0].enemy, a->get_instance_id());
    EXPECT_EQ(hits[1].enemy, b->get_instance_id());
    EXPECT_EQ(hits[2].enemy, a->get_instance_id());
    EXPECT_DOUBLE_EQ(hits[0].damage, 15.0);
    EXPECT_NEAR(hits[1].damage, 1.5, 1e-9);
    EXPECT_NEAR(hits[2].damage, 1.5, 1e-9);
    ASSERT_GE(shot_ticks.size(), 3u);
    // Three ticks at 60 per second are 50 milliseconds.
    EXPECT_EQ(shot_ticks[1] - shot_ticks[0], 3u);
    EXPECT_EQ(shot_ticks[2] - shot_ticks[1], 3u);
}

TEST_F(ArrowTowerTest, ChargeBonusesEndWithTheFirstArrowOfTheVolley) {
    upgrades->set(U::CHARGE_DAMAGE_BONUS, 1.0).set(U::ARROW_TOWER_MULTISHOT, 1).set_data(U::ARROW_TOWER_MULTISHOT, "damage", 0.5);
    ArrowTower* t = arrow_tower();
    enemy_at({120, 0}, -100.0, 10000);
    // Forty ticks are too few to run down a cooldown of 10, so the volley below has to come from
    // the charge.
    t->shoot_cooldown = 10.0;
    ticks(1);
    t->charge(20.0);
    level->wave_in_progress = true;
    ticks(40);
    ASSERT_GE(hits.size(), 2u);
    EXPECT_DOUBLE_EQ(hits[0].damage, 30.0);  // doubled by the bonus
    // Half of 15, the share of an extra arrow. Had the bonus still applied, this would be 15.
    EXPECT_DOUBLE_EQ(hits[1].damage, 7.5);   // rolled after the bonus ended
}

TEST_F(ArrowTowerTest, AnEnemyDoomedByArrowsInFlightIsSkippedUntilTheyLand) {
    ArrowTower* t = arrow_tower();
    // Ten health is less than the 15 an arrow deals, so one arrow in flight dooms this enemy. At
    // 290, just inside the range of 300, the arrow stays in the air long enough for a second shot.
    Enemy* doomed = enemy_at({290, 0}, -100.0, 10);
    Enemy* other = enemy_at({0, 290}, -500.0, 1000);
    level->wave_in_progress = true;
    ticks(1);
    ASSERT_EQ(arrows(*t).size(), 1u);
    EXPECT_DOUBLE_EQ(doomed->incoming_damage, 15.0);
    EXPECT_TRUE(doomed->is_about_to_die());
    // Lets the tower fire again at once, while the first arrow is still flying.
    t->shoot_cooldown = 0.0;
    ticks(4);
    std::vector<ArrowTowerBullet*> flying = arrows(*t);
    ASSERT_EQ(flying.size(), 2u);
    // The second child is the newer arrow, and it must have passed over the doomed enemy.
    EXPECT_TRUE(flying[1]->target_node.refers_to(other));
}

TEST_F(ArrowTowerTest, ADemolishedTowersArrowsTakeTheirPredictionBack) {
    ArrowTower* t = arrow_tower();
    Enemy* target = enemy_at({290, 0}, -100.0, 10);
    level->wave_in_progress = true;
    ticks(1);
    ASSERT_EQ(arrows(*t).size(), 1u);
    ASSERT_TRUE(target->is_about_to_die());
    t->destroy();
    ticks(1);
    // An arrow that disappears before landing has to subtract what it announced. Otherwise 15
    // would stay booked against 10 health, and towers would pass this enemy over from then on.
    EXPECT_DOUBLE_EQ(target->incoming_damage, 0.0);
    EXPECT_FALSE(target->is_about_to_die()) << "the target is not ignored for good";
    // Full health shows that the prediction was withdrawn and not settled by a hit.
    EXPECT_DOUBLE_EQ(target->health_component->get_health(), 10.0);
}

TEST_F(ArrowTowerTest, AnArrowWhoseTargetIsGoneVanishesWithoutEffect) {
    // Poison and a gem drop are switched on so that an arrow landing by mistake would leave
    // visible traces.
    upgrades->set(U::ARROW_TOWER_POISON, 2).set(U::GEM_SHOT, 1.0);
    ArrowTower* t = arrow_tower();
    Enemy* target = enemy_at({290, 0}, -100.0, 1000);
    level->wave_in_progress = true;
    ticks(1);
    ASSERT_EQ(arrows(*t).size(), 1u);
    // Stops further shots, so an arrow found later could only be the first one.
    level->wave_in_progress = false;
    target->queue_free();
    ticks(60);
    EXPECT_TRUE(arrows(*t).empty());
    EXPECT_TRUE(hits.empty());
    EXPECT_TRUE(gems_on_map().empty());
}

TEST_F(ArrowTowerTest, ALandingPoisonsHitsDropsAGemAndSettlesThePrediction) {
    // The two poison upgrades add up: 2 + 1 = 3, the value expected both in the status and in the
    // stats row.
    upgrades->set(U::ARROW_TOWER_POISON, 2).set(U::ARROW_TOWER_MORE_POISON, 1).set(U::GEM_SHOT, 1.0);
    ArrowTower* t = arrow_tower();
    Enemy* target = enemy_at({200, 0}, -100.0, 1000);
    level->wave_in_progress = true;
    ticks(1);
    level->wave_in_progress = false;
    ticks(60);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_DOUBLE_EQ(hits[0].damage, 15.0);
    EXPECT_LE(target->health_component->get_health(), 1000.0 - 15.0);  // and the poison ticks since
    // The landing turns predicted damage into real damage, so nothing may remain booked.
    EXPECT_DOUBLE_EQ(target->incoming_damage, 0.0);
    const auto& poisons = target->status_component->get_statuses_of_type(Status::Type::ENEMY_POISONED);
    // Three stacks are one status with the value 3, not three statuses.
    ASSERT_EQ(poisons.size(), 1u);
    EXPECT_DOUBLE_EQ(poisons[0]->effect_value, 3.0);
    EXPECT_EQ(count_sounds(Audio::sfx::POISON_SHOT), 1);
    EXPECT_EQ(count_sounds(Audio::sfx::DAMAGE), 1);
    EXPECT_EQ(gem_value_on_map(), 1);
    EXPECT_TRUE(arrows(*t).empty());
    StatsBlock stats = t->get_stats();
    // Ends the test here if the list is empty, because back() on an empty list is undefined.
    ASSERT_FALSE(stats.items.empty());
    EXPECT_EQ(stats.items.back().name, "POISON_STACKS");
    EXPECT_EQ(stats.items.back().value, "3");
}

TEST_F(ArrowTowerTest, ADyingTargetStillTakesTheArrow) {
    upgrades->set(U::ARROW_TOWER_POISON, 2);
    ArrowTower* t = arrow_tower();
    Enemy* target = enemy_at({200, 0}, -100.0, 1000);
    level->wave_in_progress = true;
    ticks(1);
    level->wave_in_progress = false;
    // Set after the shot, so the arrow already has its target when the enemy starts dying. Unlike
    // a freed target, one that is still present takes the hit and the poison.
    target->is_dead = true;  // in its death sequence, still present
    ticks(60);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].enemy, target->get_instance_id());
    EXPECT_TRUE(target->status_component->has_status(Status::Type::ENEMY_POISONED));
    EXPECT_TRUE(arrows(*t).empty());
}

TEST_F(ArrowTowerTest, AboveTimeScaleTenAnArrowLandsOnItsNextStep) {
    arrow_tower();
    enemy_at({290, 0}, -100.0, 1000);
    tree->set_time_scale(11.0);
    level->wave_in_progress = true;
    // Physics is stepped directly so that each call is one step: the first fires, the second must
    // land the arrow although the target is 290 away.
    tree->step_physics();  // fires
    level->wave_in_progress = false;
    EXPECT_TRUE(hits.empty());
    tree->step_physics();
    EXPECT_EQ(hits.size(), 1u);
    // Puts the normal speed back before the fixture is torn down.
    tree->set_time_scale(1.0);
}

TEST_F(ArrowTowerTest, AHitPredictedAtNothingIsSilentButStillLands) {
    arrow_tower();
    Enemy* shielded = enemy_at({200, 0}, -100.0, 1000);
    StatusOptions shield;
    shield.status_type = Status::Type::ENEMY_SHIELDED;
    shield.target = engine::Handle<engine::Node>(shielded);
    // The shield goes on before the shot, because the prediction is made when the arrow leaves.
    Status::apply_status(StatusEntity::create(shield));
    level->wave_in_progress = true;
    ticks(1);
    level->wave_in_progress = false;
    // The shield makes the expected damage zero, so nothing is booked against the enemy. That same
    // zero keeps the hit silent, yet hit_enemy must still be emitted for its listeners.
    EXPECT_DOUBLE_EQ(shielded->incoming_damage, 0.0);
    ticks(60);
    ASSERT_EQ(hits.size(), 1u) << "hit_enemy all the same";
    EXPECT_EQ(count_sounds(Audio::sfx::DAMAGE), 0);
}

TEST_F(ArrowTowerTest, ArrowsAreTintedForPoisonOrFireAndHeavyOnesDrawnLarger) {
    // Full white is the neutral tint. The third case has both causes at once, which fixes their
    // order: poison before fire.
    const struct {
        const char* name;
        std::function<void(UpgradeTable&)> buy;
        Enchants::Type enchant;
        engine::Color tint;
        bool heavy;
    } cases[] = {
        {"plain", [](UpgradeTable&) {}, Enchants::Type::NONE, {1, 1, 1, 1}, false},
        {"fire enchant", [](UpgradeTable&) {}, Enchants::Type::FIRE, ProjectColors::FIRE_ENCHANT, false},
        {"poison wins over fire", [](UpgradeTable& u) { u.set(U::ARROW_TOWER_POISON, 2); }, Enchants::Type::FIRE,
         ProjectColors::KEYWORD_POISON, false},
        {"heavy", [](UpgradeTable& u) { u.set(U::ARROW_TOWER_HEAVY, 1); }, Enchants::Type::NONE, {1, 1, 1, 1}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        *upgrades = UpgradeTable();
        c.buy(*upgrades);
        // The enchant is set through the hook passed to build and not on the finished tower.
        ArrowTower* t = build<ArrowTower>({}, {}, [&](ArrowTower& a) { a.enchant = c.enchant; });
        Enemy* e = enemy_at({250, 0}, -100.0, 1000);
        level->wave_in_progress = true;
        ticks(1);
        level->wave_in_progress = false;
        std::vector<ArrowTowerBullet*> flying = arrows(*t);
        ASSERT_EQ(flying.size(), 1u);
        EXPECT_EQ(flying[0]->get_tint(), c.tint);
        EXPECT_EQ(flying[0]->is_heavy(), c.heavy);
        // Tower and enemy both go before the next case, which counts on one tower with one arrow
        // and a single target.
        t->destroy();
        e->queue_free();
        ticks(1);
    }
}

TEST_F(ArrowTowerTest, DamageAtRangeCountsWholeUnitsButAtLeastOne) {
    upgrades->set(U::ARROW_TOWER_DAMAGE_AT_RANGE, 0.1).set_data(U::ARROW_TOWER_DAMAGE_AT_RANGE, "per_range_unit", 100);
    ArrowTower* t = arrow_tower();
    // Each whole 100 units of distance adds 0.1. At 50 that would be zero units, but one is the
    // minimum: 15 × 1.1 = 16.5. At 250 the 2.5 units are cut to 2: 15 × 1.2 = 18.
    for (const auto& [distance, damage] : {std::pair{50.0f, 16.5}, std::pair{250.0f, 18.0}}) {
        hits.clear();
        Enemy* e = enemy_at({distance, 0}, -100.0, 10000);
        // The tower keeps its cooldown from the previous pass, so it is cleared to make it fire
        // within the single tick of the wave.
        t->shoot_cooldown = 0.0;
        level->wave_in_progress = true;
        ticks(1);
        level->wave_in_progress = false;
        ticks(60);
        ASSERT_EQ(hits.size(), 1u) << distance;
        EXPECT_NEAR(hits[0].damage, damage, 1e-9) << distance;
        e->queue_free();
        ticks(1);
    }
}

TEST_F(ArrowTowerTest, TheUnharmedBonusCountsOnlyAgainstAnEnemyAtFullHealth) {
    upgrades->set(U::ARROW_TOWER_CRIT_CHANCE, 0.1).set(U::ARROW_TOWER_UNHARMED_CRIT_CHANCE, 0.3);
    ArrowTower* t = build<ArrowTower>();
    Enemy* fresh = enemy_at({100, 0});
    Enemy* hurt = enemy_at({0, 100});
    // Takes this enemy below full health, which is enough to lose the bonus.
    hurt->health_component->set_health(50.0);
    // The chances add up: 0.1 + 0.3 = 0.4 at full health, and 0.1 alone otherwise.
    EXPECT_NEAR(t->get_crit_chance(1, fresh), 0.4, 1e-9);
    EXPECT_NEAR(t->get_crit_chance(1, hurt), 0.1, 1e-9);
    // Without this flag the loop would pass unnoticed if the row were missing.
    bool shown = false;
    for (const StatsRow& row : t->get_stats().items) {
        if (row.name != "CRIT_CHANCE") continue;
        shown = true;
        EXPECT_EQ(row.value, "10%") << "the stats panel never shows the bonus";
    }
    EXPECT_TRUE(shown);
}

TEST_F(ArrowTowerTest, ArrowsNameTheirTowerAndHitsHoldItByHandle) {
    ArrowTower* t = arrow_tower();
    enemy_at({290, 0}, -100.0, 1000);
    level->wave_in_progress = true;
    ticks(1);
    level->wave_in_progress = false;
    std::vector<ArrowTowerBullet*> flying = arrows(*t);
    ASSERT_EQ(flying.size(), 1u);
    const engine::Variant shooter = flying[0]->get("shooter_node");
    // The arrow gives its shooter as an object id, so whoever reads it must look the tower up and
    // can notice that it is gone.
    ASSERT_TRUE(shooter.is_number());
    EXPECT_EQ(engine::ObjectId(shooter.to_int()), t->get_instance_id());

    // This shared pointer keeps the hit alive after the arrow is freed along with its tower.
    std::shared_ptr<DamageEntity> kept = flying[0]->preview_damage_entity;
    ASSERT_TRUE(kept);
    t->destroy();
    ticks(1);
    // The handle turns null once the tower is freed, so code that uses a hit's source has to check
    // it first.
    EXPECT_EQ(kept->source.get(), nullptr) << "the hit reads no freed tower";
}

} // namespace
