// Status records, their component, the effect manager and the stacking rule
// of each status.

#include <gtest/gtest.h>

#include "combat_fixture.h"
#include "entities/enemy/enemy.h"
#include "gameplay/damage/combat_sound.h"
#include "gameplay/damage/damage.h"
#include "gameplay/damage/damage_entity.h"
#include "gameplay/damage/damage_options.h"
#include "gameplay/status/status_entity.h"
#include "gameplay/status/status_options.h"
#include "gameplay/status_effects/fast_status.h"
#include "gameplay/status_effects/shielded_status.h"
#include "gameplay/status_effects/slow_status.h"
#include "gameplay/status_effects/vulnerable_status.h"

using ST = Status::Type;
using Ref = std::shared_ptr<StatusEntity>;

namespace {
// Builds a record without applying it, so a test can hold the shared pointer and later compare it,
// apply it or remove it. A duration of 0 means no time limit. With auto_remove false the record
// stays on the component after its own duration has passed, until something else removes it.
Ref record(Enemy* target, ST type, double duration = 0.0, double value = 0.0, bool auto_remove = true,
           engine::Node* source = nullptr) {
    return StatusEntity::create({.status_type = type,
                                 .source = source,
                                 .target = target,
                                 .duration = duration,
                                 .effect_value = value,
                                 .auto_remove = auto_remove});
}
// Returns the damage field of the entity after apply_damage has run, so changes made by statuses
// on the way show in the result. This is not the health lost: a 50 point hit on an enemy with 20
// health left takes just 20.
double hit(Enemy* target, double damage, engine::Node* source = nullptr,
           Damage::DamageType type = Damage::DamageType::DIRECT) {
    auto h = DamageEntity::create({.damage = damage, .source = source, .target = target, .damage_type = type});
    Damage::apply_damage(h);
    return h->damage;
}
} // namespace

TEST_F(CombatTest, RecordsLiveUntilRemovedOrTimedOut) {
    Enemy* e = standing_grunt();
    StatusComponent* sc = e->status_component;
    int removals = 0;
    sc->status_removed.connect([&](const Ref&) { ++removals; }, watch());

    // Three records of one type that differ in how they end: no duration, a duration without
    // auto_remove, and a duration with it. Only the last may go by itself.
    Ref forever = record(e, ST::ENEMY_FAST, 0.0, 0.2);
    Ref kept = record(e, ST::ENEMY_FAST, 0.5, 0.1, false);
    Ref timed = record(e, ST::ENEMY_FAST, 0.5, 0.3);
    for (const Ref& r : {forever, kept, timed}) Status::apply_status(r);
    EXPECT_EQ(sc->get_status_count_of_type(ST::ENEMY_FAST), 3);
    // Thirty ticks make half a second, so 31 ticks is the first moment safely past a duration of
    // 0.5.
    ticks(31);
    EXPECT_EQ(sc->get_statuses_of_type(ST::ENEMY_FAST), (std::vector<Ref>{forever, kept}));
    EXPECT_EQ(removals, 1);

    // A record removed by hand is removed again when its time is up.
    Ref again = record(e, ST::ENEMY_FAST, 0.5, 0.1);
    // The count was 1 from the timed record. Removal by hand makes it 2 and the timer makes it 3,
    // so a status_removed listener must cope with getting the same record twice.
    Status::apply_status(again);
    Status::remove_status(again);
    ticks(31);
    EXPECT_EQ(removals, 3);

    // The second argument is a record to leave out of the search: the question is whether some
    // other record of the type exists. It is true here because of kept, and turns false once kept
    // is gone, although forever is still active.
    EXPECT_TRUE(sc->has_status(ST::ENEMY_FAST, forever));
    Status::remove_status(kept);
    EXPECT_FALSE(sc->has_status(ST::ENEMY_FAST, forever));
    EXPECT_EQ(sc->get_active_statuses(), (std::vector<Ref>{forever}));
}

