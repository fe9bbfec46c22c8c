// The slow tower: staggered pulses in three passes, the charge buff for the
// towers around it, the charges it refuses, the ring and its stats.

#include "effects/circle_pulse.h"
#include "entities/tower/arrow_tower/arrow_tower.h"
#include "entities/tower/slow_tower/slow_tower.h"
#include "gameplay/status/status_component.h"
#include "gameplay/damage/damage_entity.h"
#include "gameplay/status/status_entity.h"
#include "kinds_fixture.h"

namespace {

using U = UpgradeId;
using engine::Vec2;

class SlowTowerTest : public KindsTest {
protected:
    /// Slows each tower applied, by enemy id (they run out, so statuses alone would not tell).
    std::map<engine::ObjectId, int> slowed;

    // Counts slows through the tower's own signal and checks that each hit carries a slow and no
    // damage.
    SlowTower* slow_tower(Vec2 at = {}) {
        SlowTower* t = build<SlowTower>(at);
        t->hit_enemy.connect(
            [this](Enemy* e, std::shared_ptr<DamageEntity> hit, std::shared_ptr<StatusEntity> slow) {
                EXPECT_FALSE(hit);
                EXPECT_TRUE(slow && slow->status_type == Status::Type::ENEMY_SLOW);
                ++slowed[e->get_instance_id()];
            },
            level);
        return t;
    }
    // An enemy that was never slowed has no entry and counts as 0.
    int slows_on(const Enemy* e) const {
        auto it = slowed.find(e->get_instance_id());
        return it == slowed.end() ? 0 : it->second;
    }
};

TEST_F(SlowTowerTest, APulseSlowsNearerEnemiesFirstAndEveryoneInRangeOnce) {
    SlowTower* t = slow_tower();
    Enemy* near = enemy_at({20, 0});
    Enemy* far = enemy_at({240, 0});
    std::vector<std::vector<engine::Handle<Enemy>>> announced;
    t->slowed_enemies.connect([&](std::vector<engine::Handle<Enemy>> list) { announced.push_back(list); }, level);
    level->wave_in_progress = true;
    ticks(1);
    level->wave_in_progress = false;
    // The list is sent when the pulse starts, so it already names the far enemy whose slow is
    // still to come.
    ASSERT_EQ(announced.size(), 1u);
    EXPECT_EQ(announced[0].size(), 2u) << "pending slows count in the first pass";
    EXPECT_EQ(slows_on(far), 0) << "the far enemy's slow is staggered";
    // The near enemy's wait is 20² / 265² × 0.25 s, about 1.4 ms, so it is over within these two
    // ticks.
    ticks(2);
    EXPECT_EQ(slows_on(near), 1);
    EXPECT_EQ(slows_on(far), 0);
    const auto& slow = near->status_component->get_statuses_of_type(Status::Type::ENEMY_SLOW);
    ASSERT_EQ(slow.size(), 1u);
    EXPECT_DOUBLE_EQ(slow[0]->effect_value, 0.5);
    EXPECT_DOUBLE_EQ(slow[0]->duration, 0.5);
    // d² / (range + 15)² × 0.25 s: about 0.2 s for the far one, never the full 0.25 s.
    ticks(12);
    // 15 ticks have now passed, which is 0.25 s, against a wait of about 0.205 s at 240 units.
    EXPECT_EQ(slows_on(far), 1);
    // This goes beyond 0.7 s, past the third pass as well, so a repeated slow would have been
    // counted by now.
    ticks(30);
    EXPECT_EQ(slows_on(near), 1) << "the later passes skip the first pass's enemies";
    EXPECT_EQ(slows_on(far), 1);
    EXPECT_EQ(count_sounds(Audio::sfx::SLOW), 1);
    EXPECT_TRUE(t->get_circle_pulse()->is_pulsing() || t->get_circle_pulse()->progress == 1.0);
}

TEST_F(SlowTowerTest, LateComersAreCaughtByTheSecondOrThirdPass) {
    slow_tower();
    // The tower needs someone in range to start a pulse at all; with nobody there it would only
    // retry.
    enemy_at({30, 0});
    level->wave_in_progress = true;
    ticks(1);
    level->wave_in_progress = false;
    ticks(5);
    Enemy* second = enemy_at({0, 40});   // walks in before the second pass (0.25 s)
    // 21 ticks in all, or 0.35 s: the second pass is over and the third has not begun. The next
    // eight ticks bring it to about 0.48 s, past the third.
    ticks(15);
    EXPECT_EQ(slows_on(second), 1);
    Enemy* third = enemy_at({0, -40});   // between the second and the third pass (0.4 s)
    ticks(8);
    EXPECT_EQ(slows_on(third), 1);
    // Added after the last pass, with the wave over, so no new pulse can pick it up either.
    Enemy* too_late = enemy_at({-40, 0});
    ticks(30);
    EXPECT_EQ(slows_on(too_late), 0);
    EXPECT_EQ(slows_on(second), 1);
}

TEST_F(SlowTowerTest, AStaggeredSlowReachesAnEnemyThatLeftTheRange) {
    slow_tower();
    Enemy* leaving = enemy_at({240, 0});
    level->wave_in_progress = true;
    ticks(1);
    level->wave_in_progress = false;
    // The slow was scheduled while the enemy was in range and is still waiting. It goes by the
    // enemy and does not check the distance again when it lands.
    leaving->set_position({2000, 0});
    ticks(20);
    EXPECT_EQ(slows_on(leaving), 1);
}

TEST_F(SlowTowerTest, WithNothingInRangeItRetriesWithoutRingSoundOrCharge) {
    upgrades->set(U::SLOW_TOWER_CHARGE_BUFF, 0.5);
    SlowTower* t = build<SlowTower>();
    ArrowTower* neighbour = build<ArrowTower>({100, 0});
    // A long cooldown leaves room for a charge to show as a clear drop.
    neighbour->shoot_cooldown = 5.0;
    ASSERT_EQ(t->shoot_cooldown, 0.0);
    level->wave_in_progress = true;
    ticks(1);
    EXPECT_NEAR(t->shoot_cooldown, 0.05, 1e-9) << "the next try is 50 ms away";
    EXPECT_FALSE(t->get_circle_pulse()->is_pulsing());
    EXPECT_EQ(count_sounds(Audio::sfx::SLOW), 0);
    // The neighbour lost just the one tick of its own countdown. A charge would have taken another
    // half second.
    EXPECT_NEAR(neighbour->shoot_cooldown, 5.0 - 1.0 / 60.0, 1e-9);
}

TEST_F(SlowTowerTest, ThePulseChargesNearbyTowersButNeverAnotherSlowTower) {
    upgrades->set(U::SLOW_TOWER_CHARGE_BUFF, 0.5);
    SlowTower* t = build<SlowTower>();
    ArrowTower* near = build<ArrowTower>({50, 0});
    ArrowTower* edge = build<ArrowTower>({0, 240});
    SlowTower* other_slow = build<SlowTower>({-100, 0});
    for (Tower* tower : {static_cast<Tower*>(near), static_cast<Tower*>(edge), static_cast<Tower*>(other_slow)})
        tower->shoot_cooldown = 5.0;
    other_slow->set_physics_process(false);  // it must not pulse itself
    // With their processing off, these towers do not count down by themselves, so a charge is the
    // only change and 5.0 - 0.5 = 4.5 can be compared exactly.
    near->set_physics_process(false);
    edge->set_physics_process(false);
    // About 141 units away and so in range: without an enemy there is no pulse, and without a
    // pulse no charge.
    enemy_at({100, 100}, -100.0, 1e6);
    level->wave_in_progress = true;
    ticks(1);
    ASSERT_EQ(count_sounds(Audio::sfx::SLOW), 1);
    // A third of a second is enough for the delayed charge of the tower at 240 units.
    ticks(20);
    EXPECT_DOUBLE_EQ(near->shoot_cooldown, 4.5);
    EXPECT_DOUBLE_EQ(edge->shoot_cooldown, 4.5) << "the farther one, a little later";
    EXPECT_DOUBLE_EQ(other_slow->shoot_cooldown, 5.0);
    (void)t;
}

TEST_F(SlowTowerTest, OnlyAnExplicitlyAllowedChargeReachesASlowTower) {
    SlowTower* t = build<SlowTower>();
    t->shoot_cooldown = 5.0;
    // Default arguments follow the type of the pointer, not of the object, so the first call takes
    // the default declared in Tower. That one must refuse as well.
    Tower* as_tower = t;
    as_tower->charge(1.0);          // a caller that does not say (the core, an early start)
    as_tower->charge(1.0, false);   // explosions, other slow towers
    EXPECT_DOUBLE_EQ(t->shoot_cooldown, 5.0);
    as_tower->charge(1.0, true);    // its own wind enchant
    EXPECT_DOUBLE_EQ(t->shoot_cooldown, 4.0);
}

TEST_F(SlowTowerTest, TheRingFollowsTheRangeAfterAnUpgrade) {
    // Pays for the upgrade below, which would otherwise fail.
    level->gain_gems(1000);
    ticks(2);
    SlowTower* t = build<SlowTower>();
    EXPECT_FLOAT_EQ(t->get_circle_pulse()->radius, 250.0f);
    ASSERT_TRUE(t->upgrade());
    // Read straight after the upgrade with no tick between, so the ring is resized by the upgrade
    // itself: 250 × 1.15 = 287.5.
    EXPECT_FLOAT_EQ(t->get_circle_pulse()->radius, float(250.0 * 1.15));
}

TEST_F(SlowTowerTest, StatsShowSlowAmountAndDurationButNoDamage) {
    // Both upgrades add to the base: 0.5 + 0.2 shows as 70%, and 0.5 + 0.5 s as 1.00s.
    upgrades->set(U::SLOW_AMOUNT, 0.2).set(U::SLOW_DURATION, 0.5);
    SlowTower* t = build<SlowTower>();
    StatsBlock now = t->get_stats();
    StatsBlock next = t->get_stats(1);
    // The result points into the block it was given, so that block must outlive it. A missing row
    // gives null.
    auto find = [](const StatsBlock& b, const std::string& name) -> const StatsRow* {
        for (const StatsRow& r : b.items)
            if (r.name == name) return &r;
        return nullptr;
    };
    for (const char* hidden : {"DAMAGE", "CRIT_CHANCE"}) {
        const StatsRow* row = find(now, hidden);
        // A row may be left out or merely marked hidden; either way the player does not see it.
        EXPECT_TRUE(!row || row->hidden) << hidden;
    }
    ASSERT_TRUE(find(now, "SLOW_AMOUNT"));
    EXPECT_EQ(find(now, "SLOW_AMOUNT")->value, "70%");
    EXPECT_EQ(find(now, "SLOW_DURATION")->value, "1.00s");
    // Level 2: 0.7 × 1.025 = 71.75% shows as 72%; 1.0 × 1.1 s.
    EXPECT_EQ(find(next, "SLOW_AMOUNT")->value, "72%");
    EXPECT_EQ(find(next, "SLOW_DURATION")->value, "1.10s");
}

} // namespace
