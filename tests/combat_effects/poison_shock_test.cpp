/*
 * Checks how poison and shock build up on an enemy and what they set off. Statuses are given
 * through the fixture's status(), which runs no frame, so a test sees the merged stacks or counts
 * at once and calls ticks() or seconds() when it needs frame-end cleanup or time to pass. Poison
 * is read back as the extra POISON hits that follow an ordinary hit, shock as the discharge at a
 * threshold: its effect, stun and combustion. Upgrades are set before the statuses that depend on
 * them.
 */
#include "combat_effects/effects_fixture.h"
#include "effects/discharge_effect.h"
#include "entities/combat_kinds.h"
#include "gameplay/status/status_component.h"
#include "gameplay/status_effects/slow_status.h"
#include "ui/project_colors.h"

namespace effects_test {
namespace {

using ST = Status::Type;
using DT = Damage::DamageType;

class PoisonTest : public EffectsTest {};
class ShockTest : public EffectsTest {};

// Up to 100 stacks count in full, above that they count for less: 150 stacks are worth 122.87 and
// 1000 just 330.88.
TEST(PoisonMath, StacksDiminishAboveOneHundred) {
    struct Case {
        int stacks;
        double diminished;
        int poison_hit;
    } cases[] = {{0, 0, 0}, {100, 100, 100}, {150, 122.87, 122}, {200, 139.81, 139}, {1000, 330.88, 330}};
    for (const Case& c : cases) {
        EXPECT_NEAR(PoisonStatus::diminished(c.stacks), c.diminished, 0.01) << c.stacks;
        // The cast cuts the fraction off rather than rounding, so 122.87 gives a hit of 122 and
        // 139.81 one of 139.
        EXPECT_EQ(static_cast<int>(PoisonStatus::diminished(c.stacks)), c.poison_hit) << c.stacks;
    }
}

TEST_F(PoisonTest, EntriesAddWholeStacksAndTheVulnerableBonus) {
    upgrades->set(UpgradeId::ARROW_TOWER_POISON_VULNERABLE, 1);
    Enemy* e = grunt();
    auto first = status(ST::ENEMY_POISONED, e, 2.7);
    auto* poison = effect<PoisonStatus>(e, ST::ENEMY_POISONED);
    EXPECT_EQ(poison->stacks, 2);
    status(ST::ENEMY_POISONED, e, 0.5);
    EXPECT_EQ(poison->stacks, 2) << "less than a stack adds nothing";
    status(ST::ENEMY_VULNERABLE, e, 0);
    // The fraction of 2.7 is dropped and the vulnerable bonus adds one stack, so this entry brings
    // 3 and the total goes from 2 to 5.
    status(ST::ENEMY_POISONED, e, 2.7);
    EXPECT_EQ(poison->stacks, 5);
    // Later entries are summed into the first one, whose effect value then carries the whole
    // total.
    EXPECT_DOUBLE_EQ(first->effect_value, 5.0);
}

TEST_F(PoisonTest, LaterEntriesOfOneFrameAllCountAndLeaveAtItsEnd) {
    Enemy* e = grunt();
    auto first = status(ST::ENEMY_POISONED, e, 10);
    status(ST::ENEMY_POISONED, e, 5);
    status(ST::ENEMY_POISONED, e, 5);
    EXPECT_EQ(effect<PoisonStatus>(e, ST::ENEMY_POISONED)->stacks, 20);
    EXPECT_EQ(e->status_component->get_status_count_of_type(ST::ENEMY_POISONED), 3);
    // Until the frame ends all three entries stay listed, though their 10 + 5 + 5 stacks are
    // already in the effect. The tick removes the two later ones and keeps the first, which holds
    // the total.
    ticks(1);
    ASSERT_EQ(e->status_component->get_status_count_of_type(ST::ENEMY_POISONED), 1);
    EXPECT_EQ(e->status_component->get_statuses_of_type(ST::ENEMY_POISONED)[0], first);
}

TEST_F(PoisonTest, DirectAndLightningTailHitsAreFollowedByThePoisonHit) {
    auto* source = level->make_child<Source>();
    Enemy* e = grunt();
    status(ST::ENEMY_POISONED, e, 150, source);
    struct Case {
        DT type;
        bool poisons;
    } cases[] = {{DT::DIRECT, true},     {DT::LIGHTNING_TAIL, true}, {DT::BURNING, false},
                 {DT::EXPLOSION, false}, {DT::LINKED, false},        {DT::CORE, false}};
    for (const Case& c : cases) {
        // Hits pile up across cases, so without this the poison hit of DIRECT would be counted
        // again for LIGHTNING_TAIL.
        hits.clear();
        hit(e, 10, c.type);
        auto poison_hits = hits_of(DT::POISON, e);
        ASSERT_EQ(poison_hits.size(), c.poisons ? 1u : 0u) << int(c.type);
        if (!c.poisons) continue;
        const auto& p = poison_hits[0];
        // The damage comes from the 150 stacks, diminished to 122.87 and cut to 122. The 10 damage
        // of the triggering hit plays no part.
        EXPECT_DOUBLE_EQ(p->damage, 122.0);
        EXPECT_FALSE(p->multipliable);
        EXPECT_EQ(p->report_as, DamageComponent::DamageReportType::POISON);
        // The poison hit is credited to the meter of the source that applied the poison, not to
        // whatever dealt the triggering hit.
        EXPECT_EQ(p->damage_component.get(), source->meter);
        EXPECT_EQ(p->damage_number_props.modulate, ProjectColors::KEYWORD_POISON);
    }
}

TEST_F(PoisonTest, ACriticalTriggerThrowsThePoisonNumberFurtherWithoutCritMarks) {
    Enemy* e = grunt();
    status(ST::ENEMY_POISONED, e, 10);
    // The last argument is the crit level of the trigger. Level 2 raises the impact strength of
    // the poison number from 130 to 150, while the poison hit itself stays at crit level 0.
    hit(e, 10, DT::DIRECT, 2);
    hit(e, 10, DT::DIRECT, 0);
    auto poison_hits = hits_of(DT::POISON, e);
    ASSERT_EQ(poison_hits.size(), 2u);
    EXPECT_FLOAT_EQ(poison_hits[0]->damage_number_props.impact_strength, 150.0f);
    EXPECT_EQ(poison_hits[0]->damage_number_props.crit_level, 0);
    EXPECT_FLOAT_EQ(poison_hits[1]->damage_number_props.impact_strength, 130.0f);
}

TEST_F(PoisonTest, APoisonWithoutItsSourceStillTriggersAndStatsShowDiminishedStacks) {
    auto* source = level->make_child<Source>();
    Enemy* e = grunt();
    status(ST::ENEMY_POISONED, e, 200, source);
    source->queue_free();
    // queue_free() waits for the end of the frame, so the source is really gone only after this
    // tick. The poison on the enemy outlives it and hits without a damage component.
    ticks(1);
    hit(e, 10);
    auto poison_hits = hits_of(DT::POISON, e);
    ASSERT_EQ(poison_hits.size(), 1u);
    EXPECT_FALSE(poison_hits[0]->damage_component);
    auto rows = effect<PoisonStatus>(e, ST::ENEMY_POISONED)->get_stats();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].name, "POISON_STACKS");
    // Stats show the diminished whole number, 139 for 200 stacks, which is also the damage of a
    // hit.
    EXPECT_EQ(rows[0].value, "139");
}