TEST_F(CombatTest, HighestValueAndVetoes) {
    Enemy* e = standing_grunt();
    StatusComponent* sc = e->status_component;
    // a and b tie at 0.3, and the one applied first must win, so a comparison that lets an equal
    // later value take over would fail here.
    Ref a = record(e, ST::ENEMY_SLOW, 0, 0.3), b = record(e, ST::ENEMY_SLOW, 0, 0.3), c = record(e, ST::ENEMY_SLOW, 0, 0.1);
    for (const Ref& r : {a, b, c}) Status::apply_status(r);
    EXPECT_EQ(sc->get_status_with_highest_effect_value(ST::ENEMY_SLOW), a);
    EXPECT_EQ(sc->get_status_with_highest_effect_value(ST::ENEMY_BURNING), nullptr);

    int applied = 0;
    StatusComponent::static_signals.status_applied.connect([&](const Ref&) { ++applied; }, watch());
    // A callback that returns false vetoes the record before anything happens: no signal is sent,
    // no record is stored and no effect object is made. Other types pass, since the test is on the
    // type alone.
    sc->register_callback(StatusComponent::CallbackEvents::BEFORE_APPLY_STATUS, e,
                          [](const Ref& r) { return r->status_type != ST::ENEMY_FAST; });
    Ref vetoed = record(e, ST::ENEMY_FAST, 0.1, 0.5);
    Status::apply_status(vetoed);
    EXPECT_EQ(applied, 0);
    EXPECT_FALSE(sc->has_status(ST::ENEMY_FAST));
    EXPECT_EQ(sc->get_status_effect(ST::ENEMY_FAST), nullptr);

    // Statuses on something without a status component do nothing.
    auto* bare = add<Dummy>();
    // One record has a target that lacks the component and the next has no target at all. There is
    // nothing to compare afterwards; getting through both calls is the check.
    Status::apply_status(StatusEntity::create({.status_type = ST::ENEMY_SLOW, .target = bare}));
    Status::apply_status(StatusEntity::create({.status_type = ST::ENEMY_SLOW}));
}

TEST_F(CombatTest, FreeingAnEnemyRemovesEveryRecordAndEffect) {
    Enemy* e = standing_grunt();
    // Three records share one effect object, so the removal signal must come three times while
    // there is a single object to free.
    for (int i = 0; i < 3; ++i) Status::apply_status(record(e, ST::ENEMY_SLOW, 0, 0.2));
    // The handle turns false when its object is destroyed, which a raw pointer could not show.
    engine::Handle<StatusEffect> slow(e->status_component->get_status_effect(ST::ENEMY_SLOW));
    ASSERT_TRUE(slow);
    int removals = 0;
    StatusComponent::static_signals.status_removed.connect([&](const Ref&) { ++removals; }, watch());
    e->queue_free();
    ticks(1);
    EXPECT_EQ(removals, 3);
    // The records are gone after the first tick, but the effect object is given one more tick to
    // be freed.
    ticks(1);
    EXPECT_FALSE(slow);
}

TEST_F(CombatTest, OneEffectObjectPerTypeAndTarget) {
    Enemy* e = standing_grunt();
    // The second record is the stronger one, yet the effect must keep the first as its
    // status_entity: the object belongs to the type, and later records do not replace the one that
    // created it.
    Ref first = record(e, ST::ENEMY_SLOW, 0, 0.2), second = record(e, ST::ENEMY_SLOW, 0, 0.4);
    Status::apply_status(first);
    auto* effect = dynamic_cast<SlowStatus*>(e->status_component->get_status_effect(ST::ENEMY_SLOW));
    ASSERT_NE(effect, nullptr);
    Status::apply_status(second);
    EXPECT_EQ(e->status_component->get_status_effect(ST::ENEMY_SLOW), effect);
    EXPECT_EQ(effect->status_entity, first);
    // Removing the very record that made the effect does not end it while another of the type
    // remains. Once the last one goes, the lookup gives null at once, without waiting for a tick.
    Status::remove_status(first);
    EXPECT_EQ(e->status_component->get_status_effect(ST::ENEMY_SLOW), effect);
    Status::remove_status(second);
    EXPECT_EQ(e->status_component->get_status_effect(ST::ENEMY_SLOW), nullptr);
    Ref third = record(e, ST::ENEMY_SLOW, 0, 0.1);
    Status::apply_status(third);
    // The record it carries tells this object from the earlier one, whose status_entity was first.
    auto* fresh = dynamic_cast<SlowStatus*>(e->status_component->get_status_effect(ST::ENEMY_SLOW));
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->status_entity, third);
}

