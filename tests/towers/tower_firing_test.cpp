// Tower firing: the cadence, charge, targeting by mark and priority, the
// range area, stop/resume and the cast bar.

#include <cmath>

#include "effects/line_node.h"
#include "gameplay/challenges/challenge_events.h"
#include "tower_fixture.h"

namespace {

/// A kind the player may stop and resume.
class StoppableTower : public ShotTower {
public:
    // A plain tower ignores both disable_tower and enable_tower, so this override is what lets a
    // test stop one.
    bool can_be_disabled() const override { return true; }
};

// Keeps the order of the enemies, so comparing two results checks the order as well as the
// members. The pointers must not be null.
std::vector<engine::ObjectId> ids(const std::vector<Enemy*>& enemies) {
    std::vector<engine::ObjectId> out;
    for (const Enemy* e : enemies) out.push_back(e->get_instance_id());
    return out;
}

TEST_F(TowerTest, BetweenWavesTheCooldownRunsDownToZeroAndTheTowerWaits) {
    ShotTower* tower = build();
    enemy_at({100, 0});
    EXPECT_EQ(tower->shoot_cooldown, 0.0);  // built between waves: ready at once
    tower->shoot_cooldown = 0.5;
    ticks(60);
    EXPECT_LE(tower->shoot_cooldown, 0.0);
    // The cooldown falls in whole ticks and stops once it is at or below zero, so it can overshoot
    // by less than one tick, 1/60 s.
    EXPECT_GT(tower->shoot_cooldown, -1.0 / 60.0);
    const double rested = tower->shoot_cooldown;
    ticks(60);
    // Exact equality is meant here: between waves a cooldown that has run out is no longer
    // touched, so no time builds up as extra shots.
    EXPECT_EQ(tower->shoot_cooldown, rested);
    EXPECT_TRUE(tower->shot_ticks.empty());

    // One built between waves fires as soon as a wave starts.
    level->wave_in_progress = true;
    ticks(1);
    EXPECT_EQ(tower->shot_ticks.size(), 1u);
}

TEST_F(TowerTest, ATowerBuiltDuringAWaveWaitsOnePeriod) {
    level->wave_in_progress = true;
    enemy_at({100, 0});
    ShotTower* tower = build({}, TowerType::ARROW, [](ShotTower& t) { t.rate = 2.0; });
    // One period from the step it became ready, which already ran.
    EXPECT_NEAR(tower->shoot_cooldown, 0.5 - 1.0 / 60.0, 1e-9);
    EXPECT_TRUE(tower->has_participated_in_wave);
    // A rate of 2 gives a period of 0.5 s, or 30 ticks, one of which has run. These 29 bring the
    // cooldown to about zero, so the shot falls within the two ticks after them, whichever way the
    // rounding goes.
    ticks(29);
    EXPECT_TRUE(tower->shot_ticks.empty());
    ticks(2);
    EXPECT_EQ(tower->shot_ticks.size(), 1u);
}

TEST_F(TowerTest, ChargedByThreeSecondsItFiresItsBankedShotsThenWaitsTheRest) {
    ShotTower* tower = build();
    enemy_at({100, 0});
    level->wave_in_progress = true;
    ticks(1);
    ASSERT_EQ(tower->shot_ticks.size(), 1u);
    // The first shot set the cooldown to the 1 s period, and 36 ticks take 0.6 s off it.
    ticks(36);  // 0.4 s of the period left
    EXPECT_NEAR(tower->shoot_cooldown, 0.4, 1e-9);

    std::vector<std::pair<engine::ObjectId, double>> charged;
    // The same charge is announced twice, once with the tower's id and once to the challenges with
    // the seconds alone.
    Tower::static_signals.tower_charged.connect(
        [&](engine::ObjectId id, double s) { charged.emplace_back(id, s); }, level);
    double challenge_seconds = 0.0;
    ChallengeEvents::static_signals.tower_charged.connect([&](double s) { challenge_seconds += s; }, level);
    tower->charge(3.0);
    EXPECT_NEAR(tower->shoot_cooldown, -2.6, 1e-9);
    ASSERT_EQ(charged.size(), 1u);
    EXPECT_EQ(charged[0], std::make_pair(tower->get_instance_id(), 3.0));
    EXPECT_DOUBLE_EQ(challenge_seconds, 3.0);

    ticks(60);
    // Each shot adds 1 s to the cooldown: −2.6, −1.6, −0.6, 0.4. That makes three banked shots and
    // then one after a wait of 24 ticks. With the shot fired before the charge there are five.
    ASSERT_EQ(tower->shot_ticks.size(), 5u);
    const std::vector<uint64_t>& t = tower->shot_ticks;
    // Three shots back to back, each more than 50 ms (three ticks) after the last...
    EXPECT_EQ(t[2] - t[1], 4u);
    EXPECT_EQ(t[3] - t[2], 4u);
    // ...then the fourth 0.4 s later.
    EXPECT_NEAR(double(t[4] - t[3]), 24.0, 1.0);
}

TEST_F(TowerTest, ChargesBeyondTheCapMoveTheCooldownButAddNoBonus) {
    // The bonus adds half to the damage, so 100 becomes 150 and its 20% spread runs from 120 to
    // 180.
    upgrades->set(UpgradeId::CHARGE_DAMAGE_BONUS, 0.5);
    ShotTower* tower = build({}, TowerType::ARROW, [](ShotTower& t) { t.damage = 100; });
    EXPECT_EQ(tower->max_active_charge_bonuses, 1);
    tower->shoot_cooldown = 5.0;
    int charges = 0;
    Tower::static_signals.tower_charged.connect([&](engine::ObjectId, double) { ++charges; }, level);
    tower->charge(1.0);
    tower->charge(1.0);
    EXPECT_EQ(charges, 2);
    // Both charges count here, 5 − 1 − 1 = 3, although only the first one earned a bonus.
    EXPECT_DOUBLE_EQ(tower->shoot_cooldown, 3.0);
    EXPECT_EQ(tower->active_charge_bonuses, 1);
    EXPECT_EQ(tower->get_damage_range(), (std::array<int, 2>{120, 180}));  // 150 ± 20%
    EXPECT_GE(level->stats_updates, 1);

    // The signal is raised by hand, so the bonuses end without a wave or a target.
    tower->shot.emit();  // every waiting bonus ends at the next shot
    EXPECT_EQ(tower->active_charge_bonuses, 0);
    EXPECT_EQ(tower->get_damage_range(), (std::array<int, 2>{80, 120}));
}

TEST_F(TowerTest, StackedChargeBonusesFollowTheStackingUpgrade) {
    // The amount upgrade makes each charge of 1 s worth 1.5 s, so four of them take off 6 s. The
    // stacking upgrade lets three bonuses wait together, and the fourth charge adds none.
    upgrades->set(UpgradeId::CHARGE_DAMAGE_STACKING, 3).set(UpgradeId::CHARGE_AMOUNT, 0.5);
    ShotTower* tower = build();
    EXPECT_EQ(tower->max_active_charge_bonuses, 3);
    const double before = tower->shoot_cooldown;
    for (int i = 0; i < 4; ++i) tower->charge(1.0);
    EXPECT_EQ(tower->active_charge_bonuses, 3);
    EXPECT_DOUBLE_EQ(tower->shoot_cooldown, before - 6.0);
}

TEST_F(TowerTest, TheMarkWinsWhileInRangeOtherwiseTheEnemyNearestTheCore) {
    ShotTower* tower = build();
    // The second argument is the enemy's priority, and the value closest to zero wins. The enemy
    // at −10 would come first if it were not out of range.
    Enemy* far_along = enemy_at({200, 0}, -100.0);
    Enemy* marked = enemy_at({-150, 0}, -900.0);
    Enemy* outside = enemy_at({1000, 0}, -10.0);
    ticks(2);
    level->marked = marked->get_instance_id();
    EXPECT_EQ(ids(tower->get_targettable_enemies(true, 1)), ids({marked}));

    // A mark outside the range is passed over, and the choice falls back to priority.
    level->marked = outside->get_instance_id();
    EXPECT_EQ(ids(tower->get_targettable_enemies(true, 1)), ids({far_along}));

    // Every enemy in range, the mark first when it counts, in no particular order after it.
    level->marked = marked->get_instance_id();
    std::vector<Enemy*> all = tower->get_targettable_enemies();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0], marked);
}

