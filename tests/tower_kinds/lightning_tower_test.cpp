// The lightning tower: the chain in spawn order with its falloff, free jumps,
// the status spread, the crit charge, the bolt, its sounds and stats.

#include <cmath>

#include "effects/lightning_strike.h"
#include "entities/tower/lightning_tower/lightning_tower.h"
#include "entities/tower/lightning_tower/lightning_tower_bullet.h"
#include "gameplay/damage/damage_entity.h"
#include "gameplay/status/status_component.h"
#include "gameplay/status/status_entity.h"
#include "gameplay/status/status_options.h"
#include "kinds_fixture.h"

namespace {

using U = UpgradeId;
using engine::Vec2;

class LightningTowerTest : public KindsTest {
protected:
    // Filled by the listener in the order the hits land. The id identifies the enemy without
    // holding on to it, and the shared pointer keeps the damage readable after the shot.
    std::vector<std::pair<engine::ObjectId, std::shared_ptr<DamageEntity>>> hits;

    /// A lightning tower at the origin at `tower_level`, exact damage, recording its hits.
    LightningTower* lightning(int tower_level = 1) {
        // The level is written directly, so no gems are needed. It is set after the start-up tick,
        // and with a variance of 0 the damage can be compared exactly.
        LightningTower* t = build<LightningTower>();
        t->level = tower_level;
        t->damage_variance = 0.0;
        t->hit_enemy.connect(
            [this](Enemy* e, std::shared_ptr<DamageEntity> hit, std::shared_ptr<StatusEntity>) {
                hits.push_back({e->get_instance_id(), hit});
            },
            level);
        return t;
    }
    // The large health lets an enemy survive the whole chain. The spawn index decides its place in
    // the chain, the priority only who is hit first.
    Enemy* spawned(Vec2 at, int spawn_index, double priority) {
        Enemy* e = enemy_at(at, priority, 1e6);
        e->spawn_index = spawn_index;
        return e;
    }
    // One tick of wave gives one discharge, provided that the tower's cooldown has run out.
    void fire_once() {
        level->wave_in_progress = true;
        ticks(1);
        level->wave_in_progress = false;
    }
    std::vector<engine::ObjectId> hit_order() const {
        std::vector<engine::ObjectId> out;
        for (const auto& h : hits) out.push_back(h.first);
        return out;
    }
    // Only running bolts count, so one that has finished but is still in the level does not add to
    // the total.
    std::vector<LightningStrike*> bolts() const {
        std::vector<LightningStrike*> out;
        for (const auto& child : level->children())
            if (auto* b = engine::object_cast<LightningStrike>(child.get()); b && b->is_running()) out.push_back(b);
        return out;
    }
    void apply(Enemy* e, Status::Type type, double value, double duration = 0.0) {
        StatusOptions o;
        o.status_type = type;
        o.target = engine::Handle<engine::Node>(e);
        o.effect_value = value;
        o.duration = duration;
        Status::apply_status(StatusEntity::create(o));
    }
};

TEST_F(LightningTowerTest, TheChainGoesInSpawnOrderAndLosesAShareWithEachJump) {
    // Level 2 allows two jumps, so all three enemies can be hit.
    lightning(2);
    Enemy* first = spawned({150, 0}, 5, -10.0);
    Enemy* earlier = spawned({160, 50}, 2, -900.0);  // spawned before, and nearer the first
    Enemy* later = spawned({210, 0}, 7, -800.0);
    fire_once();
    // After the first: the next spawned (later); then round again to the earlier one.
    EXPECT_EQ(hit_order(), (std::vector<engine::ObjectId>{first->get_instance_id(), later->get_instance_id(),
                                                          earlier->get_instance_id()}));
    ASSERT_EQ(hits.size(), 3u);
    const double full = 25.0;  // 20 at level 2: × 1.25
    for (int j = 0; j < 3; ++j) {
        SCOPED_TRACE(j);
        const DamageEntity& hit = *hits[size_t(j)].second;
        // The falloff is 0.7 to the power of the jump: 25, then 17.5, then 12.25.
        EXPECT_NEAR(hit.damage, full * std::pow(0.7, j), 1e-9);
        EXPECT_EQ(hit.damage_type, Damage::DamageType::LIGHTNING_TAIL);
        EXPECT_EQ(hit.damage_school, Damage::DamageSchool::LIGHTNING);
        EXPECT_EQ(hit.report_as, DamageComponent::DamageReportType::LIGHTNING_TOWER);
        ASSERT_TRUE(hit.meta.find("lightning_jump"));
        EXPECT_EQ(hit.meta.find("lightning_jump")->to_int(), j);
        // The damage numbers appear one after another, at 0, 0.025 and 0.05 s.
        EXPECT_NEAR(hit.damage_number_props.delay, 0.025 * j, 1e-12);
        // The crit level is that of the first hit all along the chain, not a new roll for each
        // jump.
        EXPECT_EQ(hit.damage_number_props.crit_level, hits[0].second->damage_number_props.crit_level);
    }
}

TEST_F(LightningTowerTest, AJumpNeedsAnEnemyWithinJumpRangeOfTheOneHitLast) {
    // Level 3 would allow three jumps, so the chain ends here for want of a target and not for
    // want of jumps.
    lightning(3);
    Enemy* first = spawned({150, 0}, 1, -10.0);
    spawned({150, 150}, 2, -900.0);  // in the tower's range, out of jump range
    // About 78 units from the first enemy, inside the jump range of 100. From here the enemy at
    // (150, 150) is about 103 units away, so the second jump cannot reach it either.
    Enemy* near = spawned({100, 60}, 3, -800.0);
    fire_once();
    EXPECT_EQ(hit_order(), (std::vector<engine::ObjectId>{first->get_instance_id(), near->get_instance_id()}));
}

TEST_F(LightningTowerTest, ASingleEnemyTakesOneHitAndTheBoltRunsFromTheTowerToIt) {
    // Four jumps are allowed, yet the chain does not return to an enemy it has already hit.
    lightning(4);
    Enemy* only = spawned({120, 40}, 0, -10.0);
    fire_once();
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].first, only->get_instance_id());
    std::vector<LightningStrike*> running = bolts();
    ASSERT_EQ(running.size(), 1u);
    ASSERT_TRUE(running[0]->start_position);
    EXPECT_EQ(*running[0]->start_position, Vec2(0, 0));
    ASSERT_EQ(running[0]->targets.size(), 1u);
    EXPECT_TRUE(running[0]->targets[0].refers_to(only->sprite));
    EXPECT_DOUBLE_EQ(running[0]->duration, 1.0);
}