namespace {
// The least an effect needs in order to be created and removed, for the three types whose real
// behaviour does not matter to the achievement.
class PlainEffect : public StatusEffect {
public:
    // begin_remove decides whether this call starts the removal; when it returns false nothing is
    // queued.
    void remove() override {
        if (begin_remove()) queue_free();
    }
};
} // namespace

TEST_F(CombatTest, AllFiveStatusEffectsAtOnceCompleteTheAchievement) {
    // Factories are set per type for the whole class, not per enemy, so they outlast this test
    // unless they are put back at its end.
    for (ST t : {ST::ENEMY_BURNING, ST::ENEMY_SHOCK, ST::ENEMY_POISONED})
        EnemyStatusManager::set_factory(t, [] { return std::make_unique<PlainEffect>(); });
    int completed = 0;
    // The first hook tells whether the achievement is already complete and the second completes
    // it. Both capture a local variable by reference.
    StatusComponent::achievement_hooks = {[&] { return completed > 0; }, [&] { ++completed; }};
    Enemy* e = standing_grunt();
    // Four different types are one short, so the count must still be 0. Poison is the fifth.
    for (ST t : {ST::ENEMY_VULNERABLE, ST::ENEMY_SLOW, ST::ENEMY_BURNING, ST::ENEMY_SHOCK}) Status::apply_status(record(e, t));
    EXPECT_EQ(completed, 0);
    Status::apply_status(record(e, ST::ENEMY_POISONED));
    EXPECT_EQ(completed, 1);
    // The hooks refer to completed, which dies with this test, so leaving them installed would let
    // a later status call reach a dead variable.
    StatusComponent::achievement_hooks = {};
    for (ST t : {ST::ENEMY_BURNING, ST::ENEMY_SHOCK, ST::ENEMY_POISONED}) EnemyStatusManager::set_factory(t, nullptr);
}

// --- vulnerable ---------------------------------------------------------------------------

TEST_F(CombatTest, VulnerableMultipliesOnceWithAnUndamagedBonus) {
    struct Case {
        double upgrade, undamaged_bonus, first, second;
    };
    // The base bonus is 25%, so 100 becomes 125. An upgrade of 0.1 adds to it: 1 + 0.25 + 0.1
    // gives 135. The undamaged bonus of 0.5 gives 175 on the first hit, and the second falls back
    // to 125 because the enemy has been hurt by then.
    for (Case c : {Case{0, 0, 125, 125}, Case{0.1, 0, 135, 135}, Case{0, 0.5, 175, 125}}) {
        *upgrades = UpgradeTable();
        if (c.upgrade) upgrades->set(UpgradeId::VULNERABLE_DAMAGE_MULTIPLIER, c.upgrade);
        if (c.undamaged_bonus) upgrades->set(UpgradeId::INCREASED_VULNERABLE_DAMAGE_UNDAMAGED_ENEMIES, c.undamaged_bonus);
        // The large health pool keeps the enemy alive through both hits.
        Enemy* e = standing_grunt(10000);
        Status::apply_status(record(e, ST::ENEMY_VULNERABLE));
        // A second record must not raise the result: the multiplier belongs to the single effect,
        // not to each record.
        Status::apply_status(record(e, ST::ENEMY_VULNERABLE));
        EXPECT_DOUBLE_EQ(hit(e, 100), c.first);
        EXPECT_DOUBLE_EQ(hit(e, 100), c.second);
    }
}