TEST_F(TowerTest, SeveralTargetsComeByPriorityWithTiesInAStableOrder) {
    ShotTower* tower = build();
    Enemy* a = enemy_at({100, 0}, -500.0);
    Enemy* b = enemy_at({0, 100}, -200.0);
    // Asked right after the enemies appear and again three ticks later, the answer has to be the
    // same.
    EXPECT_EQ(ids(tower->get_targettable_enemies(false, 3)), ids({b, a}));
    ticks(3);
    EXPECT_EQ(ids(tower->get_targettable_enemies(false, 3)), ids({b, a}));

    Enemy* c = enemy_at({-100, 0}, -200.0);
    Enemy* d = enemy_at({0, -100}, -200.0);
    ticks(3);
    // Without arguments the list comes in the order the enemies entered the range. With the lower
    // priority taken out, what is left is the expected order of the ties.
    const std::vector<Enemy*> unsorted = tower->get_targettable_enemies();
    std::vector<Enemy*> ties;
    for (Enemy* e : unsorted)
        if (e != a) ties.push_back(e);
    ASSERT_EQ(ties.size(), 3u);
    // Equal priorities keep the order the enemies came into range, every time.
    EXPECT_EQ(ids(tower->get_targettable_enemies(false, 3)), ids(ties));
    // A smaller limit has to give the first part of the same order, not another pick among equals.
    EXPECT_EQ(ids(tower->get_targettable_enemies(false, 1)), ids({ties[0]}));
    EXPECT_EQ(ids(tower->get_targettable_enemies(false, 2)), ids({ties[0], ties[1]}));
    (void)c;
    (void)d;
}