TEST(ShockMath, ThresholdsGrowWithEveryDischarge) {
    const double expected[] = {5, 10, 20, 35, 75, 150, 300, 600};
    for (int n = 0; n < 8; ++n) EXPECT_DOUBLE_EQ(ShockStatus::discharge_threshold(n), expected[n]) << n;
}

// The loop adds exactly enough entries for six discharges, 295 in all. The count starts again from
// zero after each, so the totals are running sums of the thresholds: 5, 5 + 10 = 15, 15 + 20 = 35
// and so on.
TEST_F(ShockTest, DischargesComeAtTheGrowingThresholdsAfterEachReset) {
    Enemy* e = grunt();
    std::vector<int> discharge_at;
    int total = 0;
    for (int i = 0; i < 5 + 10 + 20 + 35 + 75 + 150; ++i) {
        status(ST::ENEMY_SHOCK, e, 0);
        ++total;
        auto* shock = effect<ShockStatus>(e, ST::ENEMY_SHOCK);
        // A count of zero straight after an entry means that this entry caused a discharge, since
        // otherwise it would have raised the count to at least 1.
        if (shock->get_shock_count() == 0) discharge_at.push_back(total);
    }
    EXPECT_EQ(discharge_at, (std::vector<int>{5, 15, 35, 70, 145, 295}));
    // Six discharges have happened, so the next threshold is discharge_threshold(6), which is 300.
    EXPECT_DOUBLE_EQ(effect<ShockStatus>(e, ST::ENEMY_SHOCK)->discharge_shock_count, 300.0);
    ticks(1);
    EXPECT_EQ(e->status_component->get_status_count_of_type(ST::ENEMY_SHOCK), 1) << "extra entries leave";
}