TEST_F(LightningTowerTest, OneJumpPerLevelAndNeverMoreThanTenFreeOnes) {
    // The enemies stand 8 units apart with falling priorities, so the chain starts at the first
    // and has a neighbour in reach at each jump. Sixteen is more than the twelve hits expected at
    // most.
    for (int i = 0; i < 16; ++i) spawned({100.0f + float(i) * 8.0f, 0}, i, -10.0 - i);
    LightningTower* t = lightning(1);
    fire_once();
    EXPECT_EQ(hits.size(), 2u) << "level 1: one jump";

    // With a chance of 1.0 the free jumps would go on until the enemies ran out, so only the cap
    // of ten ends them: one first hit, one jump and ten more make 12.
    upgrades->set(U::LIGHTNING_TOWER_CHANCE_TO_JUMP_AGAIN, 1.0);
    hits.clear();
    // Clears the wait left by the first shot, so that the second one can go off at once.
    t->shoot_cooldown = 0.0;
    ticks(4);
    fire_once();
    EXPECT_EQ(hits.size(), 12u) << "one jump and ten free ones";
    ASSERT_FALSE(hits.empty());
    // The twelfth hit is jump 11, and 11 × 0.025 would be 0.275 s without the limit.
    EXPECT_DOUBLE_EQ(hits.back().second->damage_number_props.delay, 0.25) << "the delay stops at 0.25 s";
}

TEST_F(LightningTowerTest, EachHitSoundsWhereItLandsAndEachDischargeOnce) {
    lightning(2);
    Enemy* a = spawned({150, 0}, 0, -10.0);
    Enemy* b = spawned({200, 30}, 1, -20.0);
    fire_once();
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(count_sounds(Audio::sfx::LIGHTNING), 1);
    // The positions are kept in the order played, so the comparison checks the sequence of the
    // hits as well as their places.
    std::vector<Vec2> damage_at;
    for (const Sound& s : sounds)
        if (s.sound == Audio::sfx::DAMAGE) damage_at.push_back(s.position);
    EXPECT_EQ(damage_at, (std::vector<Vec2>{a->get_global_position(), b->get_global_position()}));
}

