/*
 * Follows a slime through its three generations, from the first slime to two and then four smaller
 * ones, while one shared pool feeds the boss bar. The fixture spawns the first slime on path 0 and
 * keeps the pool, which outlives that slime. Children are looked up through the list of living
 * slimes one tick after a kill. With a pool of 1200 the health values are 300, 225 and 37.5, and
 * the numbers expected in the tests follow from these.
 */
#include <cmath>

#include "bosses/boss_fixture.h"
#include "gameplay/status/status_component.h"

namespace boss_test {
namespace {

using ST = Status::Type;

class SlimeBossTest : public BossTest {
protected:
    SlimeBoss* first = nullptr;
    // Taken from the first slime but still read after that slime has died, since later generations
    // lower the same pool.
    HealthComponent* pool = nullptr;
    void spawn_slime(int health = 1200) {
        first = boss<SlimeBoss>(Enemies::Types::SLIME_BOSS, [&](SlimeBoss& s) {
            s.wave_prop_overrides.set("max_health", health);
            s.path_index = 0;
        });
        pool = first->get_pool();
        ASSERT_TRUE(pool);
    }
};

TEST_F(SlimeBossTest, TheFirstSlimeHoldsAQuarterOfThePoolWhichTheBossBarShows) {
    spawn_slime();
    EXPECT_DOUBLE_EQ(pool->max_health, 1200);
    EXPECT_DOUBLE_EQ(pool->get_health(), 1200);
    // A quarter of the pool: 1200 / 4 = 300.
    EXPECT_DOUBLE_EQ(first->health_component->max_health, 300);
    EXPECT_DOUBLE_EQ(first->left_over_health, 300);
    EXPECT_EQ(first->main_boss_id, first->get_instance_id());
    EXPECT_EQ(boss_level()->boss_pool.get(), pool);
    EXPECT_DOUBLE_EQ(first->movement_velocity, 37.5);
}

TEST_F(SlimeBossTest, GenerationsSplitWithTheirHealthSpeedAndSizeUntilTooSmall) {
    spawn_slime();
    const auto boss_id = first->main_boss_id;
    kill(first);
    ticks(1);
    auto second = alive<SlimeBoss>();
    ASSERT_EQ(second.size(), 2u);
    EXPECT_EQ(boss_level()->registered.size(), 2u);
    for (SlimeBoss* s : second) {
        EXPECT_EQ(s->splits, 2);
        // A quarter of what the pool still holds after the first slime: (1200 - 300) / 4 = 225 for
        // each child.
        EXPECT_DOUBLE_EQ(s->health_component->max_health, 225);
        EXPECT_DOUBLE_EQ(s->health_component->get_health(), 225);
        // Speed grows in steps of the first slime's 37.5: twice that here, three times (112.5) in
        // the next generation.
        EXPECT_DOUBLE_EQ(s->movement_velocity, 75);
        // 0.85 squared.
        EXPECT_NEAR(s->base_scale, 0.7225, 1e-12);
        EXPECT_EQ(s->main_boss_id, boss_id);
        EXPECT_TRUE(s->active);
    }
    EXPECT_DOUBLE_EQ(pool->get_health(), 900);
    EXPECT_TRUE(boss_level()->defeats.empty()) << "a split is no defeat";

    kill(second[0]);
    ticks(1);
    auto third = alive<SlimeBoss>();
    // One untouched slime of the second generation plus the two children of the one just killed.
    ASSERT_EQ(third.size(), 3u);
    int small = 0;
    for (SlimeBoss* s : third)
        if (s->splits == 3) {
            ++small;
            EXPECT_DOUBLE_EQ(s->health_component->max_health, 37.5);
            EXPECT_DOUBLE_EQ(s->movement_velocity, 112.5);
        }
    EXPECT_EQ(small, 2);
}

TEST_F(SlimeBossTest, TheBarFallsToAQuarterWithTheLastSlimeAndThenToZeroWithOneDefeat) {
    spawn_slime();
    kill(first);
    ticks(1);
    // The list is taken once, before the first kill, so children born from these kills are not
    // part of the loop.
    for (SlimeBoss* s : alive<SlimeBoss>()) kill(s);
    ticks(1);
    auto smallest = alive<SlimeBoss>();
    ASSERT_EQ(smallest.size(), 4u);
    for (size_t i = 0; i + 1 < smallest.size(); ++i) kill(smallest[i]);
    // 1200 - 300 - 2 * 225 - 3 * 37.5 = 337.5. The slimes' own healths add up to only 900, so 300
    // of the pool belongs to no slime and goes with the last death.
    EXPECT_NEAR(pool->get_health(), 337.5, 1e-9);
    EXPECT_TRUE(boss_level()->defeats.empty());
    // A hit of 40 on the last 37.5-health slime lowers the pool by 37.5 and kills it unsplit.
    hit(smallest.back(), 40);
    EXPECT_DOUBLE_EQ(pool->get_health(), 0.0);
    ticks(1);
    EXPECT_TRUE(alive<SlimeBoss>().empty());
    ASSERT_EQ(boss_level()->defeats.size(), 1u);
    EXPECT_TRUE(boss_level()->defeat_rewards[0]);
}

TEST_F(SlimeBossTest, AShieldedSlimeHitForNothingStillLowersThePoolByOne) {
    spawn_slime();
    status(ST::ENEMY_SHIELDED, first, 0);
    auto h = hit(first, 50);
    // The hit itself reports no damage and the slime keeps its 300, yet the pool still loses 1.
    EXPECT_DOUBLE_EQ(h->damage, 0.0);
    EXPECT_DOUBLE_EQ(first->health_component->get_health(), 300);
    EXPECT_DOUBLE_EQ(pool->get_health(), 1199);
}

TEST_F(SlimeBossTest, ThePoolsShareIsNotReportedASecondTime) {
    spawn_slime();
    auto* source = level->make_child<effects_test::Source>();
    DamageOptions o;
    o.damage = 100;
    o.target = engine::Handle<engine::Node>(first);
    o.source = engine::Handle<engine::Node>(source);
    o.report_as = DamageComponent::DamageReportType::ARROW_TOWER;
    hits.clear();
    Damage::apply_damage(DamageEntity::create(o));
    EXPECT_EQ(hits.size(), 1u);
    // The meter must show 100 and not 200, although both the slime and the pool lost health.
    EXPECT_DOUBLE_EQ(source->meter->get_total_damage(), 100);
    EXPECT_DOUBLE_EQ(pool->get_health(), 1100);
}

TEST_F(SlimeBossTest, TheSecondChildTakesAForkThatPassesCloseElseTheParentsPath) {
    struct Case {
        std::vector<engine::Vec2> other_path;
        int second_index;
    } cases[] = {
        {{{0, 0}, {4000, 0}}, 1},        // runs together here: the second child takes it
        {{{0, 0}, {0, 4000}}, 0},        // already far apart: the parent's path
    };
    // Each case replaces the paths before it spawns, then removes its slime so that the next case
    // starts with a fresh one.
    for (const Case& c : cases) {
        spawn->rounded_paths = {{{0, 0}, {4000, 0}}, c.other_path};  // what a slime walks
        spawn_slime();
        // Puts the slime at (100, 0). The first alternative runs through that very point; the
        // second leaves along the other axis and comes no nearer than 100 units.
        first->traversed_path_length = 100;
        EXPECT_EQ(first->next_available_path_index(), c.second_index);
        first->destroy();
        ticks(1);
    }
    spawn->rounded_paths = {{{0, 0}, {4000, 0}}};
    spawn_slime();
    // With a single path there is nothing to choose, so the second child stays on the parent's.
    EXPECT_EQ(first->next_available_path_index(), first->path_index);
}

TEST_F(SlimeBossTest, PartialGemsComeOnlyFromHitsOnTheFirstSlime) {
    upgrades->set(UpgradeId::BOSS_DEFEAT_PARTIAL_TOKEN, 1);
    spawn_slime();
    hit(first, 150);  // pool 1050: 0.875, crossing 0.9
    ASSERT_EQ(level->gem_drops.size(), 1u);
    EXPECT_EQ(level->gem_drops[0].first, 5);
    kill(first);  // pool 900: 0.75, crossing 0.8
    ASSERT_EQ(level->gem_drops.size(), 2u);
    EXPECT_EQ(level->gem_drops[1].first, 5);
    ticks(1);
    for (SlimeBoss* s : alive<SlimeBoss>()) kill(s);
    // These two kills take the pool from 900 to 450, or 0.375 of full, but the children's deaths
    // drop no gems.
    EXPECT_EQ(level->gem_drops.size(), 2u);
}

}  // namespace
}  // namespace boss_test
