/*
 * Checks the life of slow zones and the slows they hand out. A test creates a zone through
 * SlowZone::create, which may return a live zone nearby instead of a new one, then moves enemies
 * with place() and runs a frame so that entries and exits are noticed. Each zone keeps its own
 * slow on an enemy, so the number of ENEMY_SLOW statuses tells how many zones hold it. The last
 * test skips zones and drives PoolManager registrations directly.
 */
#include "combat_effects/effects_fixture.h"
#include "effects/combat/explosion.h"
#include "effects/combat/slow_zone.h"
#include "gameplay/status/status_component.h"

#include <map>

namespace effects_test {
namespace {

using ST = Status::Type;

class SlowZoneTest : public EffectsTest {
protected:
    /// Moves a standing enemy and its hit area.
    void place(Enemy* e, engine::Vec2 at) {
        e->set_position(at);
        shapes().set_position(e->get_area(), at);
    }
    int zones() const {
        int n = 0;
        for (const auto& child : level->children())
            if (dynamic_cast<SlowZone*>(child.get()) && !child->is_queued_for_deletion()) ++n;
        return n;
    }
    static int slows(Enemy* e) { return e->status_component->get_status_count_of_type(ST::ENEMY_SLOW); }
};

TEST_F(SlowZoneTest, AnEnemyInTwoZonesCarriesASlowFromEachAndLosesOnlyTheOneItLeaves) {
    SlowZone* a = SlowZone::create(level->world(), {0, 0});
    // At 90 apart the second request is too far away to extend the first zone, yet an enemy at 45
    // stands inside both.
    SlowZone* b = SlowZone::create(level->world(), {90, 0});
    ASSERT_NE(a, b);
    Enemy* e = grunt({45, 0});
    ticks(1);
    ASSERT_EQ(slows(e), 2);
    auto highest = e->status_component->get_status_with_highest_effect_value(ST::ENEMY_SLOW);
    EXPECT_DOUBLE_EQ(highest->effect_value, SlowZone::BASE_SLOW_AMOUNT);

    // Now 130 from the first zone but only 40 from the second, so the slow that remains must name
    // the second as its source.
    place(e, {130, 0});
    ticks(1);
    ASSERT_EQ(slows(e), 1);
    EXPECT_TRUE(e->status_component->get_statuses_of_type(ST::ENEMY_SLOW)[0]->source.refers_to(b));
    place(e, {500, 0});
    ticks(1);
    EXPECT_EQ(slows(e), 0);
}

TEST_F(SlowZoneTest, AHundredEnemiesMillingInsideAZoneAreEachSlowedOnce) {
    // Far more enemies than one capped query returns, changing places every step.
    std::vector<Enemy*> crowd;
    // A 10 by 10 grid, 4 apart, running from -18 to 18 on both axes. The integer division i / 10
    // picks the row.
    for (int i = 0; i < 100; ++i) crowd.push_back(grunt({float(i % 10) * 4.0f - 18.0f, float(i / 10) * 4.0f - 18.0f}));
    std::map<engine::ObjectId, int> slows_applied;
    // Connected before the zone is created, so the very first slows are counted as well.
    StatusComponent::static_signals.status_applied.connect(
        [&](const std::shared_ptr<StatusEntity>& s) {
            if (s->status_type == ST::ENEMY_SLOW) ++slows_applied[s->target.id()];
        },
        level);
    SlowZone* zone = SlowZone::create(level->world(), {0, 0});
    for (int step = 0; step < 30; ++step) {
        for (size_t i = 0; i < crowd.size(); ++i) {
            const Enemy* next = crowd[(i + 7 * (step + 1)) % crowd.size()];
            // Turning the other enemy's position by 90 degrees keeps its distance from the centre,
            // so the crowd keeps moving but stays within about 25.5 of it. Any second slow would
            // therefore come from a false exit and re-entry.
            place(crowd[i], {next->get_position().y, -next->get_position().x});
        }
        ticks(1);
    }
    EXPECT_EQ(zone->get_enemies_inside().size(), crowd.size());
    // Compared before the loop below, because operator[] would insert a zero for an enemy that was
    // never slowed.
    EXPECT_EQ(slows_applied.size(), crowd.size());
    for (Enemy* e : crowd) {
        EXPECT_EQ(slows_applied[e->get_instance_id()], 1);
        EXPECT_EQ(slows(e), 1);
    }
}

TEST_F(SlowZoneTest, EveryEntryAppliesAFreshSlowAndTheUpgradesBurnAndPoison) {
    upgrades->set(UpgradeId::SLOW_AMOUNT, 0.1).set(UpgradeId::BURN_POOL_APPLY_BURN, 10).set(UpgradeId::ARROW_TOWER_POISON_POOL, 3);
    // The registry reads its slow when it is made.
    level->make_child<PoolManager>();
    SlowZone::create(level->world(), {0, 0});
    Enemy* e = grunt({0, 0});
    ticks(1);
    auto first = e->status_component->get_statuses_of_type(ST::ENEMY_SLOW);
    ASSERT_EQ(first.size(), 1u);
    // The 0.1 from SLOW_AMOUNT is already part of the zone's slow, giving 0.45.
    EXPECT_DOUBLE_EQ(first[0]->effect_value, 0.45);
    ASSERT_TRUE(e->status_component->has_status(ST::ENEMY_BURNING));
    EXPECT_DOUBLE_EQ(e->status_component->get_statuses_of_type(ST::ENEMY_BURNING)[0]->effect_value, 10.0);
    EXPECT_EQ(effect<PoisonStatus>(e, ST::ENEMY_POISONED)->stacks, 3);

    // Going out needs a frame of its own; moving away and back within one tick would not be seen
    // as an exit and a new entry.
    place(e, {300, 0});
    ticks(1);
    place(e, {10, 0});
    ticks(1);
    auto second = e->status_component->get_statuses_of_type(ST::ENEMY_SLOW);
    ASSERT_EQ(second.size(), 1u);
    EXPECT_NE(second[0], first[0]);
    // A merged burn does not add up in full: 10 followed by another 10 gives 11, whereas poison
    // goes from 3 to 6.
    EXPECT_DOUBLE_EQ(e->status_component->get_statuses_of_type(ST::ENEMY_BURNING)[0]->effect_value, 11.0)
        << "the second burn merges into the first";
    EXPECT_EQ(effect<PoisonStatus>(e, ST::ENEMY_POISONED)->stacks, 6);
}

// The limit lies between 77 and 79 from the live zone's centre.
TEST_F(SlowZoneTest, ARequestNearALiveZoneExtendsItAndOneFurtherAwayMakesASecond) {
    struct Case {
        float distance;
        bool extends;
    } cases[] = {{60, true}, {77, true}, {79, false}, {100, false}};
    for (const Case& c : cases) {
        SlowZone* zone = SlowZone::create(level->world(), {0, 0});
        seconds(3.0);
        SlowZone* other = SlowZone::create(level->world(), {c.distance, 0});
        EXPECT_EQ(other == zone, c.extends) << c.distance;
        if (c.extends) {
            // Extending sets the remaining time back to the full 5 s. It is not added to the 2 s
            // that were left, which would give 7.
            EXPECT_NEAR(zone->get_time_left(), 5.0, 1e-9);
        }
        zone->destroy();
        // An extended zone is the same object and has already been destroyed above. The tick that
        // follows clears the level, so that the next case cannot extend a leftover zone.
        if (other != zone) other->destroy();
        ticks(1);
    }
}

TEST_F(SlowZoneTest, AZoneLivesItsDurationThenShrinksHalfASecondStillSlowingAndGoes) {
    SlowZone* zone = SlowZone::create(level->world(), {0, 0});
    // The zone frees itself, so the later checks ask the handle and no longer touch the raw
    // pointer.
    engine::Handle<SlowZone> handle(zone);
    Enemy* e = grunt({0, 0});
    seconds(4.9);
    EXPECT_TRUE(zone->active);
    // At 5.1 s the zone is past its 5 s and shrinking, but the enemy inside keeps its slow.
    seconds(0.2);
    EXPECT_FALSE(zone->active);
    EXPECT_EQ(slows(e), 1);
    seconds(0.25);
    EXPECT_TRUE(handle);
    // That makes 5.65 s, beyond the 5 s of life plus 0.5 s of shrinking. The slow and the pool
    // registration must go with the zone.
    seconds(0.3);
    EXPECT_FALSE(handle);
    EXPECT_EQ(slows(e), 0);
    EXPECT_TRUE(pools()->pools.empty());
}

TEST_F(SlowZoneTest, AShrinkingZoneIsNotExtendedAndStillGoesOnTime) {
    SlowZone* zone = SlowZone::create(level->world(), {0, 0});
    engine::Handle<SlowZone> handle(zone);
    seconds(5.2);
    ASSERT_FALSE(zone->active);
    // At 5.2 s the zone is shrinking, so this call must change nothing, and a request only 10 away
    // gets a new zone.
    zone->extend_duration(5.0);
    SlowZone* fresh = SlowZone::create(level->world(), {10, 0});
    EXPECT_NE(fresh, zone);
    // At 5.55 s the old zone is gone on schedule, and the one counted below is the fresh one.
    seconds(0.35);
    EXPECT_FALSE(handle);
    EXPECT_EQ(zones(), 1);
}

TEST_F(SlowZoneTest, ExplosionsLeaveAZoneAtTheEndOfTheFrameWithTheirUpgrade) {
    // A chance of 1.0 makes the zone certain, so the test does not depend on a random roll.
    upgrades->set(UpgradeId::EXPLOSION_CHANCE_TO_CREATE_POOL, 1.0);
    ExplosionOptions o;
    o.base_damage = 10;
    o.can_spawn_fireball = false;
    Explosion::explode_at(level->world(), {200, 200}, ExplosionEntity(o));
    EXPECT_EQ(zones(), 0);
    ticks(1);
    EXPECT_EQ(zones(), 1);
}

TEST_F(SlowZoneTest, AnotherRegistrationOfOneSourceReplacesItsPoolAndClearsItsSlows) {
    PoolManager* manager = pools();
    auto* source = level->make_child<Source>();
    auto first = manager->register_pool(*source);
    Enemy* e = grunt();
    first->enemy_entered(*e);
    EXPECT_EQ(slows(e), 1);
    // Pools are keyed by the instance id of their source, so registering it again replaces the
    // first pool and takes back the slow that pool had given.
    auto second = manager->register_pool(*source);
    EXPECT_EQ(manager->pools.size(), 1u);
    EXPECT_EQ(manager->pools.at(source->get_instance_id()), second);
    EXPECT_EQ(slows(e), 0);
    second->enemy_exited(*e);  // holds nothing: changes nothing
    manager->unregister_pool(second);
    EXPECT_TRUE(manager->pools.empty());
}

}  // namespace
}  // namespace effects_test