TEST_F(TowerTest, EnemiesAboutToDieAreLeftToTheShotsAlreadyFlying) {
    ShotTower* tower = build();
    Enemy* covered = enemy_at({100, 0}, -10.0, 50.0);
    Enemy* other = enemy_at({0, 100}, -500.0, 50.0);
    // 60 damage is on its way to an enemy with 50 health, so a further shot would be wasted.
    covered->incoming_damage = 60.0;
    EXPECT_EQ(ids(tower->get_targettable_enemies(true, 1)), ids({other}));
    // With false, incoming damage is ignored and the better priority wins again.
    EXPECT_EQ(ids(tower->get_targettable_enemies(false, 1)), ids({covered}));
    level->marked = covered->get_instance_id();
    // Even the mark does not bring back an enemy that is about to die.
    EXPECT_EQ(ids(tower->get_targettable_enemies(true, 1)), ids({other}));
}

TEST_F(TowerTest, TheRangeFollowsEnemiesInAndOutAndGrowsWithTheRange) {
    ShotTower* tower = build();
    Enemy* walker = enemy_at({250, 0});
    ticks(2);
    EXPECT_EQ(tower->get_targettable_enemies().size(), 1u);
    EXPECT_FLOAT_EQ(tower->get_range_area_radius(), 300.0f);

    walker->set_position({600, 0});
    // The range sees collision shapes, not nodes, so the shape has to be moved along with the
    // enemy.
    level->world().collision().set_position(walker->get_area(), {600, 0});
    ticks(2);
    EXPECT_TRUE(tower->get_targettable_enemies().empty());

    // A longer range (an enchant, a level) rebuilds the area; the enemy counts again at once.
    tower->register_hook(Tower::Hooks::FIRE_RANGE, [](double v) { return v * 2.0; });
    EXPECT_EQ(tower->get_targettable_enemies().size(), 1u);
    ticks(2);
    // The doubled range already counts for targeting before any tick. The radius of the area
    // itself is read only after two.
    EXPECT_FLOAT_EQ(tower->get_range_area_radius(), 600.0f);
    EXPECT_EQ(tower->get_targettable_enemies().size(), 1u);

    // A dead enemy is never a target.
    walker->is_dead = true;
    // The enemy still stands inside the area, so the dead flag alone rules it out.
    EXPECT_TRUE(tower->get_targettable_enemies().empty());
}

TEST_F(TowerTest, WithoutATargetTheTowerTriesAgainAfterFiftyMilliseconds) {
    ShotTower* tower = build();
    level->wave_in_progress = true;
    ticks(1);
    EXPECT_EQ(tower->retries, 1);
    // A failed try costs a short wait instead of a whole period, so an enemy coming into range is
    // met quickly without a search on every tick.
    EXPECT_NEAR(tower->shoot_cooldown, 0.05, 1e-9);
    ticks(30);
    EXPECT_GT(tower->retries, 5);
    EXPECT_TRUE(tower->shot_ticks.empty());
}

