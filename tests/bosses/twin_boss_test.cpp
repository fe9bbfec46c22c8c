/*
 * Checks a boss made of two halves that walk and die separately but share one pool. Spawning the
 * top half also creates the bottom one, and the fixture reaches both the partner and the pool
 * through the top. The tests cover where the bottom half starts, how damage to either half lowers
 * the pool, and what the death of one does to the other. Unlike the pool, health and defeat belong
 * to each half on its own.
 */
#include "bosses/boss_fixture.h"
#include "engine/scene/camera.h"
#include "gameplay/status/status_component.h"

namespace boss_test {
namespace {

using ST = Status::Type;

class TwinBossTest : public BossTest {
protected:
    TwinBoss* top = nullptr;
    TwinBoss* bottom = nullptr;
    HealthComponent* pool = nullptr;
    // `other_spawn_point` picks the spawn point of the bottom half; -1 names none, so both halves
    // share one. The health of 500 is per half, which makes a pool of 1000.
    void spawn_twins(int other_spawn_point = -1) {
        top = boss<TwinBoss>(Enemies::Types::TWIN_BOSS, [&](TwinBoss& t) {
            t.wave_prop_overrides.set("max_health", 500);
            t.wave_prop_overrides.set("other_half_spawn_point_index", other_spawn_point);
        });
        bottom = top->other_half.get();
        pool = top->get_pool();
        ASSERT_TRUE(bottom);
        ASSERT_TRUE(pool);
    }
};

TEST_F(TwinBossTest, TheTopHalfMakesTheBottomHalfAndAPoolOfBoth) {
    spawn_twins();
    EXPECT_EQ(bottom->half, TwinBoss::Half::BOTTOM);
    EXPECT_TRUE(bottom->shows_bottom_picture);
    EXPECT_EQ(bottom->other_half.get(), top);
    EXPECT_EQ(bottom->main_boss_id, top->get_instance_id());
    EXPECT_DOUBLE_EQ(bottom->health_component->max_health, 500);
    EXPECT_DOUBLE_EQ(pool->max_health, 1000);
    EXPECT_EQ(boss_level()->boss_pool.get(), pool);
    // Only the bottom half is in this list; the top one is not.
    EXPECT_EQ(boss_level()->registered, std::vector<engine::ObjectId>{bottom->get_instance_id()});
    EXPECT_EQ(bottom->spawn_index, top->spawn_index + 1);
    // Both halves count as main parts, so the bottom half is no mere attachment of the top one.
    EXPECT_TRUE(Enemies::is_main_boss_part(*bottom));
}

TEST_F(TwinBossTest, EachHalfCastsItsShadowTheBottomOneFromFortyUnitsUp) {
    spawn_twins();
    ASSERT_TRUE(top->light_occluder);
    ASSERT_TRUE(bottom->light_occluder);
    EXPECT_EQ(top->light_occluder->get_position(), engine::Vec2(0, 0));
    EXPECT_EQ(bottom->light_occluder->get_position(), engine::Vec2(0, -TwinBoss::BOTTOM_OCCLUDER_OFFSET));
    // Each outline is its own half: the top one domed upwards, the bottom one downwards.
    auto lowest = [](const std::vector<engine::Vec2>& points) {
        float y = -1e9f;
        for (engine::Vec2 p : points) y = std::max(y, p.y);
        return y;
    };
    // The top outline does not reach below its own origin, give or take rounding, while the bottom
    // one reaches almost a full body radius below.
    EXPECT_LE(lowest(top->light_occluder->polygon), 0.01f);
    EXPECT_GT(lowest(bottom->light_occluder->polygon), 0.95f * TwinBoss::BODY_RADIUS);
}

TEST_F(TwinBossTest, WhereTheBottomHalfStarts) {
    auto* second = level->make_child<effects_test::SpawnPoint>();
    second->set_position({0, 500});
    test_support::add_path(*second, {{0, 500}, {4000, 500}});
    boss_level()->spawn_point_nodes.push_back(second);
    struct Case {
        int index;
        // False means the bottom half falls back to the top half's spawn point.
        bool own_spawn_point;
    } cases[] = {{-1, false}, {1, true}, {2, false}, {7, false}};
    // Index 1 is the point added above. -1, 2 and 7 match no entry, and the bottom half then
    // starts 70 along the shared path; on a spawn point of its own it starts at 0.
    for (const Case& c : cases) {
        spawn_twins(c.index);
        if (c.own_spawn_point) {
            EXPECT_TRUE(bottom->spawn_point.refers_to(second)) << c.index;
            EXPECT_DOUBLE_EQ(bottom->traversed_path_length, 0.0);
        } else {
            EXPECT_TRUE(bottom->spawn_point.refers_to(spawn)) << c.index;
            EXPECT_DOUBLE_EQ(bottom->traversed_path_length, 70.0) << c.index;
        }
        // Both halves are removed by hand, since each case spawns a new pair.
        top->destroy();
        bottom->destroy();
        ticks(1);
    }
}

TEST_F(TwinBossTest, EachHitLowersThePoolByWhatTheHalfLostAndKeepsItsRecord) {
    // The bottom half starts far off, out of reach of the top half's death blasts.
    auto* far = level->make_child<effects_test::SpawnPoint>();
    far->set_position({0, 3000});
    test_support::add_path(*far, {{0, 3000}, {4000, 3000}});
    boss_level()->spawn_point_nodes.push_back(far);
    spawn_twins(1);
    hit(top, 300);
    EXPECT_DOUBLE_EQ(pool->get_health(), 700);
    // Only 200 of the 500 are left, so the pool drops by 200, from 700 to 500, and not by the full
    // 300. The other 100 appear as overkill.
    auto killing = hit(top, 300);
    EXPECT_DOUBLE_EQ(top->health_component->get_health(), 0);
    EXPECT_DOUBLE_EQ(pool->get_health(), 500);
    EXPECT_DOUBLE_EQ(killing->damage, 300) << "the record stays as applied";
    EXPECT_DOUBLE_EQ(killing->overkill_amount, 100);
}

TEST_F(TwinBossTest, KillingOneHalfEnragesTheOtherAndEachHalfIsADefeat) {
    spawn_twins();
    bottom->active = true;
    // Read before the kill, as the base for the enraged speed.
    const double calm = bottom->velocity;
    kill(top);
    auto fast = bottom->status_component->get_statuses_of_type(ST::ENEMY_FAST);
    ASSERT_EQ(fast.size(), 1u);
    EXPECT_DOUBLE_EQ(fast[0]->effect_value, 2.5);
    EXPECT_DOUBLE_EQ(fast[0]->duration, 0.0);
    // The effect adds to the normal speed: 1 + 2.5 = 3.5 times.
    EXPECT_NEAR(bottom->velocity, calm * 3.5, 1e-9);
    kill(bottom);
    EXPECT_EQ(boss_level()->defeats.size(), 2u);
    EXPECT_EQ(boss_level()->defeat_rewards, (std::vector<bool>{true, true}));
}

TEST_F(TwinBossTest, PartialGemsFollowThePoolButOnlyHitsOnTheTopHalfPay) {
    upgrades->set(UpgradeId::BOSS_DEFEAT_PARTIAL_TOKEN, 1);
    spawn_twins();
    hit(bottom, 250);  // pool 750: 0.75, but the bottom half never pays
    EXPECT_TRUE(level->gem_drops.empty());
    hit(top, 1);  // pays what the pool crossed before this hit: 0.9 and 0.8
    // Both crossed steps are paid in one drop of 10, not in two drops of 5.
    ASSERT_EQ(level->gem_drops.size(), 1u);
    EXPECT_EQ(level->gem_drops[0].first, 10);
}

}  // namespace
}  // namespace boss_test
