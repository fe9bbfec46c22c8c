// Building hits, the shared roll arithmetic, and the damage meters.

#include <gtest/gtest.h>

#include "combat_fixture.h"
#include "gameplay/damage/damage.h"
#include "gameplay/damage/damage_entity.h"
#include "gameplay/damage/damage_options.h"

using RT = DamageComponent::DamageReportType;

// Creation raises the damage to at least 1, so 0, 0.4 and -20 all become 1 while 5 stays as it is,
// and previews follow the same rule. The floor acts only while the hit is built: a test below
// writes 0 into a finished hit, and it stays there.
TEST_F(CombatTest, BuiltHitsAreNeverBelowOne) {
    struct Case {
        double asked;
        bool preview;
        double expected;
    };
    for (Case c : {Case{0.0, false, 1.0}, Case{0.4, false, 1.0}, Case{5.0, false, 5.0}, Case{0.0, true, 1.0},
                   Case{-20.0, false, 1.0}}) {
        auto hit = DamageEntity::create({.damage = c.asked, .preview = c.preview});
        EXPECT_DOUBLE_EQ(hit->damage, c.expected) << c.asked;
        EXPECT_EQ(hit->preview, c.preview);
        EXPECT_DOUBLE_EQ(hit->damage_variance, 0.0);
    }
}

// A variance of 0.2 on 100 may roll anything from 80 to 120. One roll would seldom show a wrong
// bound, hence the 200 tries. The record also keeps the variance it was rolled with.
TEST_F(CombatTest, VarianceOnlyWhenAskedAndWithinRange) {
    for (int i = 0; i < 200; ++i) {
        auto hit = DamageEntity::create({.damage = 100.0, .damage_variance = 0.2});
        EXPECT_GE(hit->damage, 80.0);
        EXPECT_LE(hit->damage, 120.0);
        EXPECT_DOUBLE_EQ(hit->damage_variance, 0.2);
    }
}

TEST_F(CombatTest, SameSeedRollsTheSameHits) {
    auto roll = [&] {
        // Hits and crits both draw from the level's generator, so reseeding it here must replay
        // all forty values. An extra draw from any other source of chance would make the two lists
        // differ.
        level->get_rng().seed(77);
        std::vector<double> out;
        for (int i = 0; i < 20; ++i) out.push_back(DamageEntity::create({.damage = 50.0, .damage_variance = 0.3})->damage);
        for (int i = 0; i < 20; ++i) out.push_back(Damage::roll_crit_level(0.5));
        return out;
    };
    EXPECT_EQ(roll(), roll());
}

// The meter is chosen in order: one named in the options wins, then the source's own, and a source
// without a meter leaves it null.
TEST_F(CombatTest, HitCountsOnSourceMeterUnlessItNamesOne) {
    auto* tower = add<Dummy>();
    auto* bare = add<engine::Node2D>();
    auto* other = add<DamageComponent>();
    EXPECT_EQ(DamageEntity::create({.source = tower})->damage_component.get(), tower->meter);
    EXPECT_EQ(DamageEntity::create({.source = bare})->damage_component.get(), nullptr);
    EXPECT_EQ(DamageEntity::create({.source = tower, .damage_component = other})->damage_component.get(), other);
    // Everything set here must reach the record unchanged. The school is left out on purpose,
    // which shows that it falls back to PHYSICAL.
    auto hit = DamageEntity::create({.damage = 3.0,
                                     .direction = engine::Vec2(1, 0),
                                     .damage_type = Damage::DamageType::EXPLOSION,
                                     .damage_sub_type = std::string("BOSS_HIT"),
                                     .multipliable = false,
                                     .report_as = RT::EXPLOSION,
                                     .meta = engine::VariantMap{{"lightning_jump", 2}}});
    EXPECT_EQ(hit->damage_type, Damage::DamageType::EXPLOSION);
    EXPECT_EQ(hit->damage_sub_type, "BOSS_HIT");
    EXPECT_FALSE(hit->multipliable);
    EXPECT_EQ(hit->report_as, RT::EXPLOSION);
    EXPECT_EQ(hit->meta.get("lightning_jump", 0).to_int(), 2);
    EXPECT_EQ(hit->damage_school, Damage::DamageSchool::PHYSICAL);
}

// The damage loses its fraction before the variance is applied. For 10.9 and 0.25 that gives 10 ×
// 0.75 = 7.5, rounded to 8, and 10 × 1.25 = 12.5, rounded to 13; with the fraction kept, the upper
// end would be 13.625 and round to 14.
TEST(DamageRange, RoundsHalvesAwayFromZeroAfterCuttingTheDamage) {
    struct Case {
        double damage, variance;
        int low, high;
    };
    for (Case c : {Case{10, 0.2, 8, 12}, Case{10, 0.25, 8, 13}, Case{10.9, 0.25, 8, 13}, Case{25, 0.2, 20, 30},
                   Case{7, 0.0, 7, 7}}) {
        auto r = Damage::damage_range(c.damage, c.variance);
        EXPECT_EQ(r[0], c.low) << c.damage << " " << c.variance;
        EXPECT_EQ(r[1], c.high) << c.damage << " " << c.variance;
    }
    EXPECT_EQ(Damage::damage_range_string(10, 0.2), "8-12");
}