TEST_F(CombatTest, VulnerableKeepsOneTimerAtTheLongestDuration) {
    Enemy* e = standing_grunt(10000);
    StatusComponent* sc = e->status_component;
    Ref mark = record(e, ST::ENEMY_VULNERABLE);  // the enemy mark: until removed
    // With auto_remove false the record does not leave by its own timer. Its end comes from the
    // one timer in the effect object, which is what lets all timed records leave together.
    Ref first = record(e, ST::ENEMY_VULNERABLE, 1.0, 0, false);
    Status::apply_status(mark);
    Status::apply_status(first);
    auto* vulnerable = dynamic_cast<VulnerableStatus*>(sc->get_status_effect(ST::ENEMY_VULNERABLE));
    ASSERT_NE(vulnerable, nullptr);
    // The mark's record made the object; the first timed record starts the timer and passes.
    EXPECT_DOUBLE_EQ(vulnerable->get_timer_left(), 1.0);
    // Lets the timer fall below 1.0, so the next records meet a timer that is already running.
    ticks(1);

    // A record shorter than the time left is stored but must not cut the timer short.
    Status::apply_status(record(e, ST::ENEMY_VULNERABLE, 0.5, 0, false));  // shorter: added
    EXPECT_EQ(sc->get_status_count_of_type(ST::ENEMY_VULNERABLE), 3);

    Ref longer = record(e, ST::ENEMY_VULNERABLE, 3.0, 0, false);
    Status::apply_status(longer);  // lengthens the running timer, vetoed
    EXPECT_EQ(sc->get_status_count_of_type(ST::ENEMY_VULNERABLE), 3);
    EXPECT_NEAR(vulnerable->get_timer_left(), 3.0, 1e-9);
    // 150 ticks are 2.5 seconds, past the 1.0 and 0.5 of the stored records. They remain because
    // the vetoed record stretched the shared timer to 3.0.
    ticks(150);
    EXPECT_EQ(sc->get_status_count_of_type(ST::ENEMY_VULNERABLE), 3);
    // Together 190 ticks are about 3.17 seconds, just beyond the timer.
    ticks(40);
    // Every timed record left together; the mark's stays.
    EXPECT_EQ(sc->get_statuses_of_type(ST::ENEMY_VULNERABLE), (std::vector<Ref>{mark}));
    EXPECT_DOUBLE_EQ(hit(e, 100), 125);

    Status::remove_status(mark);
    // The object is marked as removed while it still exists for its fade, and from this moment it
    // no longer raises damage: 100 stays 100.
    EXPECT_TRUE(vulnerable->is_removed());
    EXPECT_DOUBLE_EQ(hit(e, 100), 100);
    // A record during the fade-out passes and gets a new object.
    Ref during_fade = record(e, ST::ENEMY_VULNERABLE, 2.0, 0, false);
    Status::apply_status(during_fade);
    EXPECT_EQ(sc->get_status_count_of_type(ST::ENEMY_VULNERABLE), 1);
    auto* fresh = dynamic_cast<VulnerableStatus*>(sc->get_status_effect(ST::ENEMY_VULNERABLE));
    ASSERT_NE(fresh, nullptr);
    EXPECT_NE(fresh, vulnerable);
    // The handle is taken while the old object is alive. After the ticks the raw pointer must not
    // be followed.
    engine::Handle<VulnerableStatus> old(vulnerable);
    ticks(12);
    EXPECT_FALSE(old);  // freed after its fade
    // The old object's end must not clear the entry that now belongs to its successor.
    EXPECT_EQ(sc->get_status_effect(ST::ENEMY_VULNERABLE), fresh);
    EXPECT_EQ(fresh->get_stats().at(0).value, "25.00%");
}

TEST_F(CombatTest, VulnerableTimerStartsWithATimedFirstRecord) {
    Enemy* e = standing_grunt(10000);
    Status::apply_status(record(e, ST::ENEMY_VULNERABLE, 1.0, 0, false));
    ticks(30);
    Ref longer = record(e, ST::ENEMY_VULNERABLE, 3.0, 0, false);
    // Half a second is left when this arrives. The timer is set to 3.0 rather than raised by 3.0.
    Status::apply_status(longer);
    EXPECT_EQ(e->status_component->get_status_count_of_type(ST::ENEMY_VULNERABLE), 1);  // vetoed
    // 175 ticks are about 2.92 seconds, so the status holds. Ten more reach about 3.08 and it must
    // be gone; adding the durations would have kept it until 3.5.
    ticks(175);
    EXPECT_TRUE(e->status_component->has_status(ST::ENEMY_VULNERABLE));
    ticks(10);
    EXPECT_FALSE(e->status_component->has_status(ST::ENEMY_VULNERABLE));
}