TEST_F(ShockTest, ADischargeShowsItsEffectUnderTheEnemyForTwoSeconds) {
    register_combat_kinds();  // as the game does at start-up: this installs the discharge look
    Enemy* e = grunt();
    auto discharges = [e] {
        int n = 0;
        for (const auto& child : e->sprite_container->children()) n += engine::object_cast<DischargeEffect>(child.get()) != nullptr;
        return n;
    };
    // The first threshold is 5, so four entries must show nothing and the fifth brings the effect.
    for (int i = 0; i < 4; ++i) status(ST::ENEMY_SHOCK, e, 0);
    EXPECT_EQ(discharges(), 0);
    status(ST::ENEMY_SHOCK, e, 0);
    ASSERT_EQ(discharges(), 1);
    auto* effect = engine::object_cast<DischargeEffect>(e->sprite_container->children().back().get());
    ASSERT_TRUE(effect);
    EXPECT_FLOAT_EQ(effect->get_scale().x, static_cast<float>(e->get_status_visual_scale())) << "sized like the kind's statuses";
    seconds(1.9);
    EXPECT_EQ(discharges(), 1);
    // Now 2.1 s have passed in total, just beyond the effect's 2 s; the check before it stood at
    // 1.9 s.
    seconds(0.2);
    EXPECT_EQ(discharges(), 0) << "it frees itself after 2 s";
}

TEST_F(ShockTest, ADischargeStunsForTheUpgradeDurations) {
    // The upgrade's value is the length of the stun in seconds, and it turns up below as the
    // duration of the slow.
    upgrades->set(UpgradeId::LIGHTNING_TOWER_APPLY_SHOCK, 0.75);
    Enemy* e = grunt();
    for (int i = 0; i < 4; ++i) status(ST::ENEMY_SHOCK, e, 0);
    EXPECT_FALSE(e->status_component->has_status(ST::ENEMY_SLOW));
    status(ST::ENEMY_SHOCK, e, 0);
    auto slow = e->status_component->get_status_with_highest_effect_value(ST::ENEMY_SLOW);
    ASSERT_TRUE(slow);
    // A stun is an ENEMY_SLOW status with a value of 0.99, which the slow effect reports as
    // is_stunned.
    EXPECT_DOUBLE_EQ(slow->effect_value, 0.99);
    EXPECT_DOUBLE_EQ(slow->duration, 0.75);
    auto* slow_effect = effect<SlowStatus>(e, ST::ENEMY_SLOW);
    ASSERT_TRUE(slow_effect);
    EXPECT_TRUE(slow_effect->is_stunned);
    seconds(0.8);
    EXPECT_FALSE(e->status_component->has_status(ST::ENEMY_SLOW));
}

TEST_F(ShockTest, ADischargeCombustsOnlyABurningEnemy) {
    upgrades->set(UpgradeId::LIGHTNING_TOWER_DISCHARGE_COMBUST, 1);
    Enemy* cold = grunt();
    for (int i = 0; i < 5; ++i) status(ST::ENEMY_SHOCK, cold, 0);
    EXPECT_TRUE(hits_of(DT::BURNING, cold).empty());

    // Placed well away from the first enemy, this one burns before its fifth shock, which is what
    // lets the discharge combust.
    Enemy* hot = grunt({300, 0});
    status(ST::ENEMY_BURNING, hot, 40);
    for (int i = 0; i < 5; ++i) status(ST::ENEMY_SHOCK, hot, 0);
    auto burns = hits_of(DT::BURNING, hot);
    // No frame has run since the burn was applied, so the one BURNING hit is the combustion: 120
    // damage from a burn value of 40.
    ASSERT_EQ(burns.size(), 1u);
    EXPECT_EQ(burns[0]->damage_sub_type, "Combustion");
    EXPECT_DOUBLE_EQ(burns[0]->damage, 120.0);
}

TEST_F(ShockTest, StatsShowTheCountAndTheNextThreshold) {
    Enemy* e = grunt();
    // The fifth entry discharges and resets the count, the other three count towards the second
    // threshold of 10, hence "3 / 10".
    for (int i = 0; i < 8; ++i) status(ST::ENEMY_SHOCK, e, 0);
    auto rows = effect<ShockStatus>(e, ST::ENEMY_SHOCK)->get_stats();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].name, "SHOCK_COUNT");
    EXPECT_EQ(rows[0].value, "3 / 10");
}

}  // namespace
}  // namespace effects_test
