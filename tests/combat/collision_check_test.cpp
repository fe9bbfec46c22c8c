// Shape queries by named layer on the physics world.

#include <gtest/gtest.h>

#include "combat_fixture.h"
#include "engine/core/log.h"
#include "utilities/collision_check.h"
#include "utilities/collision_layers.h"

using engine::Vec2;

TEST(CollisionLayers, NamesToBits) {
    EXPECT_EQ(CollisionLayers::get_layer_bit_value("Wall"), 1u);
    EXPECT_EQ(CollisionLayers::get_layer_bit_value("Enemy"), 2u);
    // Tower and Pool are the bits 4 and 8, joined into one mask. An empty list gives 0, a mask
    // that matches no layer.
    EXPECT_EQ(CollisionLayers::get_combined_layer_bit_value({"Tower", "Pool"}), 12u);
    EXPECT_EQ(CollisionLayers::get_combined_layer_bit_value({}), 0u);
    engine::LogCapture log;
    // An unknown name also yields 0, so a query with it finds nothing; the logged error is the
    // only hint of a misspelt layer.
    EXPECT_EQ(CollisionLayers::get_layer_bit_value("Lava"), 0u);
    EXPECT_TRUE(log.contains("Layer 'Lava' does not exist", engine::LogLevel::ERROR));
}

TEST_F(CombatTest, QueriesByLayerRaysStopOnlyAtBodies) {
    CollisionCheck& cc = shapes();
    auto pool = cc.add_circle(engine::INVALID_OBJECT_ID, {50, 0}, 20, "Pool", true);
    auto wall = cc.add_rectangle(engine::INVALID_OBJECT_ID, {100, 0}, {5, 50}, "Wall");
    // The circle covers both shapes, but without layers there is nothing to look for.
    EXPECT_TRUE(cc.circle({0, 0}, 500, {}).empty());
    EXPECT_EQ(cc.circle({50, 0}, 5, {"Pool"}).size(), 1u);
    auto hit = cc.ray({0, 0}, {200, 0}, {"Pool", "Wall"});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, wall);
    // Sizes are half extents: the wall at x 100 with 5 to each side starts at 95.
    EXPECT_NEAR(hit->position.x, 95.0f, 1e-3f);
    EXPECT_FALSE(cc.ray({0, 0}, {200, 0}, {"Pool"}));
    EXPECT_TRUE(cc.has_layer(pool, "Pool"));
    cc.set_layer_value(pool, "Enemy", true);
    EXPECT_TRUE(cc.has_layer(pool, "Enemy"));
    // Layer and mask are separate; setting one leaves the other alone.
    EXPECT_FALSE(cc.has_mask(pool, "Enemy"));
    EXPECT_FALSE(cc.has_layer(CollisionCheck::NULL_BODY, "Pool"));
    // Wide rays: the left edge (as seen on screen) first.
    auto left = cc.add_rectangle(engine::INVALID_OBJECT_ID, {300, -10}, {2, 2}, "Wall");
    // Nearer to the start than the left box, 248 against 298, yet it must not win: the edge order
    // decides, not the distance.
    auto right = cc.add_rectangle(engine::INVALID_OBJECT_ID, {250, 10}, {2, 2}, "Wall");
    auto first = cc.wide_ray({200, 0}, {400, 0}, 20, 3, {"Wall"});
    ASSERT_TRUE(first);
    EXPECT_EQ(first->collider, left);
    (void)right;
}

TEST_F(CombatTest, CachedCirclesShareKeysForThreeFrames) {
    CollisionCheck& cc = shapes();
    uint32_t mask = CollisionLayers::get_layer_bit_value("Enemy");
    // Centres are rounded to whole units, so both become (10, 8). The radius keeps 30 and 30.5
    // apart.
    EXPECT_EQ(CollisionCheck::circle_cache_key({10.4f, 7.6f}, 30, mask, {}),
              CollisionCheck::circle_cache_key({9.6f, 8.4f}, 30, mask, {}));
    EXPECT_NE(CollisionCheck::circle_cache_key({10, 8}, 30, mask, {}),
              CollisionCheck::circle_cache_key({10, 8}, 30.5f, mask, {}));
    const auto& empty = cc.cached_circle({10.4f, 7.6f}, 30, {"Enemy"});
    EXPECT_TRUE(empty.empty());
    // Added after the empty answer was cached, so it stays unseen for three ticks and is found on
    // the fourth.
    auto body = cc.add_circle(engine::INVALID_OBJECT_ID, {10, 8}, 5, "Enemy");
    ticks(3);
    EXPECT_TRUE(cc.cached_circle({9.6f, 8.4f}, 30, {"Enemy"}).empty());  // still the cached answer
    ticks(1);
    EXPECT_EQ(cc.cached_circle({9.6f, 8.4f}, 30, {"Enemy"}).size(), 1u);
    cc.remove_body(body);

    // Every centre makes a new key, yet the cache ends at its cap.
    for (int i = 0; i < 65; ++i) cc.cached_circle({float(1000 + i), 0}, 10, {"Enemy"});
    EXPECT_EQ(cc.cached_entry_count(), CollisionCheck::CIRCLE_CACHE_MAX_ENTRIES);
}