TEST_F(TowerTest, StopAndResumeNeedTheKindToAllowIt) {
    ShotTower* plain = build();
    plain->disable_tower();
    EXPECT_FALSE(plain->disabled);
    plain->enable_tower();
    EXPECT_FALSE(plain->disabled);

    // The stoppable kind is made from its own scene here, then added to the level, which takes
    // ownership of it.
    auto made = engine::PackedScene<StoppableTower>::instantiate();
    auto* tower = static_cast<StoppableTower*>(level->add_child(std::move(made)));
    ticks(1);
    enemy_at({100, 0});
    level->wave_in_progress = true;
    tower->disable_tower();
    EXPECT_TRUE(tower->disabled);
    tower->charge(2.0);
    ticks(60);
    EXPECT_TRUE(tower->shot_ticks.empty());
    // A whole second passes without a shot, and the 2 s charge is still there as a negative
    // cooldown.
    EXPECT_LT(tower->shoot_cooldown, -1.9);  // charges keep banking while stopped
    ASSERT_NE(tower->get_top_shape(), nullptr);
    EXPECT_FLOAT_EQ(tower->get_top_shape()->get_modulate().a, 0.25f);

    tower->enable_tower();
    EXPECT_FALSE(tower->disabled);
    EXPECT_FLOAT_EQ(tower->get_top_shape()->get_modulate().a, 1.0f);
    ticks(1);
    // The banked time is used at once: the first tick after resuming fires.
    EXPECT_EQ(tower->shot_ticks.size(), 1u);
}

// Gives the first component of the named value, or −1 if the cast bar has no such parameter, which
// matches none of the values expected below.
float param(const Tower& tower, const char* name) {
    for (const engine::MaterialParam& p : tower.get_cast_bar_params().values)
        if (p.name == name) return p.value[0];
    return -1.0f;
}

TEST_F(TowerTest, SlowTowersAlwaysShowTheCastBarQuickOnesOnlyWithThePreference) {
    // The periods are 3 s and 2.9 s, one on each side of the threshold, and exactly 3 s already
    // counts as slow.
    ShotTower* slow = build({}, TowerType::ARROW, [](ShotTower& t) { t.rate = 1.0 / 3.0; });
    ShotTower* quick = build({500, 0}, TowerType::ARROW, [](ShotTower& t) { t.rate = 1.0 / 2.9; });
    EXPECT_TRUE(slow->is_above_minimum_cast_bar_threshold);
    EXPECT_FALSE(quick->is_above_minimum_cast_bar_threshold);
    EXPECT_FLOAT_EQ(param(*slow, "progress_start_offset"), -0.08f);
    slow->shoot_cooldown = 1.5;
    quick->shoot_cooldown = 1.45;
    ticks(1);
    // The progress is the share of the period still to wait: one tick after 1.5 s it is about
    // 1.483 / 3 = 0.494.
    EXPECT_NEAR(param(*slow, "progress"), (1.5 - 1.0 / 60.0) / 3.0, 1e-6);
    // Half of its period is left too, but without the preference the quick tower's bar stays
    // empty.
    EXPECT_FLOAT_EQ(param(*quick, "progress"), 0.0f);
    // About 0.023 s are left after the tick, which would be a progress near 0.008. This close to
    // the shot the bar shows exactly zero.
    slow->shoot_cooldown = 0.04;
    ticks(1);
    EXPECT_FLOAT_EQ(param(*slow, "progress"), 0.0f);
}

TEST_F(TowerTest, ATowerThatNeverFiresNeverDividesByItsRate) {
    level->wave_in_progress = true;
    // During a wave a new tower starts with one full period, and dividing one by a rate of zero
    // would make that infinite.
    ShotTower* bank = build({}, TowerType::BANK, [](ShotTower& t) { t.rate = 0.0; });
    EXPECT_TRUE(std::isfinite(bank->shoot_cooldown));
    EXPECT_LT(bank->shoot_cooldown, 1.0);
    EXPECT_FALSE(bank->is_above_minimum_cast_bar_threshold);
    EXPECT_TRUE(bank->get_stats().items[3].hidden);
    // A period of zero stands for a tower that never fires, so callers must not read it as firing
    // without pause.
    EXPECT_EQ(bank->get_shot_period(1), 0.0);
}

} // namespace