// --- shielded ----------------------------------------------------------------------------

TEST_F(CombatTest, ShieldZeroesHitsExceptPiercingArrowsAndPoison) {
    struct Case {
        bool arrow;
        double pierce;
        bool poison_upgrade;
        Damage::DamageType type;
        double landed;
    };
    // Piercing needs both an arrow tower and the upgrade: 100 × 0.2 lets 20 through, and without
    // either one the hit is 0. Poison is blocked too until its own upgrade is bought, and then
    // lands in full at 100.
    for (Case c : {Case{true, 0.2, false, Damage::DamageType::DIRECT, 20}, Case{false, 0.2, false, Damage::DamageType::DIRECT, 0},
                   Case{true, 0.0, false, Damage::DamageType::DIRECT, 0}, Case{false, 0, false, Damage::DamageType::POISON, 0},
                   Case{false, 0, true, Damage::DamageType::POISON, 100}}) {
        *upgrades = UpgradeTable();
        if (c.pierce) upgrades->set(UpgradeId::ARROW_TOWER_PIERCE_SHIELD, c.pierce);
        // Value 0.0 at level 1: this upgrade works by being owned, not by its value.
        if (c.poison_upgrade) upgrades->set(UpgradeId::ARROW_TOWER_POISON_ON_SHIELDS, 0.0, 1);
        Enemy* e = standing_grunt(1000);
        auto* tower = add<TestTower>();
        tower->arrow = c.arrow;
        Status::apply_status(record(e, ST::ENEMY_SHIELDED));
        EXPECT_DOUBLE_EQ(hit(e, 100, tower, c.type), c.landed);
    }
}

TEST_F(CombatTest, ShieldRingsOnPreviewsAndOnTheDead) {
    Enemy* e = standing_grunt(10);
    Status::apply_status(record(e, ST::ENEMY_SHIELDED));
    int sounds = 0;
    // The player is shared by all combat sounds, so the earlier one is kept and put back below.
    // The lambda holds a reference to sounds and must not outlive it.
    auto previous = CombatSound::set_player([&](Audio::sfx sfx, engine::Vec2, float pitch, float volume) {
        if (sfx == Audio::sfx::SHIELD_HIT) ++sounds;
        EXPECT_GE(pitch, 0.85f);
        EXPECT_LE(pitch, 1.15f);
        EXPECT_EQ(volume, -5.0f);
    });
    // A preview still goes through the shield, so it rings even though it is not a real hit.
    Damage::apply_damage(DamageEntity::create({.damage = 5.0, .preview = true, .target = e}));
    EXPECT_EQ(sounds, 1);
    // Health is set to 0 directly, which leaves the shield record in place for the next hit to
    // meet.
    e->health_component->set_health(0);
    hit(e, 5);
    EXPECT_EQ(sounds, 2);
    CombatSound::set_player(previous);
    // The shield goes with its last record.
    engine::Handle<StatusEffect> shield(e->status_component->get_status_effect(ST::ENEMY_SHIELDED));
    e->status_component->remove_all_statuses_of_type(ST::ENEMY_SHIELDED);
    ticks(1);
    EXPECT_FALSE(shield);
}

// --- slow and fast --------------------------------------------------------------------------

TEST_F(CombatTest, SlowCapAllowsSixteenRecords) {
    Enemy* e = standing_grunt();
    StatusComponent* sc = e->status_component;
    std::vector<Ref> held;
    // One attempt more than the cap, so the last is refused and 16 remain.
    for (int i = 0; i < 17; ++i) {
        held.push_back(record(e, ST::ENEMY_SLOW, 0, 0.1));
        Status::apply_status(held.back());
    }
    EXPECT_EQ(sc->get_status_count_of_type(ST::ENEMY_SLOW), 16);
    // Removing a stored record opens one place, which shows that the cap counts current records
    // and not all those ever applied.
    Status::remove_status(held[0]);
    Status::apply_status(record(e, ST::ENEMY_SLOW, 0, 0.1));
    EXPECT_EQ(sc->get_status_count_of_type(ST::ENEMY_SLOW), 16);
}

