// The gem cannon: which gun mode the bank towers choose, how each mode paces,
// pays and hits, the projectiles and markers it leaves in the level, and
// that a replaced mode never acts again.

#include <algorithm>
#include <cmath>
#include <typeinfo>

#include "effects/combat/explosion.h"
#include "effects/line_node.h"
#include "effects/spring.h"
#include "engine/scene/camera.h"
#include "entities/gem/gem_multi_mesh.h"
#include "entities/gem_stash/gem_stash.h"
#include "entities/tower/bank_tower/bank_tower.h"
#include "gameplay/damage/combat_sound.h"
#include "gameplay/damage/damage_entity.h"
#include "gameplay/gem_cannon/charge_gun_mode.h"
#include "gameplay/gem_cannon/gatling_gun_mode.h"
#include "gameplay/gem_cannon/gem_cannon_bullet.h"
#include "gameplay/gem_cannon/gem_cannon_charge_target.h"
#include "gameplay/gem_cannon/gem_cannon_lob_bullet.h"
#include "gameplay/gem_cannon/gem_cannon_target.h"
#include "gameplay/gem_cannon/normal_gun_mode.h"
#include "gameplay/gem_cannon/rail_gun_mode.h"
#include "gameplay/health/health_component.h"
#include "tower_fixture.h"

using engine::Vec2;
using E = Enchants::Type;
using U = UpgradeId;

namespace {

// Collects the direct children of parent that cast to T; grandchildren are not searched. The
// pointers are borrowed, so a step that frees a node leaves its entry dangling.
template <class T>
std::vector<T*> children_of(engine::Node& parent) {
    std::vector<T*> out;
    // Nodes queued for deletion stay in the tree until the step frees them. They are skipped here,
    // so a bullet or marker that has ended already counts as gone.
    for (const auto& child : parent.children())
        if (auto* t = engine::object_cast<T>(child.get()); t && !t->is_queued_for_deletion()) out.push_back(t);
    return out;
}

// Fixture for a level whose stash may shoot. A test picks a mode by registering bank towers,
// starts recording, then holds the trigger or turns on automatic shooting and advances in steps of
// 1/60 s. Each registration replaces the mode, so a mode pointer taken earlier must not be used
// once the next step has freed the old one.
class GemCannonTest : public TowerTest {
protected:
    void SetUp() override {
        TowerTest::SetUp();
        // A stash starts with this off unless the GEM_CANNON upgrade is owned, and while it is off
        // no mode runs.
        stash().can_shoot = true;
        ticks(1);
    }

    GemStash& stash() { return *level->gem_stash; }
    // Looked up afresh on each call, because the stash swaps the object whenever it chooses again.
    GunMode& mode() { return *stash().get_gun_mode(); }
    template <class T>
    T* mode_as() { return engine::object_cast<T>(stash().get_gun_mode()); }

    /// A tower registered with the stash as a bank tower, carrying `enchant`.
    ShotTower* bank(E enchant) {
        ShotTower* t = build({}, TowerType::BANK);
        // The enchant has to be in place before registration, because add_bank_tower makes the
        // stash choose its mode at once.
        t->enchant = enchant;
        stash().add_bank_tower(*t);
        return t;
    }
    /// Records the game tick of every shot the current mode fires, and where it aimed.
    void record_shots() {
        shot_ticks.clear();
        shot_points.clear();
        // The connection belongs to the mode that is current now. Call this after the last bank(),
        // or the shots of the replacement go unrecorded.
        mode().shot_fired.connect(
            [this](const Vec2& at) {
                shot_ticks.push_back(tree->get_game_ticks());
                shot_points.push_back(at);
            },
            level);
    }
    /// A live grunt exactly where the homing shots aim by default (the pointer at the origin).
    Enemy* enemy_at_aim(double health = 100000.0) { return enemy_at({0.0f, 0.0f}, -1000.0, health); }
    double health_of(Enemy* e) { return Damage::get_health_component(e)->get_health(); }

