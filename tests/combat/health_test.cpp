// The order of a hit through a health component: hooks, cancel, preview,
// overkill, meters, signals, regeneration.

#include <gtest/gtest.h>

#include "combat_fixture.h"
#include "engine/core/log.h"
#include "gameplay/damage/damage.h"
#include "gameplay/damage/damage_entity.h"
#include "gameplay/damage/damage_options.h"

using CE = HealthComponent::CallbackEvents;
using RT = DamageComponent::DamageReportType;

namespace {
// Writes every hook and signal of one hit into a single list, so a test can compare their order as
// a whole. The lambdas keep a pointer to the journal, so it must stay in place and alive for as
// long as hits can arrive.
struct Journal {
    std::vector<std::string> events;
    void watch(HealthComponent& h, engine::Object* owner, engine::Node* guard) {
        // A hook can change the hit and decides whether it goes on: true continues, false cancels.
        // The signals below only observe.
        h.register_callback(CE::BEFORE_APPLY_DAMAGE, owner, [this](DamageEntity&) { events.push_back("before"); return true; });
        h.register_callback(CE::AFTER_APPLY_DAMAGE, owner, [this](DamageEntity&) { events.push_back("after"); return true; });
        h.before_apply_damage.connect([this](const DamageEntityRef&) { events.push_back("before_signal"); }, guard);
        h.receive_damage.connect([this](const DamageEntityRef&) { events.push_back("receive"); }, guard);
        h.health_changed.connect([this](double, double) { events.push_back("health"); }, guard);
        h.health_depleted.connect([this] { events.push_back("depleted"); }, guard);
        // This signal belongs to the class, not to h, so a hit on any other component would be
        // logged here as well.
        HealthComponent::static_signals.receive_damage.connect([this](const DamageEntityRef&) { events.push_back("static"); }, guard);
    }
};
using Events = std::vector<std::string>;
} // namespace

TEST_F(CombatTest, HitOrderOnAKillWithOverkill) {
    auto* target = add<Dummy>(10.0);
    auto* tower = add<Dummy>();
    Journal j;
    j.watch(*target->health, target, watch());
    // The source is what gets the credit: its meter is filled under the report_as key.
    auto hit = DamageEntity::create({.damage = 30.0, .source = tower, .target = target, .report_as = RT::ARROW_TOWER});
    Damage::apply_damage(hit);
    EXPECT_EQ(j.events, (Events{"before", "before_signal", "health", "receive", "static", "after", "depleted"}));
    EXPECT_DOUBLE_EQ(target->health->get_health(), 0.0);
    // Of 30 damage against 10 health, 20 is overkill. The target's total and the plain report
    // count only the 10 that health could absorb, while the overkill report keeps all 30.
    EXPECT_DOUBLE_EQ(hit->overkill_amount, 20.0);
    EXPECT_DOUBLE_EQ(target->health->get_damage_taken_total(), 10.0);
    EXPECT_DOUBLE_EQ(tower->meter->get_report_damage(RT::ARROW_TOWER), 10.0);
    EXPECT_DOUBLE_EQ(tower->meter->get_report_damage_with_overkill(RT::ARROW_TOWER), 30.0);
    EXPECT_EQ(target->health->get_last_damage_entity(), hit);

    // Dead: the before-hooks still run, then nothing.
    j.events.clear();
    // Even the before signal is missing now, so a hook must be ready to be called for a target
    // that is already dead.
    Damage::apply_damage(DamageEntity::create({.damage = 5.0, .target = target}));
    EXPECT_EQ(j.events, (Events{"before"}));
}

TEST_F(CombatTest, InfiniteHealthReckonsOverkillButNeverFalls) {
    auto* target = add<Dummy>(10.0);
    target->health->infinite_health = true;
    Journal j;
    j.watch(*target->health, target, watch());
    auto hit = DamageEntity::create({.damage = 30.0, .target = target});
    Damage::apply_damage(hit);
    // Neither "health" nor "depleted" appears, because the value never changes, yet the remaining
    // steps run as for a normal hit.
    EXPECT_EQ(j.events, (Events{"before", "before_signal", "receive", "static", "after"}));
    EXPECT_DOUBLE_EQ(target->health->get_health(), 10.0);
    // Overkill is still measured against the current health, 30 - 10 = 20, and only 10 counts as
    // taken.
    EXPECT_DOUBLE_EQ(hit->overkill_amount, 20.0);
    EXPECT_DOUBLE_EQ(target->health->get_damage_taken_total(), 10.0);
}

