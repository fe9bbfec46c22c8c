/*
 * Builds map layers from small text grids and checks what Tiles derives from them: build points,
 * core, spawn and turn points, bounds, the portrait turn and the wall polygons. Most tests go
 * through MapRun, whose constructor parses the text, hangs the layer under the tree's root and
 * generates the entities, so the test body only reads results. The one test that sets entity
 * makers does these steps by hand, because the makers must be in place before generate_entities
 * runs. Cells are 128 units wide, so expected positions are multiples of 128, plus 64 for a cell
 * centre.
 */
#include "map_fixture.h"

#include <cmath>
#include <numbers>

#include "engine/core/log.h"
#include "entities/turn_point/turn_point.h"

namespace {

using engine::LogCapture;
using engine::Vec2;
using engine::Vec2i;
using maps_test::MapRun;

// Shoelace formula: the modulo joins the last point to the first, and the absolute value makes the
// result the same for either winding, so outlines and holes both come out positive. An empty ring
// gives 0. The sum is kept in double because the products of coordinates grow large.
float area(const Shapes::Points& ring) {
    double twice = 0;
    for (size_t i = 0; i < ring.size(); ++i) {
        Vec2 a = ring[i], b = ring[(i + 1) % ring.size()];
        twice += double(a.x) * b.y - double(b.x) * a.y;
    }
    return float(std::fabs(twice) / 2);
}

// What rounding one corner with radius 16 takes off a square.
const float CORNER_CUT = 16.0f * 16.0f * (1.0f - std::numbers::pi_v<float> / 4.0f);
// A cell is 16384 square units and one corner cut about 54.9, so the tolerance of 1 in the area
// checks still shows a single corner that was left sharp or rounded twice.
const float CELL_AREA = 128.0f * 128.0f;

// The row holds a plain wall at x = 2 and buildable walls at 3, 4 and 5. Three modes use only the
// buildable ones; the two endless modes also turn the plain wall into a locked point, which comes
// first because it stands leftmost.
TEST(MapLayer, WallsGiveBuildPointsByModeWithTheirEnchants) {
    const std::string map = "[grid]\nR.#BFX.C\n";
    const struct {
        Mode mode;
        size_t count;
        bool locked_plain_wall;
    } cases[] = {
        {Mode::NORMAL, 3, false},  {Mode::HARD, 3, false},      {Mode::TOKEN_LIMIT, 3, false},
        {Mode::ENDLESS, 4, true},  {Mode::UNRESTRICTED_ENDLESS, 4, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(mode_name(c.mode));
        // Must exist before the run, since the warning about the unknown enchant is logged while
        // MapRun's constructor works.
        LogCapture capture;
        MapRun run(map, c.mode);
        const auto& points = run.entities.build_points;
        ASSERT_EQ(points.size(), c.count);
        // Index of the first buildable wall: 0 in the normal modes, 1 when the locked plain wall
        // takes the front place. The checks below are relative to it.
        size_t i = 0;
        if (c.locked_plain_wall) {
            EXPECT_EQ(points[0].coords, (Vec2i{2, 0}));
            EXPECT_FALSE(points[0].unlocked);
            EXPECT_EQ(points[0].build_point_type, Tiles::BuildPointType::UNLOCKABLE);
            i = 1;
        }
        for (size_t k = i; k < points.size(); ++k) {
            EXPECT_TRUE(points[k].unlocked);
            EXPECT_EQ(points[k].build_point_type, Tiles::BuildPointType::NORMAL);
        }
        EXPECT_EQ(points[i].enchant, Enchants::Type::NONE);
        EXPECT_EQ(points[i + 1].enchant, Enchants::Type::FIRE);
        EXPECT_EQ(points[i + 2].enchant, Enchants::Type::NONE) << "an unknown enchant leaves the point plain";
        EXPECT_TRUE(capture.contains("names no enchant kind: 'BOGUS'"));
        // The F cell is at x = 4, so its centre is 4 * 128 + 64 = 576.
        EXPECT_TRUE(points[i + 1].position.is_equal_approx({4 * 128 + 64, 64}));
        ASSERT_TRUE(run.entities.core);
        EXPECT_EQ(run.entities.core->coords, (Vec2i{7, 0}));
    }
}

// The [cells] entry puts an enchant on a plain wall without making it buildable. The point stays
// locked, but its enchant is kept.
TEST(MapLayer, EndlessLocksEnchantedPlainWallsToo) {
    MapRun run("[grid]\nR.#.C\n[cells]\n2,0 enchant=ICE\n", Mode::ENDLESS);
    ASSERT_EQ(run.entities.build_points.size(), 1u);
    EXPECT_FALSE(run.entities.build_points[0].unlocked);
    EXPECT_EQ(run.entities.build_points[0].enchant, Enchants::Type::ICE);
}

TEST(MapLayer, MakersReceiveThePlansAndEntitiesJoinInCellOrder) {
    // Parsed by hand instead of through MapRun, which would generate the entities before the
    // makers below could be set.
    auto layer = engine::TileMapParser::parse(maps_test::with_legend("[grid]\nB>v\nR.v\n.BC\n"), "m.map",
                                              Tiles::layer_schema());
    ASSERT_TRUE(layer);
    engine::SceneTree tree;
    auto node = std::make_unique<Tiles>();
    node->portrait_layout = false;
    node->set_layer(std::move(*layer));
    auto* tiles = static_cast<Tiles*>(tree.get_root()->add_child(std::move(node)));
    std::vector<Vec2i> made;
    tiles->entity_makers.build_point = [&](const Tiles::BuildPointPlan& plan) {
        made.push_back(plan.coords);
        return std::make_unique<engine::Node2D>();
    };
    tiles->entity_makers.core = [&](const Tiles::CorePlan& plan) {
        made.push_back(plan.coords);
        // A maker may return null: the core's plan is still handed over and recorded, but there is
        // no node to add.
        return std::unique_ptr<engine::Node2D>();
    };
    Tiles::Entities entities = tiles->generate_entities();
    // Row by row, left to right: the build points at (0, 0) and (1, 2), then the core at (2, 2).
    EXPECT_EQ(made, (std::vector<Vec2i>{{0, 0}, {1, 2}, {2, 2}}));
    ASSERT_EQ(entities.turn_points.size(), 3u);
    EXPECT_EQ(entities.turn_points[0]->coords, (Vec2i{1, 0}));
    EXPECT_FALSE(entities.turn_points[0]->is_visible());
    // Children: the three wall groups, then entities in row-major cell order.
    const auto& children = tiles->children();
    // Three wall groups, then one spawn point, three turn points and two build point nodes make
    // nine. The core is not counted, as its maker returned null.
    ASSERT_GE(children.size(), 3u + 1 + 3 + 1 + 1);
    EXPECT_EQ(children[0]->get_name(), "Walls");
    EXPECT_EQ(children[1]->get_name(), "WallEdges");
    EXPECT_EQ(children[2]->get_name(), "LightOccluders");
    ASSERT_EQ(entities.spawn_points.size(), 1u);
    EXPECT_EQ(entities.spawn_points[0]->paths.size(), 1u);
}

TEST(MapLayer, BoundsOfTheUsedCells) {
    MapRun run("[grid]\n#.........\n..........\n..........\n..........\n..........\n..........\n.........#\n");
    EXPECT_EQ(run.tiles->get_bounds(), engine::Rect2(0, 0, 1280, 896));
    // The second pair is the distance from the first cell to the last, not a count: ten columns
    // and seven rows give {9, 6}, and the single row of three cells below gives {2, 0}.
    EXPECT_EQ(run.tiles->get_coordinate_bounds(), (engine::CellRect{{0, 0}, {9, 6}}));
    // The visual bounds hold the wall tops: the two corner cells.
    EXPECT_EQ(run.tiles->get_visual_bounds(), engine::Rect2(0, 0, 1280, 896));
    MapRun shifted("origin = -2,3\n[grid]\n#.#\n");
    // The origin moves the cells, so the left edge is -2 * 128 = -256 and the top is 3 * 128 =
    // 384.
    EXPECT_EQ(shifted.tiles->get_bounds(), engine::Rect2(-256, 384, 384, 128));
    EXPECT_EQ(shifted.tiles->get_coordinate_bounds(), (engine::CellRect{{-2, 3}, {2, 0}}));
}

TEST(MapLayer, PortraitFlipPlacesEntitiesTurnedAndKeepsCells) {
    const std::string map = "portrait_flip_direction = 1\ntile_center_offset = 1,0\n[grid]\n....\n....\n....\n..RC\n";
    MapRun portrait(map, Mode::NORMAL, true);
    EXPECT_FLOAT_EQ(portrait.tiles->flip_rotation, std::numbers::pi_v<float> / 2);
    SpawnPoint& sp = portrait.spawn();
    // The quarter turn takes cell (x, y) to (-y, x), so (2, 3) becomes (-3, 2). The half cell is
    // added after the turn: -3 * 128 + 64 = -320 and 2 * 128 + 64 = 320. The spawn point's coords
    // still name the cell as written in the map.
    EXPECT_TRUE(sp.get_position().is_equal_approx({-320, 320}));
    EXPECT_EQ(sp.coords, (Vec2i{2, 3}));
    // The layer moves to -(offset x 128) turned, then a cell left; the walls turn back onto the grid.
    EXPECT_TRUE(portrait.tiles->get_position().is_equal_approx(Vec2(0, -128) + Vec2(-128, 0)));
    // Landscape, or a level without a flip direction: no rotation.
    MapRun landscape(map, Mode::NORMAL, false);
    EXPECT_EQ(landscape.tiles->flip_rotation, 0.0f);
    EXPECT_TRUE(landscape.spawn().get_position().is_equal_approx({2 * 128 + 64, 3 * 128 + 64}));
    EXPECT_TRUE(landscape.tiles->get_position().is_equal_approx({-128, 0}));
    // Portrait is asked for here, but the map names no flip direction, so nothing turns.
    MapRun unflipped("[grid]\nR.C\n", Mode::NORMAL, true);
    EXPECT_EQ(unflipped.tiles->flip_rotation, 0.0f);
}

TEST(MapLayer, PreviewLayersMakePreviewEntitiesThatBuildNothing) {
    MapRun run("preview = true\ntile_center_offset = 3,3\n[grid]\nR.B.C\n");
    EXPECT_TRUE(run.tiles->preview);
    // The map sets a centre offset of 3,3, which would move an ordinary layer; a preview ignores
    // it.
    EXPECT_EQ(run.tiles->get_position(), Vec2(0, 0)) << "a preview's position is left to the preview";
    SpawnPoint& sp = run.spawn();
    EXPECT_TRUE(sp.preview);
    EXPECT_TRUE(sp.paths.empty());
    ASSERT_EQ(run.entities.build_points.size(), 1u);
    EXPECT_TRUE(run.entities.build_points[0].preview);
    EXPECT_TRUE(run.entities.core->preview);
}

TEST(Walls, ASingleCellHasFourRoundedCorners) {
    MapRun run("[grid]\n#\n");
    const auto& walls = run.tiles->walls();
    ASSERT_EQ(walls.tops.size(), 1u);
    EXPECT_TRUE(walls.tops[0].holes.empty());
    EXPECT_NEAR(area(walls.tops[0].outer), CELL_AREA - 4 * CORNER_CUT, 1.0f);
    ASSERT_EQ(walls.collision.size(), 1u);
    // Only the drawn top is rounded. The collision shape keeps its sharp corners and so the full
    // area of the cell.
    EXPECT_NEAR(area(walls.collision[0].outer), CELL_AREA, 0.01f);
    ASSERT_EQ(walls.edges.size(), 1u);
    // The edge shape has the extent of the cell but lies 18 units lower.
    EXPECT_EQ(Shapes::bounding_rect(walls.edges[0].outer), engine::Rect2(0, 18, 128, 128));
    EXPECT_EQ(walls.occluders.size(), 1u);
}

TEST(Walls, AnInnerCornerGetsItsFilletAndTheUnionIsOne) {
    // Five convex corners rounded, one concave corner filled.
    MapRun run("[grid]\n##\n#.\n");
    const auto& walls = run.tiles->walls();
    ASSERT_EQ(walls.tops.size(), 1u);
    // Five cuts are taken off and the fillet gives one back, so the L of three cells loses four
    // cuts in all: 49152 - 220, about 48932.
    EXPECT_NEAR(area(walls.tops[0].outer), 3 * CELL_AREA - 5 * CORNER_CUT + CORNER_CUT, 1.0f);
    // (1, 1) lies on the last row and column of the bounds: its fillet counts like any other.
}

TEST(Walls, WallsAroundFloorKeepTheirHole) {
    MapRun run("[grid]\n#####\n#...#\n#####\n");
    const auto& walls = run.tiles->walls();
    ASSERT_EQ(walls.tops.size(), 1u);
    ASSERT_EQ(walls.tops[0].holes.size(), 1u);
    const Shapes::Points& hole = walls.tops[0].holes[0];
    EXPECT_EQ(Shapes::bounding_rect(hole), engine::Rect2(128, 128, 384, 128));
    // A fillet adds wall, so it makes the hole smaller, while its straight sides stay put and keep
    // the bounding rectangle at exactly three cells.
    EXPECT_NEAR(area(hole), 3 * CELL_AREA - 4 * CORNER_CUT, 1.0f) << "the hole's corners are filleted";
    // The outer ring is measured as if it were solid, hence all 15 cells of the 5 by 3 block; the
    // hole is a separate ring.
    EXPECT_NEAR(area(walls.tops[0].outer), 15 * CELL_AREA - 4 * CORNER_CUT, 1.0f);
    ASSERT_EQ(walls.collision.size(), 1u);
    ASSERT_EQ(walls.collision[0].holes.size(), 1u);
    EXPECT_NEAR(area(walls.collision[0].holes[0]), 3 * CELL_AREA, 0.01f);
    EXPECT_EQ(walls.occluders.size(), 2u) << "the outline and the hole both block light";
    // A wall island inside the hole is a region of its own.
    MapRun island("[grid]\n#######\n#.....#\n#..#..#\n#.....#\n#######\n");
    EXPECT_EQ(island.tiles->walls().tops.size(), 2u);
}

} // namespace
