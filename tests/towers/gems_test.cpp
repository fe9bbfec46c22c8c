// Gem drops, pick-ups and the flying-gem pool.

#include <algorithm>

#include "entities/gem/gem.h"
#include "entities/gem/gem_multi_mesh.h"
#include "entities/gem_stash/gem_stash.h"
#include "tower_fixture.h"

namespace {

// These tests drop gems into a level, step it with ticks, and then compare three places: the gems
// lying on the map, the slots of the flying-gem pool, and the value in the stash. Dropped gems
// join the level only when the frame ends, so a tick has to pass between a drop and any look at
// the map. A gem that is launched takes a pool slot and adds its value to the stash when its
// flight ends, or at once at high time scales.
class GemsTest : public TowerTest {
protected:
    std::vector<Gem*> gems_on_map() const {
        std::vector<Gem*> gems;
        // Only direct children of the level are looked at, in child order. Gems queued for
        // deletion can stay in the tree until the frame ends, so they are left out.
        for (const auto& child : level->children())
            if (auto* g = engine::object_cast<Gem>(child.get()); g && !g->is_queued_for_deletion()) gems.push_back(g);
        return gems;
    }
    std::vector<int64_t> values_on_map() const {
        std::vector<int64_t> values;
        for (Gem* g : gems_on_map()) values.push_back(g->value);
        return values;
    }
    GemStash& stash() { return *level->gem_stash; }
    GemMultiMesh& pool() { return *level->gem_pool; }
};

TEST_F(GemsTest, ADropSpreadsItsCountOverAtMostTenGems) {
    struct Case {
        double count;
        std::vector<int64_t> values;
    };
    // The count is cut to a whole number and shared evenly, with the remainder going to the first
    // gems: 25 over ten gives 2 each with 5 left over, so five gems hold 3 and five hold 2. Zero
    // and negative counts drop nothing.
    const std::vector<Case> cases = {
        {0, {}},
        {-4, {}},
        {3, {1, 1, 1}},
        {3.9, {1, 1, 1}},
        {10, std::vector<int64_t>(10, 1)},
        {11, {2, 1, 1, 1, 1, 1, 1, 1, 1, 1}},
        {25, {3, 3, 3, 3, 3, 2, 2, 2, 2, 2}},
    };
    for (const Case& c : cases) {
        for (Gem* g : gems_on_map()) g->queue_free();
        ticks(1);
        Gem::drop_gems(level->world(), c.count, {100, 100});
        EXPECT_TRUE(gems_on_map().empty()) << "pick-ups join at the end of the frame";
        ticks(1);
        EXPECT_EQ(values_on_map(), c.values) << "a drop of " << c.count;
    }
}

TEST_F(GemsTest, PickUpsScatterWithinTheRangeAndAnnounceThemselves) {
    int dropped = 0;
    Gem::static_signals.dropped.connect([&](Gem*) { ++dropped; }, level);
    // With the drop at the origin, a gem's distance from zero is its scatter distance, which the
    // last argument bounds from 25 to 50.
    Gem::drop_gems(level->world(), 5, {0, 0}, false, {25.0f, 50.0f});
    EXPECT_EQ(dropped, 0);
    ticks(1);
    EXPECT_EQ(dropped, 5);
    for (Gem* g : gems_on_map()) {
        const float d = g->get_global_position().length();
        EXPECT_GE(d, 25.0f - 1e-3f);
        EXPECT_LE(d, 50.0f + 1e-3f);
    }
}

TEST_F(GemsTest, AutoCollectSendsEveryDropStraightToTheWallet) {
    upgrades->set(UpgradeId::AUTO_COLLECT_GEMS, 1);
    const int64_t before = stash().value;
    level->drop_gems(7, {300, 300});  // an enemy's drop goes the same way
    ticks(1);
    EXPECT_TRUE(gems_on_map().empty());
    EXPECT_EQ(pool().get_active_count(), 7);
    for (const auto& slot : pool().get_instances()) {
        // Slots stay in the array when their gem has landed, so the inactive ones say nothing
        // about this drop.
        if (!slot.active) continue;
        EXPECT_LT(slot.scale, 0.5) << "auto-collected gems grow from nothing";
    }
    // At 60 ticks a second this is five seconds, enough for every flight to end and pay in.
    ticks(300);
    EXPECT_EQ(pool().get_active_count(), 0);
    EXPECT_EQ(stash().value, before + 7);
}

TEST_F(GemsTest, AGemPickedUpTwiceCountsOnce) {
    Gem::drop_gems(level->world(), 4, {200, 0});
    ticks(1);
    ASSERT_EQ(gems_on_map().size(), 4u);
    Gem* gem = gems_on_map().front();
    gem->pick_up();
    // The second call must not start another flight, or one gem of value 1 would be credited
    // twice.
    gem->pick_up();
    EXPECT_EQ(pool().get_active_count(), 1);
    const auto& slot = pool().get_instances()[0];
    EXPECT_DOUBLE_EQ(slot.scale, 1.0);  // launched at full size
    EXPECT_EQ(slot.value, 1);
    const int64_t before = stash().value;
    ticks(300);
    EXPECT_EQ(stash().value, before + 1);
    EXPECT_EQ(gems_on_map().size(), 3u);
}

TEST_F(GemsTest, TheHundredAndFirstGemCreditsTheOldestAtOnce) {
    const int64_t before = stash().value;
    // The value 7 sets the oldest gem apart, so its credit can be told from that of the gems worth
    // 1.
    pool().spawn_gem({500, 500}, 0.0, 7);
    for (int i = 0; i < GemMultiMesh::MAX_INSTANCES - 1; ++i) pool().spawn_gem({500, 500}, 0.0, 1);
    EXPECT_EQ(pool().get_active_count(), 100);
    EXPECT_EQ(stash().value, before);
    // All 100 slots are taken, so this spawn reuses slot 0. The 7 it held is paid out first, then
    // the slot carries the new gem worth 2.
    pool().spawn_gem({500, 500}, 0.0, 2);
    EXPECT_EQ(stash().value, before + 7);
    EXPECT_EQ(pool().get_active_count(), 100);
    EXPECT_EQ(pool().get_instances()[0].value, 2);
    // After 100 spawns the index is back at 0, and the 101st moves it on to 1.
    EXPECT_EQ(pool().get_instance_index(), 1);
    ticks(400);
    EXPECT_EQ(stash().value, before + 7 + 99 + 2);  // none lost
}

TEST_F(GemsTest, AtHighSpeedLaunchesCreditAtOnce) {
    tree->set_time_scale(5.0);
    const int64_t before = stash().value;
    Gem::drop_gems(level->world(), 25, {100, 0}, true);
    // No tick runs between the drop and this check, so the credit has to come from the call
    // itself.
    EXPECT_EQ(stash().value, before + 25);
    EXPECT_EQ(pool().get_active_count(), 0);
}

TEST_F(GemsTest, AGemSlidingTowardAWallStopsShortOfIt) {
    level->world().collision().add_rectangle(engine::INVALID_OBJECT_ID, {150, 0}, {10, 100}, "Wall");
    // The last argument is the slide. Unhindered, this gem would end at 100 + 100 = 200, beyond
    // the wall, so it settles 15 short of the near face instead. The {10, 100} of the wall act as
    // half sizes: 150 − 10 = 140.
    Gem::drop_gems(level->world(), 1, {100, 0}, false, {0, 0}, {100, 0});
    Gem::drop_gems(level->world(), 1, {100, 300}, false, {0, 0}, {30, 0});
    ticks(1);
    std::vector<Gem*> gems = gems_on_map();
    ASSERT_EQ(gems.size(), 2u);
    // Sorting by y puts the gem facing the wall first, whatever order the two joined the level in.
    std::sort(gems.begin(), gems.end(), [](Gem* a, Gem* b) { return a->get_position().y < b->get_position().y; });
    EXPECT_NEAR(gems[0]->get_settle_position().x, 140.0f - 15.0f, 1e-3f);  // the wall face is at 140
    EXPECT_NEAR(gems[1]->get_settle_position().x, 130.0f, 1e-3f);          // no wall in the way
    ticks(120);
    EXPECT_NEAR(gems[0]->get_position().x, 125.0f, 1.0f);
}

TEST_F(GemsTest, WithoutAWalletGemsCannotBeCreditedAndSayWhy) {
    // A level made with false has no wallet, and the flag on the drop below sends the gems
    // straight to crediting.
    auto* bare = static_cast<test_support::FixtureLevel*>(
        tree->get_root()->add_child(std::make_unique<test_support::FixtureLevel>(false)));
    engine::LogCapture capture;
    Gem::drop_gems(bare->world(), 3, {0, 0}, true);
    EXPECT_TRUE(capture.contains("no gem wallet"));
}

} // namespace