TEST_F(CombatTest, CancelledPreviewAndDisabledHits) {
    auto* target = add<Dummy>(100.0);
    Journal j;
    j.watch(*target->health, target, watch());

    // Preview: hooks and before signal only.
    auto preview = DamageEntity::create({.damage = 10.0, .preview = true, .target = target});
    Damage::apply_damage(preview);
    EXPECT_EQ(j.events, (Events{"before", "before_signal"}));
    EXPECT_DOUBLE_EQ(target->health->get_health(), 100.0);

    // Cancelled by a hook that halves first: the change stays, nothing more happens.
    j.events.clear();
    // The journal's hook was registered earlier and still logs "before". The false returned here
    // then stops the hit ahead of the before signal.
    auto id = target->health->register_callback(CE::BEFORE_APPLY_DAMAGE, target, [](DamageEntity& e) {
        e.damage /= 2;
        return false;
    });
    auto cancelled = DamageEntity::create({.damage = 10.0, .target = target});
    Damage::apply_damage(cancelled);
    EXPECT_EQ(j.events, (Events{"before"}));
    EXPECT_DOUBLE_EQ(cancelled->damage, 5.0);
    EXPECT_DOUBLE_EQ(target->health->get_health(), 100.0);
    // Takes the halving hook out again by its id, so the disabled case runs with the journal's
    // hooks alone.
    target->health->unregister_callback(CE::BEFORE_APPLY_DAMAGE, id);

    // Disabled: no hook runs, the record is untouched.
    j.events.clear();
    bool flag = false;
    // Connected before the switch, as the signal is emitted on the change and the flag is checked
    // right after it.
    target->health->health_disabled_changed.connect([&](bool f) { flag = f; }, watch());
    target->health->set_disabled(true);
    EXPECT_TRUE(flag);
    auto ignored = DamageEntity::create({.damage = 10.0, .target = target});
    Damage::apply_damage(ignored);
    EXPECT_TRUE(j.events.empty());
    EXPECT_DOUBLE_EQ(ignored->damage, 10.0);
}

TEST_F(CombatTest, NonMultipliableHitsMayFallButNotRise) {
    auto* target = add<Dummy>(1000.0);
    double factor = 1.25;
    // One hook serves all cases: it reads factor by reference, and the loop sets that before each
    // hit.
    target->health->register_callback(CE::BEFORE_APPLY_DAMAGE, target, [&](DamageEntity& e) {
        e.damage *= factor;
        return true;
    });
    struct Case {
        double factor;
        bool multipliable;
        double landed;
    };
    // With multipliable false the incoming 50 is a ceiling: 50 * 1.25 = 62.5 is held at 50, while
    // a factor of 0.5 still lowers it to 25. The four hits add up to 137.5, so the target with
    // 1000 health lives through them all.
    for (Case c : {Case{1.25, true, 62.5}, Case{1.25, false, 50.0}, Case{0.0, false, 0.0}, Case{0.5, false, 25.0}}) {
        factor = c.factor;
        auto hit = DamageEntity::create({.damage = 50.0, .target = target, .multipliable = c.multipliable});
        Damage::apply_damage(hit);
        EXPECT_DOUBLE_EQ(hit->damage, c.landed);
    }
}

TEST_F(CombatTest, ZeroedHitStillRunsToTheEnd) {
    auto* target = add<Dummy>(100.0);
    auto* tower = add<Dummy>();
    target->health->regeneration_timeout = 2.0;
    // Returning true matters here: a hit reduced to zero is not a cancelled hit and passes through
    // every later step.
    target->health->register_callback(CE::BEFORE_APPLY_DAMAGE, target, [](DamageEntity& e) {
        e.damage = 0.0;
        return true;
    });
    int statics = 0;
    HealthComponent::static_signals.receive_damage.connect([&](const DamageEntityRef&) { ++statics; }, watch());
    Damage::apply_damage(DamageEntity::create({.damage = 40.0, .source = tower, .target = target, .report_as = RT::ARROW_TOWER}));
    EXPECT_EQ(statics, 1);
    // The meter gets an entry even though no damage was done.
    EXPECT_TRUE(tower->meter->has_report_entry(RT::ARROW_TOWER));
    EXPECT_DOUBLE_EQ(target->health->get_health(), 100.0);
    // The wait for regeneration starts as well, although health is still full. No tick runs, so
    // the two seconds cannot have ended.
    EXPECT_TRUE(target->health->is_regenerating());
}