TEST_F(CombatTest, StunFollowsTheHighestSlow) {
    Enemy* e = standing_grunt();
    Ref half = record(e, ST::ENEMY_SLOW, 0, 0.5), discharge = record(e, ST::ENEMY_SLOW, 0, 0.99);
    Status::apply_status(half);
    auto* slow = dynamic_cast<SlowStatus*>(e->status_component->get_status_effect(ST::ENEMY_SLOW));
    ASSERT_NE(slow, nullptr);
    EXPECT_FALSE(slow->is_stunned);
    // Half a second passes before the stun, so that its recorded time is told apart from zero: 30
    // ticks read as 500 milliseconds.
    ticks(30);
    Status::apply_status(discharge);
    EXPECT_TRUE(slow->is_stunned);
    EXPECT_NEAR(slow->get_last_stun_time(), 500.0, 1.0);
    // 0.95 lies exactly on the limit and must count as a stun. It takes over as the highest value
    // when 0.99 is removed.
    Ref threshold = record(e, ST::ENEMY_SLOW, 0, 0.95);
    Status::apply_status(threshold);
    Status::remove_status(discharge);
    EXPECT_TRUE(slow->is_stunned);
    // The highest value is now 0.5, which ends the stun although a slow remains.
    Status::remove_status(threshold);
    EXPECT_FALSE(slow->is_stunned);
    EXPECT_EQ(slow->get_stats().at(0).value, "50.00%");
}

TEST_F(CombatTest, StunnedAndSlowedEnemiesTakeMore) {
    // The two stun upgrades add up, 0.3 + 0.5, while the slow bonus is a separate factor. A slowed
    // enemy takes 100 × 1.1 = 110, and a stunned one 110 × 1.8 = 198; adding all three would give
    // 190.
    upgrades->set(UpgradeId::LIGHTNING_TOWER_STUN_INCREASE_DAMAGE, 0.3).set(UpgradeId::LIGHTNING_TOWER_STUN_INCREASE_DAMAGE_EXTRA, 0.5);
    upgrades->set(UpgradeId::SLOW_DAMAGE_BONUS, 0.1);
    Enemy* e = standing_grunt(10000);
    Status::apply_status(record(e, ST::ENEMY_SLOW, 0, 0.5));
    EXPECT_NEAR(hit(e, 100), 110, 1e-9);
    Status::apply_status(record(e, ST::ENEMY_SLOW, 0, 0.99));
    EXPECT_NEAR(hit(e, 100), 198, 1e-9);
}

TEST_F(CombatTest, LinkedDamageSharesTheAppliedPart) {
    upgrades->set(UpgradeId::SLOW_TOWER_DAMAGE_LINK, 1.0);
    auto* tower = add<TestTower>();
    auto* other_tower = add<TestTower>();
    Enemy* struck = standing_grunt(20);
    Enemy* same_source = standing_grunt(1000);
    Enemy* other_source = standing_grunt(1000);
    Enemy* unslowed = standing_grunt(1000);
    // The record's source decides who is linked: the first two share a tower, the third was slowed
    // by another one, and the last enemy has no slow at all.
    Status::apply_status(record(struck, ST::ENEMY_SLOW, 0, 0.2, true, tower));
    Status::apply_status(record(same_source, ST::ENEMY_SLOW, 0, 0.2, true, tower));
    Status::apply_status(record(other_source, ST::ENEMY_SLOW, 0, 0.2, true, other_tower));

    hit(struck, 50, tower);  // kills with 20 left: 20 × 0.15 = 3
    EXPECT_DOUBLE_EQ(same_source->health_component->get_health(), 997);
    EXPECT_DOUBLE_EQ(other_source->health_component->get_health(), 1000);
    EXPECT_DOUBLE_EQ(unslowed->health_component->get_health(), 1000);
    // The shared damage is credited to the tower that struck, under its own report type.
    EXPECT_DOUBLE_EQ(tower->meter->get_report_damage(DamageComponent::DamageReportType::LINKED), 3);
}