TEST_F(LightningTowerTest, TheFirstTargetsStatusesSpreadWeakenedAlongTheChain) {
    upgrades->set(U::LIGHTNING_TOWER_SPREAD_STATUS, 1.0);
    lightning(2);
    Enemy* first = spawned({150, 0}, 0, -10.0);
    Enemy* second = spawned({200, 30}, 1, -20.0);
    // Four statuses on the first target: two that spread, one of a type that does not, and one
    // with a value of 0.
    apply(first, Status::Type::ENEMY_POISONED, 8.0);
    apply(first, Status::Type::ENEMY_SLOW, 0.4);
    apply(first, Status::Type::ENEMY_FAST, 0.5);
    apply(first, Status::Type::ENEMY_SHOCK, 0.0);
    fire_once();
    StatusComponent* on = second->status_component;
    ASSERT_EQ(on->get_statuses_of_type(Status::Type::ENEMY_POISONED).size(), 1u);
    // Poison passes on a quarter of its value, 8.0 to 2.0, while the slow below passes on half,
    // 0.4 to 0.2. The share depends on the type of status.
    EXPECT_DOUBLE_EQ(on->get_statuses_of_type(Status::Type::ENEMY_POISONED)[0]->effect_value, 2.0);
    ASSERT_EQ(on->get_statuses_of_type(Status::Type::ENEMY_SLOW).size(), 1u);
    EXPECT_DOUBLE_EQ(on->get_statuses_of_type(Status::Type::ENEMY_SLOW)[0]->effect_value, 0.2);
    EXPECT_DOUBLE_EQ(on->get_statuses_of_type(Status::Type::ENEMY_SLOW)[0]->duration, 0.5);
    EXPECT_FALSE(on->has_status(Status::Type::ENEMY_FAST)) << "fast statuses never spread";
    EXPECT_FALSE(on->has_status(Status::Type::ENEMY_SHOCK)) << "nor statuses without a value";
    EXPECT_EQ(bolts().size(), 2u) << "the chain and the spread each show a bolt";
}

TEST_F(LightningTowerTest, ACritChargesTheTower) {
    upgrades->set(U::LIGHTNING_TOWER_CRIT_CHANCE, 1.0).set(U::LIGHTNING_TOWER_CRIT_CHARGE, 0.5);
    LightningTower* t = lightning(1);
    spawned({150, 0}, 0, -10.0);
    std::vector<double> charged;
    // The signal carries the seconds charged, and they are recorded as a list so that a second
    // charge from the same shot would show.
    Tower::static_signals.tower_charged.connect([&](engine::ObjectId, double s) { charged.push_back(s); }, level);
    fire_once();
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_GT(hits[0].second->damage_number_props.crit_level, 0);
    EXPECT_EQ(charged, (std::vector<double>{0.5}));
    // The shot has already set its full cooldown when the crit takes half a second off. In the
    // other order the full interval would be left.
    EXPECT_NEAR(t->shoot_cooldown, 1.0 / t->get_fire_rate() - 0.5, 1e-9);
}

TEST_F(LightningTowerTest, ChainNumbersFollowLevelUpgradesAndCharge) {
    upgrades->set(U::LIGHTNING_TOWER_JUMPS, 1)
        .set(U::LIGHTNING_TOWER_JUMP_RANGE, 0.2)
        .set(U::LIGHTNING_TOWER_JUMP_DAMAGE_REDUCTION, 0.1)
        .set(U::LIGHTNING_TOWER_CHARGE_EXTRA_JUMPS, 1);
    LightningTower* t = lightning(1);
    // One jump per level plus one from the upgrade: 2 at level 1 and 4 at level 3.
    EXPECT_EQ(t->get_lightning_jumps(1), 2);
    EXPECT_EQ(t->get_lightning_jumps(3), 4);
    // The upgrade's 0.1 is added to the share kept on each jump, 0.7 + 0.1, while the jump range
    // is multiplied: 100 × 1.2 = 120.
    EXPECT_DOUBLE_EQ(t->get_lightning_jump_damage_multiplier(), 0.8);
    EXPECT_DOUBLE_EQ(t->get_lightning_jump_range(), 120.0);
    EXPECT_DOUBLE_EQ(LightningTower::get_base_jump_range(), 120.0);
    t->shoot_cooldown = 5.0;
    t->charge(1.0);
    EXPECT_EQ(t->get_lightning_jumps(1), 3) << "an active charge bonus adds a jump";

    StatsBlock stats = t->get_stats(1);
    // A row that is absent reads as an empty string here and so fails the comparison.
    std::map<std::string, std::string> rows;
    for (const StatsRow& r : stats.items) rows[r.name] = r.value;
    // The preview is for level 2 and the charge is still active: two jumps for the level, one for
    // the upgrade and one for the charge.
    EXPECT_EQ(rows["LIGHTNING_JUMPS"], "4");
    EXPECT_EQ(rows["LIGHTNING_JUMP_RANGE"], "120");
    EXPECT_EQ(rows["LEVEL"], "2");
}

} // namespace