TEST_F(CombatTest, InvalidHooksAreDroppedWithALogLine) {
    auto* target = add<Dummy>(100.0);
    auto owner = std::make_unique<engine::Node>();
    int ran = 0;
    // Registered first and then orphaned, so the test also shows that a hook with a dead owner
    // does not keep the next one from running.
    target->health->register_callback(CE::BEFORE_APPLY_DAMAGE, owner.get(), [&](DamageEntity&) { return ++ran, true; });
    target->health->register_callback(CE::BEFORE_APPLY_DAMAGE, target, [&](DamageEntity&) { return ++ran, true; });
    owner.reset();
    // The capture has to exist before the hit, since the dead hook is found, logged and removed
    // during apply_damage and not when its owner goes.
    engine::LogCapture log;
    Damage::apply_damage(DamageEntity::create({.damage = 1.0, .target = target}));
    EXPECT_EQ(ran, 1);
    EXPECT_TRUE(log.contains("callback is not valid"));
    EXPECT_EQ(target->health->callback_count(CE::BEFORE_APPLY_DAMAGE), 1);
    // A null record is logged and refused without a crash.
    target->health->apply_damage(nullptr);
    EXPECT_TRUE(log.contains("damage_entity is not valid"));
}

TEST_F(CombatTest, RegenerationRefillsAfterTheLastHit) {
    auto* target = add<Dummy>(100.0);
    target->health->regeneration_timeout = 1.0;
    Damage::apply_damage(DamageEntity::create({.damage = 30.0, .target = target}));
    ticks(30);
    Damage::apply_damage(DamageEntity::create({.damage = 30.0, .target = target}));
    // This is 75 ticks after the first hit but only 45 after the second. Had the first wait of 60
    // ticks kept running, health would already be full instead of 100 - 30 - 30 = 40.
    ticks(45);
    EXPECT_DOUBLE_EQ(target->health->get_health(), 40.0);  // the second hit restarted the wait
    // Makes 61 ticks since the second hit, one past the timeout. Health then returns to the
    // maximum in one step, not gradually.
    ticks(16);
    EXPECT_DOUBLE_EQ(target->health->get_health(), 100.0);
    // A killing hit also ends the regeneration, so a dead target stays at zero even after twice
    // the timeout.
    Damage::apply_damage(DamageEntity::create({.damage = 500.0, .target = target}));
    EXPECT_FALSE(target->health->is_regenerating());
    ticks(120);
    EXPECT_DOUBLE_EQ(target->health->get_health(), 0.0);
}

TEST_F(CombatTest, SettingAndHealingHealth) {
    auto* target = add<Dummy>(100.0);
    std::vector<std::pair<double, double>> changes;
    double seen = -1;
    // Reads the health back from inside the handler, to prove that the new value is stored before
    // the signal goes out.
    target->health->health_changed.connect([&](double now, double old) {
        changes.push_back({now, old});
        seen = target->health->get_health();
    }, watch());
    // Setting health is not capped at the maximum of 100, unlike healing.
    target->health->set_health(150);
    EXPECT_DOUBLE_EQ(target->health->get_health(), 150);
    EXPECT_DOUBLE_EQ(seen, 150);
    // Negative values stop at 0. The true makes the change silent, so only the set to 150 and the
    // heal are among the two recorded changes.
    target->health->set_health(-5, true);
    EXPECT_DOUBLE_EQ(target->health->get_health(), 0);
    target->health->heal(500);
    EXPECT_DOUBLE_EQ(target->health->get_health(), 100);
    EXPECT_EQ(changes.size(), 2u);
    // A maximum of zero must give 0 percent, not the result of dividing 100 by zero.
    target->health->max_health = 0;
    EXPECT_DOUBLE_EQ(target->health->get_health_percentage(), 0.0);
}