// A successful roll gives level 1, then the additional levels and one more for the multicrit
// upgrade are added: 1 + 1 + 1 = 3. A failed roll stays at 0 whatever the extras are.
TEST_F(CombatTest, CritLevels) {
    struct Case {
        double chance;
        int additional;
        bool multicrit;
        int expected;
    };
    for (Case c : {Case{1.0, 0, false, 1}, Case{1.0, 1, false, 2}, Case{1.0, 1, true, 3}, Case{1.0, 0, true, 2},
                   Case{0.0, 1, true, 0}}) {
        *upgrades = UpgradeTable();
        if (c.multicrit) upgrades->set(UpgradeId::ARROW_TOWER_MULTICRIT, 1.0);
        // Chances of 0 and 1 leave nothing to luck, so all ten repeats must agree.
        for (int i = 0; i < 10; ++i)
            EXPECT_EQ(Damage::roll_crit_level(c.chance, c.additional), c.expected) << c.chance << " " << c.additional;
    }
}

// A crit multiplies by its level plus one half, so levels 1, 2 and 3 turn 100 into 150, 250 and
// 350. Upgrades add to that factor, 1.5 + 0.3 = 1.8, but a hit of level 0 gets no share of them.
TEST_F(CombatTest, CritDamageMultipliers) {
    struct Case {
        int level;
        double crit_damage_upgrades;
        double expected;
    };
    for (Case c : {Case{0, 0.0, 100}, Case{1, 0.0, 150}, Case{2, 0.0, 250}, Case{3, 0.0, 350}, Case{1, 0.3, 180},
                   Case{0, 0.3, 100}}) {
        *upgrades = UpgradeTable();
        // The bonus is split over two upgrades, 0.2 and 0.1 for a total of 0.3, to show that they
        // are summed. The split is not exact in binary, hence the tolerance below.
        upgrades->set(UpgradeId::ARROW_TOWER_CRIT_DAMAGE, c.crit_damage_upgrades * 2 / 3);
        upgrades->set(UpgradeId::ARROW_TOWER_CRIT_DAMAGE_2, c.crit_damage_upgrades / 3);
        EXPECT_NEAR(Damage::calculate_crit_damage(100, c.level), c.expected, 1e-9) << c.level;
    }
}

TEST(DamageMeter, OverkillCountsOnlyInTheFullTable) {
    DamageComponent meter;
    EXPECT_TRUE(meter.get_sorted_damage_registry().empty());
    EXPECT_EQ(meter.get_total_damage(), 0.0);
    EXPECT_EQ(meter.get_report_damage(RT::BURN), 0.0);

    int reports = 0;
    meter.damage_reported.connect([&](RT, const DamageEntityRef&) { ++reports; });
    auto kill = DamageEntity::create({.damage = 30.0, .report_as = RT::ARROW_TOWER});
    // Of the 30 dealt, 20 went beyond the target's health, so the plain table and the total count
    // 10 and the overkill table counts 30.
    kill->overkill_amount = 20.0;
    meter.apply_damage(kill);
    EXPECT_DOUBLE_EQ(meter.get_report_damage(RT::ARROW_TOWER), 10.0);
    EXPECT_DOUBLE_EQ(meter.get_report_damage_with_overkill(RT::ARROW_TOWER), 30.0);
    EXPECT_DOUBLE_EQ(meter.get_total_damage(), 10.0);

    auto shielded = DamageEntity::create({.report_as = RT::EXPLOSION});
    // The zero has to be written after creation, which would raise it to 1. A hit that did nothing
    // still makes an entry and sends the signal.
    shielded->damage = 0.0;
    meter.apply_damage(shielded);
    EXPECT_TRUE(meter.has_report_entry(RT::EXPLOSION));
    EXPECT_EQ(reports, 2);

    meter.apply_damage(DamageEntity::create({.damage = 99.0}));  // NONE: never counted
    EXPECT_EQ(reports, 2);
    EXPECT_FALSE(meter.has_report_entry(RT::NONE));

    auto burn = DamageEntity::create({.damage = 4.0, .report_as = RT::BURN});
    meter.apply_damage(burn);
    meter.apply_damage(burn);  // the same record twice counts twice
    // Entries come largest first by damage without overkill: 10 for the tower, 4 + 4 = 8 for the
    // burn, then the explosion's 0.
    auto sorted = meter.get_sorted_damage_registry();
    ASSERT_EQ(sorted.size(), 3u);
    EXPECT_EQ(sorted[0].report_as, RT::ARROW_TOWER);
    EXPECT_EQ(sorted[1].report_as, RT::BURN);
    EXPECT_DOUBLE_EQ(sorted[1].damage, 8.0);
    EXPECT_EQ(sorted[2].report_as, RT::EXPLOSION);
}

// A hit without a target, one on a node that has no health and a null hit must all pass without a
// crash. The last hit shows that a proper target still loses its 5.
TEST_F(CombatTest, ApplyDamageIgnoresMissingTargets) {
    auto* bare = add<engine::Node2D>();
    Damage::apply_damage(DamageEntity::create({.damage = 5.0}));
    Damage::apply_damage(DamageEntity::create({.damage = 5.0, .target = bare}));
    Damage::apply_damage(nullptr);
    auto* dummy = add<Dummy>();
    Damage::apply_damage(DamageEntity::create({.damage = 5.0, .target = dummy}));
    EXPECT_DOUBLE_EQ(dummy->health->get_health(), 95.0);
}
