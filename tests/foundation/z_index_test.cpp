/*
 * Checks that ZIndex turns a layer into a draw height by its place in a separate order, not by its
 * enum number, and that an offset is added to that height. It then applies a layer to nodes in a
 * small tree to see how parents and children add up.
 */
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/scene/node2d.h"
#include "utilities/z_index.h"

namespace {

struct LayerCase {
    ZIndex::Layer layer;
    int enum_value;
    int z;
};

// Rows run from back to front, so z is ten times the row's index: GROUND has enum number 17 but
// stands at index 2 and gets 20.
const LayerCase LAYERS[] = {
    {ZIndex::BACKGROUND, 0, 0},      {ZIndex::BACKGROUND_SHADOW, 1, 10}, {ZIndex::GROUND, 17, 20},
    {ZIndex::WALL, 5, 30},           {ZIndex::BUILD_POINT, 4, 40},       {ZIndex::TOWER, 3, 50},
    {ZIndex::GEM, 9, 60},            {ZIndex::CORE, 6, 70},              {ZIndex::ENEMY, 7, 80},
    {ZIndex::ENEMY_STATUS, 8, 90},   {ZIndex::GEM_FRONT, 10, 100},       {ZIndex::BULLET, 11, 110},
    {ZIndex::DAMAGE_NUMBER, 16, 120}, {ZIndex::UI, 12, 130},             {ZIndex::UI_MODAL, 14, 140},
    {ZIndex::UI_TOP, 13, 150},       {ZIndex::CURSOR, 15, 160},          {ZIndex::FOREGROUND, 2, 170},
};

TEST(ZIndex, EveryLayerHasTenTimesItsPlace) {
    ZIndex z;
    EXPECT_EQ(z.layer_orders().size(), 18u);
    for (const auto& c : LAYERS) {
        EXPECT_EQ(int(c.layer), c.enum_value);
        EXPECT_EQ(z.layer(c.layer), c.z) << c.enum_value;
        EXPECT_EQ(ZIndex::z_for(c.layer), c.z) << c.enum_value;
    }
}

TEST(ZIndex, OffsetsNudgeWithinTheBand) {
    EXPECT_EQ(ZIndex::z_for(ZIndex::UI, -3), 127);
    EXPECT_EQ(ZIndex::z_for(ZIndex::ENEMY, 2), 82);
    EXPECT_EQ(ZIndex::z_for(ZIndex::WALL, -1), 29);
}

TEST(ZIndex, SetLayerIgnoresTheParentsZ) {
    engine::Node2D parent;
    parent.set_z_index(1000);
    auto* child = parent.make_child<engine::Node2D>();
    auto* grandchild = child->make_child<engine::Node2D>();
    // 80 - 1 = 79 replaces the inherited height; had it stayed relative, the parent's 1000 would
    // be added.
    ZIndex::set_layer(*child, ZIndex::ENEMY, -1);
    EXPECT_EQ(child->get_z_index(), 79);
    EXPECT_EQ(child->get_absolute_z_index(), 79);
    EXPECT_FALSE(child->is_z_relative());
    // Children of a layered object still stack on it.
    grandchild->set_z_index(2);
    EXPECT_EQ(grandchild->get_absolute_z_index(), 81);
}

TEST(ZIndex, UnknownLayerWarnsAndGivesZero) {
    engine::LogCapture log;
    ZIndex z;
    EXPECT_EQ(z.layer(static_cast<ZIndex::Layer>(99)), 0);
    // The offset still counts for an unknown layer: 0 + 4 = 4.
    EXPECT_EQ(ZIndex::z_for(static_cast<ZIndex::Layer>(-1), 4), 4);
    EXPECT_TRUE(log.contains("unknown draw layer"));
}

} // namespace
