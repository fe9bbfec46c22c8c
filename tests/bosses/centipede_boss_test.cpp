/*
 * Checks that ten linked boss parts act as one enemy: they share a health pool, pass slows and
 * speed-ups along the chain, die together and are thrown back together. The fixture spawns the
 * head and reads the pool and the list of parts back from it. Tests then act on one part, by a
 * hit, a status or a zone, and look for the result on the head or on the whole chain. A slow put
 * on a body part gets one tick to reach the head before it is checked.
 */
#include "bosses/boss_fixture.h"
#include "effects/combat/slow_zone.h"
#include "entities/enemy/centipede_body_connector.h"
#include "gameplay/status/status_component.h"

namespace boss_test {
namespace {

using ST = Status::Type;

class CentipedeBossTest : public BossTest {
protected:
    CentipedeBoss* head = nullptr;
    HealthComponent* pool = nullptr;
    // Ordered front to back, with the head itself at index 0. These pointers do not keep the nodes
    // alive, so a test that waits until dead parts are removed must not read them afterwards.
    std::vector<CentipedeBoss*> parts;
    // Health goes in as a wave override and becomes the size of the shared pool. The function
    // returns void because the fatal ASSERT macros require it.
    void spawn_centipede(int health = 1200) {
        head = boss<CentipedeBoss>(Enemies::Types::CENTIPEDE_BOSS,
                                   [&](CentipedeBoss& c) { c.wave_prop_overrides.set("max_health", health); });
        pool = head->get_pool();
        parts = head->get_parts();
        ASSERT_TRUE(pool);
        ASSERT_EQ(parts.size(), 10u);
    }
    int connectors() const {
        int n = 0;
        for (const auto& child : level->children()) n += dynamic_cast<CentipedeBodyConnector*>(child.get()) != nullptr;
        return n;
    }
};

TEST_F(CentipedeBossTest, AHeadAndNineBodyPartsQueueBehindItOverOnePool) {
    spawn_centipede();
    EXPECT_EQ(connectors(), 9);
    // The head is not in this list, hence nine entries for ten parts.
    EXPECT_EQ(boss_level()->registered.size(), 9u);
    EXPECT_EQ(boss_level()->boss_pool.get(), pool);
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(parts[i]->part_number, i);
        EXPECT_EQ(parts[i]->get_head(), head);
        EXPECT_EQ(parts[i]->get_pool(), pool);
        EXPECT_TRUE(parts[i]->health_component->infinite_health);
        EXPECT_EQ(Enemies::is_main_boss_part(*parts[i]), i == 0);
        // Parts start 65 apart, waiting at negative distances before the start of the path: part 1
        // at -65, part 9 at -585.
        EXPECT_DOUBLE_EQ(parts[i]->traversed_path_length, -65.0 * i);
    }
    EXPECT_FALSE(parts[3]->mandibles_visible);
}

TEST_F(CentipedeBossTest, AHitOnAnyPartLowersThePoolOnceAndEveryBarShowsIt) {
    spawn_centipede();
    auto* source = level->make_child<effects_test::Source>();
    DamageOptions o;
    o.damage = 300;
    o.target = engine::Handle<engine::Node>(parts[7]);
    o.source = engine::Handle<engine::Node>(source);
    o.report_as = DamageComponent::DamageReportType::ARROW_TOWER;
    // Drops anything recorded earlier, so that the count below covers this one hit.
    hits.clear();
    Damage::apply_damage(DamageEntity::create(o));
    EXPECT_DOUBLE_EQ(pool->get_health(), 900);
    // The part that was hit has infinite health and stays at 1200; the loss lands on the pool, and
    // each part's percentage is read from there: 900 / 1200 = 0.75.
    EXPECT_DOUBLE_EQ(parts[7]->health_component->get_health(), 1200);
    for (CentipedeBoss* p : parts) EXPECT_DOUBLE_EQ(p->get_health_percentage(), 0.75);
    EXPECT_EQ(hits.size(), 1u) << "the pool's share is not announced again";
    EXPECT_DOUBLE_EQ(source->meter->get_total_damage(), 300);
    auto stats = parts[7]->get_stats();
    EXPECT_EQ(stats.items[0].value, "900 / 1.2k");
}

TEST_F(CentipedeBossTest, ASlowOnABodyPartMovesToTheHeadAndSlowsTheWholeChain) {
    spawn_centipede();
    ticks(1);
    // Taken before the slow as the reference for the chain; one part is enough because all ten are
    // later compared with it.
    const double speed = parts[5]->velocity;
    auto slow = status(ST::ENEMY_SLOW, parts[3], 0.5);
    ticks(1);
    EXPECT_FALSE(parts[3]->status_component->has_status(ST::ENEMY_SLOW));
    ASSERT_TRUE(head->status_component->has_status(ST::ENEMY_SLOW));
    auto copy = head->status_component->get_statuses_of_type(ST::ENEMY_SLOW)[0];
    EXPECT_TRUE(copy->metadata->find("centipede_shared_status")->to_bool());
    for (CentipedeBoss* p : parts) EXPECT_NEAR(p->velocity, speed * 0.5, 1e-9);

    // Its source ends the slow: the head's copy goes with it.
    Status::remove_status(slow);
    // No tick runs in between: ending the original must take the head's copy away at once.
    EXPECT_FALSE(head->status_component->has_status(ST::ENEMY_SLOW));
    for (CentipedeBoss* p : parts) EXPECT_NEAR(p->velocity, speed, 1e-9);
}

TEST_F(CentipedeBossTest, AZoneSlowOnABodyPartEndsOnTheHeadWhenThePartLeavesTheZone) {
    spawn_centipede();
    auto pool_record = pools()->register_pool(*level->make_child<effects_test::Source>());
    pool_record->enemy_entered(*parts[4]);
    ticks(1);
    ASSERT_TRUE(head->status_component->has_status(ST::ENEMY_SLOW));
    // Leaving the zone must clear the head as well, although it was part 4 and not the head that
    // had entered.
    pool_record->enemy_exited(*parts[4]);
    EXPECT_FALSE(head->status_component->has_status(ST::ENEMY_SLOW));
}

TEST_F(CentipedeBossTest, AFastStatusOnTheHeadReachesEveryPart) {
    spawn_centipede();
    status(ST::ENEMY_FAST, head, 0.5);
    for (CentipedeBoss* p : parts) EXPECT_TRUE(p->status_component->has_status(ST::ENEMY_FAST)) << p->part_number;
    EXPECT_EQ(head->status_component->get_status_count_of_type(ST::ENEMY_FAST), 1) << "copies are not shared back";
    // Burns stay on the part they hit.
    status(ST::ENEMY_BURNING, parts[2], 10);
    EXPECT_FALSE(head->status_component->has_status(ST::ENEMY_BURNING));
}

TEST_F(CentipedeBossTest, AnEmptyPoolKillsEveryPartAtOnceAndOnlyTheHeadBringsRewards) {
    spawn_centipede();
    hit(parts[9], 5000);
    for (CentipedeBoss* p : parts) EXPECT_TRUE(p->is_dead) << p->part_number;
    ASSERT_EQ(boss_level()->defeats.size(), 10u);
    // Defeats arrive head first, and that first entry alone carries rewards, so a centipede pays
    // once and not ten times.
    for (size_t i = 0; i < 10; ++i) EXPECT_EQ(boss_level()->defeat_rewards[i], i == 0);
    seconds(2.5);
    EXPECT_TRUE(alive<CentipedeBoss>().empty());
}

TEST_F(CentipedeBossTest, OnTheLastLevelTheFinalCentipedeDiesInPlaceThreeSecondsLater) {
    boss_level()->level_id = "LEVEL_10";
    spawn_centipede();
    // A handle can be asked whether its node still exists, which the raw pointer cannot tell once
    // the node is gone.
    engine::Handle<CentipedeBoss> handle(head);
    int died = 0;
    head->died.connect([&] { ++died; });
    hit(head, 5000);
    // The delay is bracketed from both sides: no `died` signal at 3.0 seconds, exactly one by 3.2.
    seconds(3.0);
    EXPECT_EQ(died, 0);
    seconds(0.2);
    EXPECT_EQ(died, 1);
    seconds(12.0);
    EXPECT_TRUE(handle) << "the parts stay; the level's completion takes over";
}

TEST_F(CentipedeBossTest, ACentipedeIsNotFinalWhileAnotherEnemyLives) {
    boss_level()->level_id = "LEVEL_10";
    spawn_centipede();
    // A single living enemy elsewhere is enough to make this death an ordinary one, even on the
    // last level.
    grunt({2000, 2000});
    engine::Handle<CentipedeBoss> handle(head);
    hit(head, 5000);
    seconds(3.0);
    EXPECT_FALSE(handle) << "an ordinary boss death follows";
}

TEST_F(CentipedeBossTest, ARewindOfOnePartThrowsBackEveryPartWithAFullHistory) {
    spawn_centipede();
    // Gives the parts time to record a history to be thrown back along; only the head is then
    // rewound.
    seconds(1.5);
    std::vector<double> walked;
    for (CentipedeBoss* p : parts) walked.push_back(p->traversed_path_length);
    head->rewind();
    for (size_t i = 0; i < parts.size(); ++i) EXPECT_LT(parts[i]->traversed_path_length, walked[i]) << i;
}

}  // namespace
}  // namespace boss_test