TEST_F(CombatTest, LinkedDamageFromAShieldedHitAndSharedSources) {
    upgrades->set(UpgradeId::SLOW_TOWER_DAMAGE_LINK, 1.0).set(UpgradeId::SLOW_TOWER_DAMAGE_LINK_SHARE_SOURCES, 0.0, 1);
    auto* a = add<TestTower>();
    auto* b = add<TestTower>();
    // Not an arrow tower, so nothing pierces the shield and the direct hit is zeroed.
    a->arrow = false;
    Enemy* struck = standing_grunt(1000);
    Enemy* other = standing_grunt(1000);
    Status::apply_status(record(struck, ST::ENEMY_SLOW, 0, 0.2, true, a));
    Status::apply_status(record(struck, ST::ENEMY_SHIELDED));
    Status::apply_status(record(other, ST::ENEMY_SLOW, 0, 0.2, true, b));
    // The link works from the damage as built, so the shield does not stop it. 1 × 0.15 is rounded
    // up to 1, hence 999 on an enemy slowed by a different tower.
    hit(struck, 0, a);  // lands as 0 but was built as 1
    EXPECT_DOUBLE_EQ(other->health_component->get_health(), 999);
}

TEST_F(CombatTest, LinkedDamageFadesPastTenAndStopsAtTwenty) {
    upgrades->set(UpgradeId::SLOW_TOWER_DAMAGE_LINK, 1.0).set(UpgradeId::SLOW_TOWER_DAMAGE_LINK_SHARE_SOURCES, 0.0, 1);
    Enemy* struck = standing_grunt(100000);
    Status::apply_status(record(struck, ST::ENEMY_SLOW, 0, 0.2));
    std::vector<Enemy*> others;
    // Two more than the limit of 20, so there are enemies past the end to check.
    for (int i = 0; i < 22; ++i) {
        others.push_back(standing_grunt(100000));
        Status::apply_status(record(others.back(), ST::ENEMY_SLOW, 0, 0.2));
    }
    hit(struck, 1000);
    auto lost = [&](int i) { return 100000 - others[i]->health_component->get_health(); };
    EXPECT_DOUBLE_EQ(lost(0), 150);
    EXPECT_DOUBLE_EQ(lost(9), 150);
    // Past the tenth enemy each share is 0.65 of the one before, rounded up: 97.5 becomes 98, then
    // 63.375 becomes 64. The twentieth still gets something and the next gets nothing.
    EXPECT_DOUBLE_EQ(lost(10), std::ceil(150 * 0.65));
    EXPECT_DOUBLE_EQ(lost(11), std::ceil(150 * 0.65 * 0.65));
    EXPECT_GT(lost(19), 0);
    EXPECT_DOUBLE_EQ(lost(20), 0);
}

TEST_F(CombatTest, SlowMayBringVulnerableAndTakesItAlong) {
    // At 1.0 the slow brings vulnerable every time, which the exact counts below rely on.
    upgrades->set(UpgradeId::SLOW_VULNERABLE, 1.0);
    Enemy* e = standing_grunt(10000);
    Ref slow = record(e, ST::ENEMY_SLOW, 0, 0.3);
    Status::apply_status(slow);
    EXPECT_EQ(e->status_component->get_status_count_of_type(ST::ENEMY_VULNERABLE), 1);
    Ref second = record(e, ST::ENEMY_SLOW, 0, 0.3);
    Status::apply_status(second);  // replaces the vulnerable record it applied
    EXPECT_EQ(e->status_component->get_status_count_of_type(ST::ENEMY_VULNERABLE), 1);
    // Both slows must go before the check, since vulnerable leaves with the slow effect.
    Status::remove_status(slow);
    Status::remove_status(second);
    EXPECT_FALSE(e->status_component->has_status(ST::ENEMY_VULNERABLE));
}

