/*
 * Checks a sparse tile layer: the order in which cells are visited, typed reads of cell data, and
 * conversion between cells and world positions.
 */
#include <gtest/gtest.h>

#include "engine/tiles/tile_layer.h"

using namespace engine;

namespace {

TEST(TileLayer, IteratesRowMajorWithNegativeCells) {
    TileLayer layer;
    layer.set_cell({2, 0}, {});
    layer.set_cell({-1, 1}, {});
    layer.set_cell({5, -3}, {});
    layer.set_cell({-4, 0}, {});
    layer.set_cell({0, 1}, {});
    // Sorted by y, then by x, whatever the order of insertion: row -3 comes first, and -4 precedes
    // 2 within row 0.
    const std::vector<Vec2i> expected = {{5, -3}, {-4, 0}, {2, 0}, {-1, 1}, {0, 1}};
    EXPECT_EQ(layer.used_cells(), expected);
    std::vector<Vec2i> walked;
    layer.for_each_cell([&](Vec2i c, const CellData&) { walked.push_back(c); });
    EXPECT_EQ(walked, expected);
    // The size counts both end cells: x from -4 to 5 is 10 wide, y from -3 to 1 is 5 high.
    EXPECT_EQ(layer.used_rect(), (CellRect{{-4, -3}, {10, 5}}));
    EXPECT_EQ(TileLayer{}.used_rect(), CellRect{});
}

TEST(TileLayer, CellDataReadsAreTypedWithFallbacks) {
    TileLayer layer;
    layer.set_cell({3, 4}, CellData{{"type", std::string("TURN_POINT")}, {"direction", Vec2i{0, -1}},
                                    {"buildable", true}, {"count", 2}});
    EXPECT_EQ(layer.get_string({3, 4}, "type"), "TURN_POINT");
    EXPECT_EQ(layer.get_vec2i({3, 4}, "direction"), (Vec2i{0, -1}));
    EXPECT_TRUE(layer.get_bool({3, 4}, "buildable"));
    EXPECT_EQ(layer.get_int({3, 4}, "count"), 2);
    // Wrong kind, missing key, missing tile: all fall back.
    EXPECT_EQ(layer.get_int({3, 4}, "type", -1), -1);
    EXPECT_EQ(layer.get_string({3, 4}, "enchant", "none"), "none");
    EXPECT_FALSE(layer.get_cell({9, 9}).has_value());
    EXPECT_EQ(layer.get_string({9, 9}, "type"), "");
    layer.erase_cell({3, 4});
    EXPECT_FALSE(layer.has_cell({3, 4}));
}

TEST(TileLayer, CellAndWorldPositions) {
    TileLayer layer;
    EXPECT_EQ(layer.cell_size(), (Vec2{128, 128}));
    EXPECT_EQ(layer.cell_center({0, 0}), (Vec2{64, 64}));
    // The centre is (cell + 0.5) × size: -0.5 × 128 = -64 and 2.5 × 128 = 320.
    EXPECT_EQ(layer.cell_center({-1, 2}), (Vec2{-64, 320}));
    EXPECT_EQ(layer.cell_to_world({3, -1}), (Vec2{384, -128}));
    EXPECT_EQ(layer.world_to_cell({0, 127.9f}), (Vec2i{0, 0}));
    // Positions are rounded down, not towards zero, so -0.5 lies in cell -1. An edge at exactly
    // 128 belongs to the next cell.
    EXPECT_EQ(layer.world_to_cell({-0.5f, 128}), (Vec2i{-1, 1}));
    EXPECT_EQ(layer.world_to_cell(layer.cell_center({-7, 5})), (Vec2i{-7, 5}));
    // Values beyond the int range are clamped, since converting such a float directly is undefined
    // in C++.
    EXPECT_EQ(layer.world_to_cell({1e30f, -1e30f}), (Vec2i{INT32_MAX, INT32_MIN}));
    layer.set_cell_size({32, 32});
    EXPECT_EQ(layer.cell_center({1, 1}), (Vec2{48, 48}));
}

} // namespace