    std::vector<uint64_t> shot_ticks;
    std::vector<Vec2> shot_points;
};

// --- choosing the mode --------------------------------------------------------------------------

TEST_F(GemCannonTest, TheLastBankTowerWithAModeEnchantChooses) {
    struct Case {
        std::vector<E> enchants;
        // Held by reference because the check compares addresses of class records, so a subclass
        // of the expected mode would not pass.
        const engine::ClassInfo& expected;
    };
    // The order of the list is the order of registration. WIND, FIRE, NONE still gives the
    // gatling, since FIRE and NONE name no mode and so cannot override an earlier tower that does.
    const Case cases[] = {
        {{E::WIND, E::LIGHT}, RailGunMode::static_class_info()},
        {{E::LIGHT, E::WIND}, GatlingGunMode::static_class_info()},
        {{E::EARTH}, ChargeGunMode::static_class_info()},
        {{E::WIND, E::FIRE, E::NONE}, GatlingGunMode::static_class_info()},
        {{E::FIRE}, NormalGunMode::static_class_info()},
        {{E::ICE, E::NONE}, NormalGunMode::static_class_info()},
    };
    for (const Case& c : cases) {
        // Each case needs a new level, or the towers of the case before would still be registered
        // and take part in the choice. The calls stay paired: the first TearDown ends the
        // framework's own SetUp, and the framework's TearDown ends the last SetUp here.
        TearDown();
        SetUp();
        for (E e : c.enchants) bank(e);
        EXPECT_EQ(&mode().class_info(), &c.expected) << mode().class_info().name();
    }
}

TEST_F(GemCannonTest, EveryCheckMakesAFreshModeAndRemovingATowerKeepsIt) {
    ShotTower* wind = bank(E::WIND);
    auto* gatling = mode_as<GatlingGunMode>();
    ASSERT_NE(gatling, nullptr);
    // A value no fresh mode starts with, so a reused or copied mode would show up in the rate
    // check below.
    gatling->fire_rate = 9.0;
    engine::Handle<GunMode> old(gatling);

    ShotTower* plain = bank(E::NONE);  // a plain bank tower still makes the stash choose again
    auto* fresh = mode_as<GatlingGunMode>();
    ASSERT_NE(fresh, nullptr);
    // The old mode is still allocated at this point, so the new one cannot have received its
    // address and comparing pointers is meaningful.
    EXPECT_NE(fresh, gatling);
    EXPECT_DOUBLE_EQ(fresh->fire_rate, GatlingGunMode::BASE_GATLING_FIRE_RATE);
    ticks(1);
    EXPECT_FALSE(old);  // the replaced mode is gone after the next step

    // An enchant added later to a registered tower is heard.
    plain->enchant = E::LIGHT;
    plain->enchant_added.emit(E::LIGHT);
    EXPECT_NE(mode_as<RailGunMode>(), nullptr);
    EXPECT_TRUE(stash().show_shoot_cooldown);

    // The LIGHT tower goes first, leaving just the WIND one. If removal made the stash choose
    // again, the gatling would be back, so the rail mode surviving below proves that it does not.
    stash().remove_bank_tower(*plain);
    stash().remove_bank_tower(*wind);
    EXPECT_TRUE(stash().get_bank_towers().empty());
    EXPECT_NE(mode_as<RailGunMode>(), nullptr);  // demolishing keeps the mode
    plain->enchant_added.emit(E::LIGHT);          // no longer heard
}

TEST_F(GemCannonTest, CritChanceIsTheLargestOfTheCannonsAndItsBankTowers) {
    upgrades->set(U::GEM_CANNON_CRIT_CHANCE, 0.1);
    EXPECT_DOUBLE_EQ(mode().get_crit_chance(), 0.1);
    ShotTower* t = bank(E::NONE);
    t->base_crit_chance = 0.35;
    EXPECT_DOUBLE_EQ(mode().get_crit_chance(), 0.35);
    // Freed without remove_bank_tower, so the crit lookup has to cope with a registered tower that
    // no longer exists.
    t->queue_free();
    ticks(1);
    EXPECT_DOUBLE_EQ(mode().get_crit_chance(), 0.1);  // a tower that is gone is skipped
}

TEST_F(GemCannonTest, ABuiltBankTowerRegistersUntilItIsDemolished) {
    // Built from its scene instead of through bank(), because here the tower must register itself
    // with the stash.
    auto tower = BankTower::Scene::instantiate();
    tower->enchant = E::WIND;
    auto* bank_tower = static_cast<BankTower*>(level->add_child(std::move(tower)));
    ticks(1);
    ASSERT_EQ(stash().get_bank_towers().size(), 1u);
    EXPECT_TRUE(stash().get_bank_towers().front().refers_to(bank_tower));
    EXPECT_NE(mode_as<GatlingGunMode>(), nullptr);
    // No step follows before the check: destroy() has to take the tower off the list during the
    // call, not when the node is freed.
    bank_tower->destroy();
    EXPECT_TRUE(stash().get_bank_towers().empty());
    EXPECT_NE(mode_as<GatlingGunMode>(), nullptr);
}

// --- the normal mode ------------------------------------------------------------------------------

TEST_F(GemCannonTest, NormalModeFiresOnItsCooldownAndPaysEachShot) {
    // The base is 3 shots a second for 1 gem. A fire rate upgrade of 0.3 gives 3 × 1.3 = 3.9 a
    // second, and a cost_increase of 2 makes the price 1 + 2 = 3. Gaps round up to whole steps
    // because a shot can go off only on a step.
    struct Case {
        double fire_rate;
        int expensive_level;
        int64_t cost;
        uint64_t gap_ticks;
    };
    // 1/3 s is 20 steps; 1/3.9 s is 15.4 steps, so 16.
    const Case cases[] = {{0.0, 0, 1, 20}, {0.3, 0, 1, 16}, {0.0, 2, 3, 20}};
    for (const Case& c : cases) {
        TearDown();
        SetUp();
        if (c.fire_rate > 0) upgrades->set(U::GEM_CANNON_FIRE_RATE, c.fire_rate);
        if (c.expensive_level > 0)
            upgrades->set(U::GEM_CANNON_DAMAGE_EXPENSIVE, 0.5 * c.expensive_level, c.expensive_level)
                .set_data(U::GEM_CANNON_DAMAGE_EXPENSIVE, "cost_increase", c.expensive_level);
        EXPECT_EQ(stash().get_coin_cannon_cost(), c.cost);
        stash().value = 100;
        record_shots();
        stash().set_shoot_held(true);
        ticks(60);
        // Guards the loop below, which would pass without comparing anything if fewer than two
        // shots had been fired.
        ASSERT_GE(shot_ticks.size(), 3u);
        for (size_t i = 1; i < shot_ticks.size(); ++i) EXPECT_EQ(shot_ticks[i] - shot_ticks[i - 1], c.gap_ticks);
        // Ties the price to the shots really fired. In the last case 60 steps hold three shots 20
        // steps apart, so 100 - 3 × 3 leaves 91.
        EXPECT_EQ(stash().value, 100 - int64_t(shot_ticks.size()) * c.cost);
    }
}

TEST_F(GemCannonTest, NormalModeWithoutGemsOrWithoutTheTriggerFiresNothing) {
    // An empty stash with the trigger held: the balance must stay at 0 and not slip below it, and
    // no bullet may appear for a shot that was not paid for.
    stash().value = 0;
    record_shots();
    stash().set_shoot_held(true);
    ticks(30);
    EXPECT_TRUE(shot_ticks.empty());
    EXPECT_EQ(stash().value, 0);
    EXPECT_TRUE(children_of<GemCannonBullet>(*level).empty());

    // Now there are gems but no trigger, so the price can no longer be what stops the shot.
    stash().value = 10;
    stash().set_shoot_held(false);
    ticks(30);
    EXPECT_TRUE(shot_ticks.empty());
    stash().can_shoot = false;  // the cannon not bought: nothing runs
    stash().set_shoot_held(true);
    ticks(30);
    EXPECT_TRUE(shot_ticks.empty());
    EXPECT_EQ(stash().value, 10);
}

TEST_F(GemCannonTest, AutoShootAimsAheadOfTheTargetAndWaitsWithoutOne) {
    stash().value = 100;
    stash().auto_shooting = true;
    record_shots();
    ticks(10);
    EXPECT_TRUE(shot_ticks.empty());
    // Without a target the aim is this marker value, not a place in the level. Callers have to
    // compare against it before they use the result.
    EXPECT_EQ(stash().get_aim_position(), GemStash::INVALID_AIM_POSITION);
    Enemy* e = enemy_at({300.0f, 200.0f});
    e->direction = {0.0f, 1.0f};
    ticks(1);
    ASSERT_EQ(shot_points.size(), 1u);
    // The argument of get_aim_position is the lead along the target's direction. The shot used a
    // lead of 10, so 200 + 10 gives 210, and the call below asks for 50 and gets 250.
    EXPECT_EQ(shot_points[0], (Vec2{300.0f, 210.0f}));
    EXPECT_EQ(stash().get_aim_position(50.0f), (Vec2{300.0f, 250.0f}));
}

TEST_F(GemCannonTest, ThePointerAimsThroughTheCamera) {
    auto* cam = level->make_child<engine::Camera>();
    cam->set_position({500.0f, 300.0f});
    cam->zoom = {2.0f, 2.0f};
    ticks(1);
    tree->push_input(engine::InputEvent::mouse_motion_event({100.0f, 50.0f}));
    const Vec2 expected = cam->screen_to_world({100.0f, 50.0f}, {1280.0f, 720.0f});
    EXPECT_EQ(stash().get_aim_position(), expected);
    // A camera that changed nothing would satisfy the check above as well, so this one makes sure
    // that the conversion really moved the point.
    EXPECT_NE(expected, (Vec2{100.0f, 50.0f}));
}

// --- the gatling mode ----------------------------------------------------------------------------------

TEST_F(GemCannonTest, GatlingSpinsUpPerShotAndScattersWithItsSpeed) {
    bank(E::WIND);
    auto* gatling = mode_as<GatlingGunMode>();
    stash().value = 1000;
    record_shots();
    stash().set_shoot_held(true);
    ticks(600);
    ASSERT_GE(shot_ticks.size(), 20u);
    // The pointer rests at the origin, so the length of a recorded point is the scatter of that
    // shot.
    EXPECT_EQ(shot_points[0], (Vec2{0.0f, 0.0f}));  // the first shot is at the base rate: no scatter
    // The 19th shot is the first at the top rate, and every gap from there on is as short as it gets.
    EXPECT_DOUBLE_EQ(gatling->fire_rate, GatlingGunMode::MAX_FIRE_RATE);
    const uint64_t first_gap = shot_ticks[1] - shot_ticks[0];
    const uint64_t last_gap = shot_ticks.back() - shot_ticks[shot_ticks.size() - 2];
    EXPECT_GT(first_gap, last_gap);
    EXPECT_EQ(last_gap, 6u);  // 1 / 11.25 s is 5.3 steps
    // At the top rate the scatter has a fixed length and not just an upper limit; what may vary is
    // its direction.
    EXPECT_NEAR(shot_points.back().length(), GatlingGunMode::MAX_SPREAD, 1e-3);
    EXPECT_EQ(stash().value, 1000 - int64_t(shot_ticks.size()));
}

TEST_F(GemCannonTest, GatlingSpinsDownAfterAPauseAddingTheShotFirst) {
    bank(E::WIND);
    auto* gatling = mode_as<GatlingGunMode>();
    stash().value = 10;
    // Case one: 11.0 + 0.5 is capped at 11.25, then 0.55 s × 15 = 8.25 comes off, leaving 3.0.
    // Case two would reach -3.75 and stops at 2.25. In case three 4.0 becomes 4.5 and stays there,
    // because a pause of 400 ms is still too short to cost any speed.
    struct Case {
        double rate_before, pause_ms, rate_after;
    };
    // Spin-up first (capped at 11.25), then 15 per second of the pause; never below 2.25.
    const Case cases[] = {{11.0, 550.0, 3.0}, {11.25, 1000.0, 2.25}, {4.0, 400.0, 4.5}, {11.25, 200.0, 11.25}};
    for (const Case& c : cases) {
        // Both the rate and the time of the last shot are set anew for each case, since the shot
        // before has changed the rate. Moving the last shot into the past stands in for waiting
        // out the pause.
        gatling->fire_rate = c.rate_before;
        gatling->last_shoot_time = GunMode::now_ms() - c.pause_ms;
        gatling->gatling_shoot({0.0f, 0.0f});
        EXPECT_NEAR(gatling->fire_rate, c.rate_after, 1e-9) << c.rate_before << " after " << c.pause_ms;
    }
}

// --- the charge mode ---------------------------------------------------------------------------------

TEST_F(GemCannonTest, AChargeSpendsABatchEveryFifthOfASecondUpToSeven) {
    bank(E::EARTH);
    auto* charge = mode_as<ChargeGunMode>();
    stash().value = 100;
    stash().set_shoot_held(true);
    // Eleven steps are 0.183 s, just under the first batch at 0.2 s, so nothing may have been paid
    // yet.
    ticks(11);
    EXPECT_EQ(stash().value, 100);
    ticks(1);  // 0.2 s
    EXPECT_EQ(stash().value, 99);
    // That makes 162 steps, or 2.7 s, of holding. Charge time stops at 1.5 s, which holds seven
    // whole fifths of a second, so seven gems are gone and 93 remain.
    ticks(150);  // held well past 1.5 s: a manual charge stays full and spends nothing more
    EXPECT_EQ(stash().value, 93);
    EXPECT_EQ(charge->coins_spent_this_charge, 7);
    EXPECT_DOUBLE_EQ(charge->charge_time, ChargeGunMode::MAX_CHARGE_TIME);
    EXPECT_TRUE(charge->is_controlling_gem_stash_size);

    // Fetched while the charge is still running, because the ring is checked again after the
    // release, when it is fading but not yet freed.
    GemCannonChargeTarget* ring = charge->active_target.get();
    ASSERT_NE(ring, nullptr);
    EXPECT_EQ(ring->radius, 100);
    EXPECT_NEAR(ring->get_scale_spring()->target.as_vec2().x, 1.0, 1e-6);

    record_shots();
    // A charge fires on letting go, so recording starts just before this. The mode notices the
    // raised trigger on the next step.
    stash().set_shoot_held(false);
    ticks(1);
    ASSERT_EQ(shot_points.size(), 1u);
    EXPECT_EQ(children_of<GemCannonLobBullet>(*level).size(), 1u);
    EXPECT_DOUBLE_EQ(charge->last_shot_charge_time, 1.5);
    EXPECT_FALSE(charge->is_charging);
    EXPECT_FALSE(charge->is_controlling_gem_stash_size);
    EXPECT_TRUE(ring->fading_out);
}

TEST_F(GemCannonTest, AShortChargeGivesItsGemsBackAndALongerOneSetsTheBlastRadius) {
    bank(E::EARTH);
    auto* charge = mode_as<ChargeGunMode>();
    stash().value = 50;
    record_shots();
    stash().set_shoot_held(true);
    // Batches fall due at 0.2 s and 0.4 s. A charge of 0.5 s is still too short for a shot, while
    // the one of 0.7 s below is long enough.
    ticks(30);  // 0.5 s: two batches
    EXPECT_EQ(stash().value, 48);
    stash().set_shoot_held(false);
    ticks(1);
    EXPECT_TRUE(shot_points.empty());
    // The refund travels as gems from the pool and counts when they arrive, so the balance does
    // not show it yet.
    EXPECT_EQ(level->gem_pool->get_active_count(), 2);  // flying back in
    ticks(300);
    EXPECT_EQ(stash().value, 50);

    stash().set_shoot_held(true);
    ticks(42);  // 0.7 s: three batches
    stash().set_shoot_held(false);
    ticks(1);
    ASSERT_EQ(shot_points.size(), 1u);
    EXPECT_NEAR(charge->last_shot_charge_time, 0.7, 1e-9);
    // The radius is the charge's share of 1.5 s times 100, rounded to nearest: 0.7 / 1.5 × 100 =
    // 46.7 becomes 47.
    EXPECT_EQ(ChargeGunMode::get_explosion_radius(charge->last_shot_charge_time), 47);

    struct Case {
        double charge;
        int radius;
    };
    // By proportion 0.4 s would give 27, but it is below the shortest charge that has a blast, so
    // the radius is 0. From 0.5 s on the share applies: 33.3 becomes 33 and 66.7 becomes 67.
    for (Case c : {Case{0.4, 0}, Case{0.5, 33}, Case{1.0, 67}, Case{1.5, 100}})
        EXPECT_EQ(ChargeGunMode::get_explosion_radius(c.charge), c.radius) << c.charge;
}

TEST_F(GemCannonTest, AChargeWithTooFewGemsEndsAtItsFirstBatch) {
    bank(E::EARTH);
    auto* charge = mode_as<ChargeGunMode>();
    stash().value = 0;
    record_shots();
    stash().set_shoot_held(true);
    // Holding the trigger starts a charge without looking at the balance. The price is first asked
    // for at 0.2 s, on the twelfth step, and the refusal there ends the charge.
    ticks(11);
    EXPECT_TRUE(charge->is_charging);
    EXPECT_EQ(charge->active_target.get(), nullptr);  // no ring without gems for it
    ticks(1);
    EXPECT_FALSE(charge->is_charging);
    EXPECT_TRUE(shot_points.empty());
    EXPECT_EQ(stash().value, 0);
    // Nothing was spent, so nothing may fly back; a refund counted from time instead of from paid
    // batches would create gems.
    EXPECT_EQ(level->gem_pool->get_active_count(), 0);
}

TEST_F(GemCannonTest, AutomaticChargingWaitsASecondAfterEachRelease) {
    bank(E::EARTH);
    auto* charge = mode_as<ChargeGunMode>();
    // Automatic charging needs something to aim at, and the large health keeps this enemy alive
    // through the blast.
    enemy_at_aim();
    stash().value = 100;
    stash().auto_shooting = true;
    record_shots();
    // Ninety steps are exactly 1.5 s. Unlike a held trigger, which keeps a full charge waiting,
    // automatic shooting lets go as soon as the charge is full.
    ticks(90);  // a full charge releases by itself
    ASSERT_EQ(shot_points.size(), 1u);
    EXPECT_FALSE(charge->is_charging);
    const int64_t after_first = stash().value;
    EXPECT_EQ(after_first, 93);
    // The pile settles back stiffer, then gets its own springiness back with the gate.
    EXPECT_EQ(stash().get_scale_spring()->stiffness.as_number(), ChargeGunMode::RELEASE_STIFFNESS);
    // The gate lasts 60 steps. Looking at 58 and again at 61 checks both sides of it without
    // depending on the exact step on which it opens.
    ticks(58);
    EXPECT_FALSE(charge->is_charging);
    EXPECT_FALSE(charge->can_auto_charge());
    ticks(3);
    EXPECT_TRUE(charge->is_charging);
    EXPECT_EQ(stash().get_scale_spring()->stiffness.as_number(), 150.0);
}

TEST_F(GemCannonTest, ThePileGetsItsSpringinessBackAfterQuickReleasesAndASwap) {
    bank(E::EARTH);
    stash().value = 100;
    Spring* pile = stash().get_scale_spring();
    // The extra step after letting go is needed, since the mode acts on the release only when it
    // ticks.
    auto charge_and_release = [&](int steps) {
        stash().set_shoot_held(true);
        ticks(steps);
        stash().set_shoot_held(false);
        ticks(1);
    };
    // Two releases within a second: the second must not take the stiff values for the pile's own.
    charge_and_release(40);
    // This charge starts while the pile still has the release values. Saving the springiness again
    // at that moment would make the stiff values permanent, and the check for 150 further down
    // would fail.
    charge_and_release(20);
    EXPECT_EQ(pile->stiffness.as_number(), ChargeGunMode::RELEASE_STIFFNESS);
    ticks(120);
    EXPECT_EQ(pile->stiffness.as_number(), 150.0);
    EXPECT_EQ(pile->damping.as_number(), 25.0);

    // A mode swapped out while its pile settles gives the springiness back at once.
    charge_and_release(40);
    EXPECT_EQ(pile->stiffness.as_number(), ChargeGunMode::RELEASE_STIFFNESS);
    // No step runs between the swap and the checks, so the outgoing mode has to restore the spring
    // as it is replaced; it gets no later tick to do so.
    bank(E::WIND);
    EXPECT_EQ(pile->stiffness.as_number(), 150.0);
    EXPECT_EQ(pile->damping.as_number(), 25.0);
}

TEST_F(GemCannonTest, ARefusedAutomaticBatchEndsTheChargeAndRetriesASecondLater) {
    bank(E::EARTH);
    auto* charge = mode_as<ChargeGunMode>();
    enemy_at_aim();
    // Two gems pay the batches at 0.2 s and 0.4 s. The third falls due at 0.6 s, which is step 36,
    // and finds the stash empty.
    stash().value = 2;
    stash().auto_shooting = true;
    ticks(36);  // two batches, the third refused: released, both given back
    EXPECT_FALSE(charge->is_charging);
    EXPECT_EQ(level->gem_pool->get_active_count(), 2);
    ticks(58);  // the gems are back, but the gate stays shut for the second
    EXPECT_FALSE(charge->is_charging);
    // With the full balance back, a lack of gems cannot explain the missing charge; the gate does.
    // Without it the cannon would start charging again and again on a balance too small to finish.
    EXPECT_EQ(stash().value, 2);
    ticks(3);
    EXPECT_TRUE(charge->is_charging);
}

TEST_F(GemCannonTest, ALobLandsAfterOneSecondWhereItWasAimedAndExplodesWithTheLastCharge) {
    bank(E::EARTH);
    auto* charge = mode_as<ChargeGunMode>();
    // Set by hand because the lob below is fired directly and not by a release. The mode reads
    // this time on landing to size the blast, and 1.5 s gives the full radius of 100.
    charge->last_shot_charge_time = 1.5;
    Enemy* e = enemy_at({400.0f, 0.0f});
    std::vector<double> hits;
    mode().shot_hit.connect(
        [&](Enemy* const& target, const std::shared_ptr<DamageEntity>& hit) {
            EXPECT_EQ(target, e);
            hits.push_back(hit->damage);
        },
        level);
    GemCannonLobBullet* lob = GemCannonLobBullet::fire(stash(), stash().get_world_position(), {400.0f, 0.0f});
    ASSERT_NE(lob, nullptr);
    // The lob frees itself after landing, so its end is observed through a handle and the raw
    // pointer is not touched after that.
    engine::Handle<GemCannonLobBullet> handle(lob);
    int landed_at = -1;
    lob->landed.connect([&] { landed_at = int(tree->get_game_ticks()); }, level);
    const int start = int(tree->get_game_ticks());
    e->set_position({900.0f, 0.0f});  // the landing point does not follow the enemy
    ticks(30);
    // Halfway there and 250 units above the straight line.
    EXPECT_NEAR(lob->get_global_position().x, 200.0f, 0.01f);
    // The straight line runs from y = -600 at the stash to 0 at the target, so halfway is -300.
    // The arc lifts the lob another 250, to -550, as up is negative.
    EXPECT_NEAR(lob->get_global_position().y, -300.0f - 250.0f, 0.01f);
    // The enemy returns before the landing, so the blast at the original point has something to
    // hit.
    e->set_position({400.0f, 0.0f});
    ticks(30);
    EXPECT_EQ(landed_at - start, 60);
    ticks(1);
    EXPECT_FALSE(handle);
    ASSERT_EQ(hits.size(), 1u);
    // A full charge deals 100, give or take a fifth. The tiny extra keeps a roll at the very edge
    // from failing through rounding.
    EXPECT_NEAR(hits[0], 100.0, 100.0 * 0.2 + 1e-9);
}

// --- the rail mode ------------------------------------------------------------------------------------

TEST_F(GemCannonTest, RailCostsFiveMoreAndWaitsItsCooldown) {
    upgrades->set(U::GEM_CANNON_FIRE_RATE, 0.25);
    bank(E::LIGHT);
    auto* rail = mode_as<RailGunMode>();
    EXPECT_DOUBLE_EQ(rail->get_shoot_cooldown(), 4.0);

    stash().value = 5;  // one short of 5 + 1
    // Counted before the trigger is held, so that a refused shot can be shown to make no sound
    // even though it is retried on every step.
    const int sounds = CombatSound::played_count();
    record_shots();
    stash().set_shoot_held(true);
    ticks(10);
    EXPECT_TRUE(shot_ticks.empty());
    EXPECT_EQ(CombatSound::played_count(), sounds);
    // A refusal must not start the cooldown. That is why the shot goes off on the first step after
    // the gems arrive, instead of four seconds later.
    EXPECT_DOUBLE_EQ(rail->last_shoot_time, GunMode::NEVER_SHOT_MS);
    EXPECT_FALSE(rail->is_on_cooldown);

    stash().value = 20;
    ticks(1);
    ASSERT_EQ(shot_ticks.size(), 1u);
    EXPECT_EQ(stash().value, 14);
    EXPECT_TRUE(rail->is_on_cooldown);
    EXPECT_EQ(level->shakes.size(), 1u);
    ticks(4 * 60 - 1);
    EXPECT_EQ(shot_ticks.size(), 1u);
    // The flag drops while the mode still refuses to fire, so it tells when the reload is heard
    // and not whether a shot is allowed.
    EXPECT_FALSE(rail->is_on_cooldown);  // the reload came 0.1 s before the end
    ticks(1);
    EXPECT_EQ(shot_ticks.size(), 2u);
    EXPECT_EQ(shot_ticks[1] - shot_ticks[0], 240u);
    EXPECT_EQ(stash().value, 8);
}

TEST_F(GemCannonTest, RailHitsTheEnemyNearItsAimAndTellsTheEnchantsFirst) {
    bank(E::LIGHT);
    Enemy* e = enemy_at({60.0f, 0.0f}, -1000.0, 100000.0);
    stash().value = 20;
    std::vector<double> health_when_heard;
    // Listens on the stash, not on the mode, and so also checks that the stash passes on the hits
    // of its current mode.
    stash().gun_mode_shot_hit.connect(
        [&](Enemy* const& target, const std::shared_ptr<DamageEntity>& hit) {
            EXPECT_EQ(target, e);
            EXPECT_EQ(hit->report_as, DamageComponent::DamageReportType::GEM_CANNON);
            health_when_heard.push_back(health_of(target));
        },
        level);
    stash().set_shoot_held(true);
    ticks(1);
    ASSERT_EQ(health_when_heard.size(), 1u);
    // Listeners may rely on seeing the target as it was before the hit. Applying the damage first
    // would break them, above all when the hit kills.
    EXPECT_DOUBLE_EQ(health_when_heard[0], 100000.0);  // heard before the damage landed
    EXPECT_LE(health_of(e), 100000.0 - 800.0);
    EXPECT_EQ(children_of<GemCannonTarget>(*level).size(), 1u);

    // The shake grows with the crit level and stops at 30.
    struct Case {
        int crit_level;
        float shake;
    };
    // Each crit level adds 10 to a base of 10, so level 2 reaches the limit of 30, and level 4
    // would give 50 but is held there.
    for (Case c : {Case{0, 10.0f}, Case{1, 20.0f}, Case{2, 30.0f}, Case{4, 30.0f}})
        EXPECT_FLOAT_EQ(RailGunMode::get_shake_strength({1000.0, c.crit_level}), c.shake) << c.crit_level;
}

// --- the homing bullet and the markers -------------------------------------------------------------------

TEST_F(GemCannonTest, ABulletHitsTheLiveEnemyNearestItsPointWithin75Units) {
    struct Case {
        Vec2 enemy;
        bool dead;
        bool hit;
    };
    // The distances 70 and 74 fall inside the reach and 80 outside. The dead enemy at 10 is the
    // closest of all, so it is its state and not its distance that rules it out.
    const Case cases[] = {
        {{70.0f, 0.0f}, false, true},
        {{0.0f, -74.0f}, false, true},
        {{80.0f, 0.0f}, false, false},
        {{10.0f, 0.0f}, true, false},
    };
    for (const Case& c : cases) {
        TearDown();
        SetUp();
        Enemy* e = enemy_at(c.enemy, -1000.0, 1000.0);
        // The flag is set but the node stays in the level, so the search for a target has to check
        // it.
        e->is_dead = c.dead;
        int heard = 0;
        // Fired straight from the stash with 25 damage and crit level 0, which makes the result
        // exact: 1000 - 25 = 975.
        GemCannonBullet* bullet =
            GemCannonBullet::fire(stash(), stash().get_world_position(), {25.0, 0}, {0.0f, 0.0f});
        ASSERT_NE(bullet, nullptr);
        bullet->hit.connect([&](Enemy* const&, const std::shared_ptr<DamageEntity>&) { ++heard; }, level);
        engine::Handle<GemCannonBullet> handle(bullet);
        ticks(120);
        EXPECT_FALSE(handle) << c.enemy.x << "," << c.enemy.y;  // gone, hit or not
        EXPECT_EQ(heard, c.hit ? 1 : 0) << c.enemy.x << "," << c.enemy.y;
        EXPECT_DOUBLE_EQ(health_of(e), c.hit ? 975.0 : 1000.0);
    }
}

TEST_F(GemCannonTest, ABulletTakesTheNearerOfTwoAndReportsToTheStash) {
    // The farther enemy is created first, so taking the first one in reach instead of the nearest
    // would pick the wrong target.
    Enemy* far = enemy_at({50.0f, 0.0f}, -1000.0, 1000.0);
    Enemy* near = enemy_at({-20.0f, 0.0f}, -1000.0, 1000.0);
    stash().value = 10;
    std::vector<Enemy*> heard;
    stash().gun_mode_shot_hit.connect([&](Enemy* const& t, const std::shared_ptr<DamageEntity>&) { heard.push_back(t); },
                                      level);
    // Held for a single step: the first shot needs no wait, and the trigger is up long before the
    // next one would be due.
    stash().set_shoot_held(true);
    ticks(1);
    stash().set_shoot_held(false);
    EXPECT_EQ(children_of<GemCannonTarget>(*level).size(), 1u);
    ticks(120);
    EXPECT_EQ(heard, std::vector<Enemy*>{near});
    EXPECT_LT(health_of(near), 1000.0);
    // The loser of the choice was within reach of the same point, so an untouched health shows
    // that the bullet damages one enemy and does not splash.
    EXPECT_DOUBLE_EQ(health_of(far), 1000.0);
    EXPECT_GT(stash().damage_component->get_total_damage(), 0.0);
    EXPECT_TRUE(children_of<GemCannonTarget>(*level).empty());  // the marker is gone after 0.4 s
}

TEST_F(GemCannonTest, TheChargeRingFollowsAValidAimAndKeepsItsLineWidth) {
    Enemy* e = enemy_at({400.0f, 0.0f});
    // With automatic shooting on, the aim is the enemy at x = 400, so the ring has somewhere to
    // travel from the origin.
    stash().auto_shooting = true;
    GemCannonChargeTarget* ring = GemCannonChargeTarget::target_at(stash(), {0.0f, 0.0f}, 80);
    ASSERT_NE(ring, nullptr);
    EXPECT_EQ(ring->get_ring()->get_points().size(), 33u);
    ticks(30);
    EXPECT_GT(ring->get_position().x, 300.0f);
    const float x = ring->get_position().x;
    // Removing the enemy turns the aim into the invalid marker value. The ring has to stay put
    // then; chasing that value would send it out of the level.
    e->queue_free();
    ticks(10);
    EXPECT_FLOAT_EQ(ring->get_position().x, x);  // no aim: it waits

    ring->set_spring_scale(0.5);
    // The width is set against the scale: 10 / 0.5 = 20, which shows as 10 once scaled. At 0.005
    // the division would give 2000, so near zero the line is hidden with width 0.
    EXPECT_FLOAT_EQ(ring->get_ring()->get_width(), 20.0f);
    ring->set_spring_scale(0.005);
    EXPECT_FLOAT_EQ(ring->get_ring()->get_width(), 0.0f);
    engine::Handle<GemCannonChargeTarget> handle(ring);
    ring->untarget();
    // The ring fades for about 5 s, or 300 steps, and then frees itself. The two checks at 295 and
    // 305 leave a few steps of slack on either side.
    ticks(295);
    EXPECT_TRUE(handle);
    ticks(10);
    EXPECT_FALSE(handle);
}

// --- replacing a mode -----------------------------------------------------------------------------------

TEST_F(GemCannonTest, AReplacedModeNeverActsAgain) {
    bank(E::EARTH);
    auto* old = mode_as<ChargeGunMode>();
    // Gives the old mode a full blast radius, so that if it still reacted to a landing after being
    // replaced, the counter would show it.
    old->last_shot_charge_time = 1.5;
    engine::Handle<GunMode> old_handle(old);
    Enemy* e = enemy_at({400.0f, 0.0f}, -1000.0, 100000.0);
    int blasts = 0;
    // Counts hits by explosions and not explosions as such, which is why an enemy with plenty of
    // health stands at the landing point.
    Explosion::static_signals.hit.connect(
        [&](const engine::Handle<engine::Node>&, const std::shared_ptr<DamageEntity>&, const ExplosionEntity&) { ++blasts; },
        level);

    // While current, the mode explodes its stash's landings (and only its stash's).
    GemCannonLobBullet::static_signals.landed.emit({400.0f, 0.0f}, stash().get_instance_id());
    EXPECT_EQ(blasts, 1);
    GemCannonLobBullet::static_signals.landed.emit({400.0f, 0.0f}, engine::INVALID_OBJECT_ID);
    EXPECT_EQ(blasts, 1);

    // Mid-charge, a new charge mode takes over.
    stash().value = 100;
    stash().set_shoot_held(true);
    ticks(40);
    ASSERT_TRUE(old->is_controlling_gem_stash_size);
    bank(E::EARTH);
    ASSERT_NE(mode_as<ChargeGunMode>(), old);
    ASSERT_TRUE(old_handle);  // still held until the next step
    // Control of the pile is handed back during the swap. Two charge modes holding it at once
    // would both drive the same spring.
    EXPECT_FALSE(old->is_controlling_gem_stash_size);
    GemCannonLobBullet::static_signals.landed.emit({400.0f, 0.0f}, stash().get_instance_id());
    EXPECT_EQ(blasts, 1);  // neither the old mode nor the fresh one (it fired nothing yet)
    const int64_t before = stash().value;
    // Called directly because the old object still exists until the next step. Even then, neither
    // a tick nor a release may spend gems or give back the batches it had paid for.
    old->tick(1.0 / 60.0);
    old->release();
    EXPECT_EQ(stash().value, before);
    ticks(1);
    EXPECT_FALSE(old_handle);
    (void)e;
}

} // namespace
