/*
 * Checks how an enemy's wave properties turn into health and how the property list itself behaves.
 * The health cases build a list through set, pass it a base, a wave multiplier and an optional
 * boss factor, and compare compute_max_health with results worked out by hand. The other tests
 * cover defaults, replacement in place, refusal of bad names or kinds, and export to a VariantMap.
 */
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "levels/enemy_wave_props.h"

namespace {

// The expectation around set makes a mistyped name or wrong kind fail with that name, instead of
// testing a shorter list than the case spells out.
EnemyWaveProps props(std::initializer_list<std::pair<const char*, PropValue>> values) {
    EnemyWaveProps p;
    for (const auto& [name, value] : values) EXPECT_TRUE(p.set(name, value)) << name;
    return p;
}

// max_health replaces base times factor and also ignores endless_hp_adjustment, while the boss
// factor still scales it: 1000 × 1.37 = 1370. Without max_health the adjustment comes after the
// multiplier: 50 × 2.0 × 1.33 = 133, cut to 130. The cut applies to a fixed health too, so 1503
// gives 1500.
TEST(EnemyHealth, RuleAndRounding) {
    struct Case {
        EnemyWaveProps props;
        std::int64_t base;
        double wave_multiplier;
        std::optional<double> boss;
        std::int64_t expected;
    };
    const Case cases[] = {
        {{}, 50, 0.8, std::nullopt, 40},                                         // grunt at 0.8
        {{}, 150, 2.5, std::nullopt, 375},                                       // elite runner at 2.5
        {{}, 29, 2.0, std::nullopt, 55},                                         // 58 cut to a multiple of 5
        {{}, 50, 1.19, std::nullopt, 55},                                        // int(59.5) = 59, then 55
        {props({{"max_health", std::int64_t{1500}}}), 1200, 150.0, std::nullopt, 1500},
        {props({{"max_health", std::int64_t{1503}}}), 1200, 150.0, std::nullopt, 1500},
        {props({{"max_health", std::int64_t{1500}}, {"health_multiplier", 9.0}}), 1200, 2.0, std::nullopt, 1500},
        {props({{"health_multiplier", std::int64_t{15}}}), 50, 8.0, std::nullopt, 750},  // replaces the wave factor
        {props({{"health_multiplier", 2.0}, {"endless_hp_adjustment", 1.33}}), 50, 8.0, std::nullopt, 130},
        {props({{"endless_hp_adjustment", 0.5}}), 51, 1.0, std::nullopt, 25},     // int(51 × 0.5) = 25
        {props({{"max_health", std::int64_t{1000}}, {"endless_hp_adjustment", 3.0}}), 1200, 1.0, std::nullopt, 1000},
        {props({{"max_health", std::int64_t{1000}}}), 1200, 1.0, 1.37, 1370},   // endless boss factor still applies
        {{}, 1200, 2.0, 1.5, 3600},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.props.compute_max_health(c.base, c.wave_multiplier, c.boss), c.expected)
            << c.base << " x " << c.wave_multiplier;
}

// The same input through compute_max_health gives 55, so the cut to a multiple of 5 must stay out
// of the raw figure.
TEST(EnemyHealth, RawHealthIsNotCut) {
    EXPECT_EQ(EnemyWaveProps{}.raw_max_health(29, 2.0), 58);
}

TEST(EnemyWaveProps, DefaultsAndOrder) {
    EnemyWaveProps p;
    EXPECT_FALSE(p.hide_boss_health_bar());
    EXPECT_EQ(p.base_movement_velocity_multiplier(), 1.0);
    EXPECT_EQ(p.other_half_spawn_point_index(), -1);
    EXPECT_FALSE(p.max_health() || p.token_drops() || p.health_multiplier());
    p.set("token_drops", std::int64_t{75});
    p.set("max_health", std::int64_t{10000});
    p.set("token_drops", std::int64_t{80});  // replaces in place
    // Three calls leave two entries: the second token_drops overwrites the value and keeps index
    // 0.
    ASSERT_EQ(p.entries().size(), 2u);
    EXPECT_EQ(p.entries()[0].first, "token_drops");
    EXPECT_EQ(p.token_drops(), 80);
}

TEST(EnemyWaveProps, UnknownNamesAndWrongKindsAreRefused) {
    EnemyWaveProps p;
    engine::LogCapture capture;
    EXPECT_FALSE(p.set("max_hp", std::int64_t{5}));
    EXPECT_TRUE(capture.contains("Unknown enemy wave prop 'max_hp'"));
    EXPECT_FALSE(p.set("max_health", 12.5));
    EXPECT_FALSE(p.set("hide_boss_health_bar", std::int64_t{1}));
    EXPECT_FALSE(p.set("health_multiplier", true));
    // One warning per refused set: the unknown name, a real for max_health, an integer for a flag
    // and a flag for a factor.
    EXPECT_EQ(capture.count(engine::LogLevel::WARNING), 4);
    EXPECT_TRUE(p.empty());
}

} // namespace

namespace {

TEST(EnemyWaveProps, VariantMapKeepsTheWrittenOrder) {
    EnemyWaveProps p;
    p.set("max_health", std::int64_t{30000});
    p.set("hide_boss_health_bar", true);
    p.set("base_movement_velocity_multiplier", 1.5);
    engine::VariantMap map = p.to_variant_map();
    ASSERT_EQ(map.size(), 3u);
    EXPECT_EQ(map.begin()->first, "max_health");
    // The integer must keep its kind on export and not turn into a real.
    EXPECT_EQ(map.find("max_health")->type(), engine::Variant::Type::INT);
    EXPECT_EQ(map.find("max_health")->to_int(), 30000);
    EXPECT_TRUE(map.find("hide_boss_health_bar")->to_bool());
    EXPECT_EQ(map.find("base_movement_velocity_multiplier")->to_float(), 1.5);
}

} // namespace