TEST_F(CombatTest, SlowAndFastSetTheSpeedTogether) {
    struct Case {
        double slow, fast, multiplier;
        bool slowed_tint;
    };
    // Slow and fast multiply: (1 - 0.99) × 1.5 = 0.015. A full slow gives a multiplier of exactly
    // 0.
    for (Case c : {Case{0.99, 0.5, 0.015, true}, Case{0.5, 0, 0.5, true}, Case{0, 0.5, 1.5, false}, Case{1.0, 0, 0.0, true}}) {
        Enemy* e = standing_grunt();
        if (c.slow) Status::apply_status(record(e, ST::ENEMY_SLOW, 0, c.slow));
        // A weaker slow at half the value must change nothing, since the highest one sets the
        // speed.
        if (c.slow) Status::apply_status(record(e, ST::ENEMY_SLOW, 0, c.slow / 2));
        if (c.fast) Status::apply_status(record(e, ST::ENEMY_FAST, 0, c.fast));
        EXPECT_NEAR(e->movement_velocity_multiplier, c.multiplier, 1e-9);
        // The floor of 0.01 applies to the velocity and not to the multiplier, so a fully slowed
        // enemy still moves at 1.
        EXPECT_NEAR(e->velocity, 100 * std::max(c.multiplier, 0.01), 1e-9);
        // The tint follows slow alone: it shows even when fast is present, and fast by itself does
        // not set it.
        EXPECT_EQ(e->tint_target == e->slowed_color, c.slowed_tint);
    }
}

TEST_F(CombatTest, FastGrantsOneTokenBonus) {
    upgrades->set(UpgradeId::ACCELERATED_ENEMY_BASIC_TOKEN_BONUS, 0.5);
    Enemy* e = standing_grunt();
    Ref a = record(e, ST::ENEMY_FAST, 0, 0.2), b = record(e, ST::ENEMY_FAST, 0, 0.4);
    Status::apply_status(a);
    Status::apply_status(b);
    // The second record adds no second entry, so drops are 1.5 and not 2.0 or 2.25. The entry
    // stays until the last fast record leaves.
    EXPECT_EQ(e->token_drop_multipliers.size(), 1u);
    EXPECT_DOUBLE_EQ(e->get_token_drops(), 1.5);
    Status::remove_status(a);
    EXPECT_EQ(e->token_drop_multipliers.size(), 1u);
    Status::remove_status(b);
    EXPECT_TRUE(e->token_drop_multipliers.empty());
    EXPECT_DOUBLE_EQ(e->get_token_drops(), 1.0);
}

TEST_F(CombatTest, StatusManagersThatComeAndGoLeaveNoSlotsOnTheClassWideSignal) {
    auto& applied = StatusComponent::static_signals.status_applied;
    Enemy* e = standing_grunt();
    Status::apply_status(record(e, ST::ENEMY_FAST, 0.0, 0.1));  // settles the list's own bookkeeping
    // The listener count covers live connections and the stored count the slots kept in the list,
    // so dead slots left behind would show in the second even when the first is right.
    const int listening = applied.listener_count();
    const size_t stored = applied.stored_slot_count();
    for (int round = 0; round < 20; ++round) {
        // One taken out of the tree and freed, one queued for freeing inside it, one moved out and back.
        auto* taken = level->make_child<EnemyStatusManager>();
        auto* queued = level->make_child<EnemyStatusManager>();
        auto* moved = level->make_child<EnemyStatusManager>();
        // Exactly three more in every round also proves that the managers of the round before have
        // disconnected.
        EXPECT_EQ(applied.listener_count(), listening + 3);
        level->remove_child(taken).reset();
        queued->queue_free();
        std::unique_ptr<engine::Node> out = level->remove_child(moved);
        // Leaving and re-entering the tree must not leave a second connection behind.
        level->add_child(std::move(out))->queue_free();
        // Queued nodes are freed during the tick, so it has to come before the next count.
        ticks(1);
        // Sends the signal once per round, as was done before the baseline, so both counts are
        // compared in the same state.
        Status::apply_status(record(e, ST::ENEMY_FAST, 0.0, 0.1));
    }
    EXPECT_EQ(applied.listener_count(), listening);
    EXPECT_EQ(applied.stored_slot_count(), stored);
}
