/*
 * Builds outlines with the Shapes makers and compares them with points worked out by hand, then
 * does the same for moving, turning, joining, splitting and extruding them. The makers centre
 * their outlines on the origin and y grows downwards, so a top side has negative y. Computed
 * coordinates go through expect_near and expect_points, while plain equality is kept for values
 * that must come back untouched or are whole numbers. Where bad input should leave a warning, a
 * LogCapture is set up before the call it watches.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "engine/core/log.h"
#include "support/point_checks.h"
#include "utilities/shapes.h"

namespace {

using engine::Vec2;
using Points = Shapes::Points;
constexpr float PI = std::numbers::pi_v<float>;

using test_support::expect_near;
using test_support::expect_points;

// The maker runs while the table is being built, so a row already holds the finished outline and
// the loop only compares.
struct MakerCase {
    const char* what;
    Points points;
    size_t count;
    Vec2 first;
    Vec2 last;
};

TEST(ShapesMakers, PointCountsAndEnds) {
    // Closed outlines repeat their first point: 32 segments give 33 points, and four 32-point
    // corner arcs give 4 * 32 + 1 = 129. A donut is two closed rings in one list, 2 * (16 + 1) =
    // 34, outer ring first. The partial circle and the top-hole outline stay open, so their ends
    // differ.
    const MakerCase cases[] = {
        {"circle default", Shapes::circle(5), 33, {5, 0}, {5, 0}},
        {"donut", Shapes::donut(4, 8, 16), 34, {8, 0}, {4, 0}},
        {"triangle", Shapes::triangle(32, 40), 3, {-16, 20}, {16, 20}},
        {"rectangle", Shapes::rectangle(4, 2), 5, {-2, -1}, {-2, -1}},
        {"partial circle", Shapes::partial_circle(10), 32, {10, 0}, {-10, 0}},
        {"partial circle quarter", Shapes::partial_circle(2, 0, PI / 2, 3), 3, {2, 0}, {0, 2}},
        {"rounded rectangle", Shapes::rounded_rectangle(120, 120, 16), 129, {-60, -44}, {-60, -44}},
        {"rounded rectangle 4 segs", Shapes::rounded_rectangle(40, 20, 5, 4), 17, {-20, -5}, {-20, -5}},
        {"top hole", Shapes::rounded_rectangle_with_top_hole(120, 120, 16, 96), 130, {32, -60}, {-32, -60}},
        {"per corner none", Shapes::rounded_rectangle_per_corner(10, 6, {}), 5, {-5, -3}, {-5, -3}},
        {"per corner all", Shapes::rounded_rectangle_per_corner(128, 128, {16, 16, 16, 16}), 129, {-64, -48}, {-64, -48}},
    };
    for (const auto& c : cases) {
        // A wrong count ends the test here, because front() and back() below need an outline that
        // is not empty.
        ASSERT_EQ(c.points.size(), c.count) << c.what;
        expect_near(c.points.front(), c.first, c.what);
        expect_near(c.points.back(), c.last, c.what);
    }
}

TEST(ShapesMakers, CircleRunsClockwiseOnScreen) {
    // With y pointing down, going from (10, 0) to (0, 10) is a clockwise quarter turn on screen.
    expect_points(Shapes::circle(10, 4), {{10, 0}, {0, 10}, {-10, 0}, {0, -10}, {10, 0}}, "circle");
    Points donut = Shapes::donut(5, 10, 4);
    // Four segments make the outer ring points 0 to 4. The inner ring starts at 5 with (5, 0), so
    // index 6 is its first step, and the negative y shows the opposite direction.
    expect_near(donut[6], {0, -5}, "inner ring turns the other way");
}

TEST(ShapesMakers, RoundedRectangleCornersAndSides) {
    Points r = Shapes::rounded_rectangle(120, 120, 16);
    // Ends of the top-left arc, then the top-right arc starts the top side.
    expect_near(r[31], {-44, -60});
    expect_near(r[32], {44, -60});
    // Arcs take 32 points each, so index 2 * 32 = 64 opens the bottom-right one, at y = 60 - 16 =
    // 44.
    expect_near(r[64], {60, 44});
    engine::Rect2 box = Shapes::bounding_rect(r);
    expect_near(box.position, {-60, -60});
    expect_near(box.size, {120, 120});
}

TEST(ShapesMakers, TopHoleSpansAndGap) {
    Points r = Shapes::rounded_rectangle_with_top_hole(100, 60, 10, 40);
    ASSERT_EQ(r.size(), 130u);
    engine::Rect2 box = Shapes::bounding_rect(r);
    // The first argument, 100, spans y and the second, 60, spans x, hence half sizes of 50 and 30.
    expect_near(box.position, {-30, -50});
    expect_near(box.end(), {30, 50});
    // The opening's ends lie at half the hole less the radius: 40 / 2 - 10 = 10 on either side,
    // which leaves the gap of 20 measured below.
    expect_near(r.front(), {10, -50});
    expect_near(r.back(), {-10, -50});
    EXPECT_NEAR(r.front().distance_to(r.back()), 20.0f, 1e-3f);
}

TEST(ShapesMakers, PerCornerRadiiRoundOnlyTheirCorners) {
    Points r = Shapes::rounded_rectangle_per_corner(100, 60, {8});
    // One rounded corner gives 32 points, the three square ones a single point each, and the last
    // point closes the outline.
    ASSERT_EQ(r.size(), 32u + 3u + 1u);
    expect_near(r.front(), {-50, -22}); // start of the top-left arc
    expect_near(r[31], {-42, -30});
    expect_near(r[32], {50, -30});
    expect_near(r[33], {50, 30});
    expect_near(r[34], {-50, 30});
    expect_near(r.back(), r.front());
    // A zero-height cell moves its corner circles only along x.
    Points flat = Shapes::rounded_rectangle_per_corner(20, 0, {4, 0, 0, 0}, 2);
    // The arc's centre is at x = -10 + 4 = -6 and y = 0, so a radius of 4 starts it at (-10, 0)
    // and lifts its end to y = -4, outside the cell's own zero height.
    expect_near(flat.front(), {-10, 0});
    expect_near(flat[1], {-6, -4});
}

TEST(ShapesTransforms, TranslateRotateScale) {
    const Points square = {{1, 0}, {0, 1}};
    expect_points(Shapes::translate(square, {2, 3}), {{3, 3}, {2, 4}});
    expect_points(Shapes::rotate(square, PI / 2), {{0, 1}, {-1, 0}});
    // The third argument is the pivot: half a turn about (1, 1) sends (1, 0) to (1, 2).
    expect_points(Shapes::rotate(square, PI, {1, 1}), {{1, 2}, {2, 1}});
    expect_points(Shapes::scale(square, {2, -3}), {{2, 0}, {0, -3}});
    expect_points(square, {{1, 0}, {0, 1}}, "input left unchanged");
}

// The x and y given are the centre of the square, since rectangle() is centred on the origin.
Points square_at(float x, float y, float size) { return Shapes::translate(Shapes::rectangle(size, size), {x, y}); }

TEST(ShapesMerge, OverlappingSquaresUniteAfterTheOthers) {
    const std::vector<Points> input = {square_at(0, 0, 10), square_at(100, 100, 10), square_at(5, 0, 10)};
    auto merged = Shapes::merge_all(input);
    ASSERT_EQ(merged.size(), 2u);
    // The square that met no other moves to the front and is compared exactly, so its points must
    // not be recalculated.
    EXPECT_EQ(merged[0], input[1]);
    engine::Rect2 box = Shapes::bounding_rect(merged[1]);
    expect_near(box.position, {-5, -5});
    expect_near(box.size, {15, 10});
}

TEST(ShapesMerge, EdgeTouchingCellsChainIntoOne) {
    // The first and last cells do not touch; they join only through the cells between them, so a
    // union has to be tried again against the remaining shapes.
    const std::vector<Points> cells = {square_at(0, 0, 128), square_at(128, 0, 128), square_at(256, 0, 128),
                                       square_at(256, 128, 128)};
    auto merged = Shapes::merge_all(cells);
    ASSERT_EQ(merged.size(), 1u);
    engine::Rect2 box = Shapes::bounding_rect(merged[0]);
    expect_near(box.position, {-64, -64});
    expect_near(box.size, {384, 256});
}

TEST(ShapesMerge, UnionWithAHoleIsNotMerged) {
    // Two U shapes that close into a ring.
    const Points top = {{0, 0}, {30, 0}, {30, 10}, {20, 10}, {20, 5}, {10, 5}, {10, 10}, {0, 10}};
    const Points bottom = {{0, 10}, {10, 10}, {10, 20}, {20, 20}, {20, 10}, {30, 10}, {30, 30}, {0, 30}};
    // The two notches join into a hole from (10, 5) to (20, 20), which a single outline cannot
    // describe, so both inputs must come back in their old order.
    const std::vector<Points> input = {top, bottom};
    EXPECT_EQ(Shapes::merge_all(input), input);
}

TEST(ShapesMerge, FewerThanTwoComeBackUnchanged) {
    EXPECT_TRUE(Shapes::merge_all({}).empty());
    const std::vector<Points> one = {square_at(0, 0, 1)};
    EXPECT_EQ(Shapes::merge_all(one), one);
}

TEST(ShapesPolygonOps, BoundingRectAndExtrude) {
    engine::Rect2 box = Shapes::bounding_rect({{3, -1}, {-2, 4}, {0, 0}});
    EXPECT_EQ(box, engine::Rect2(-2, -1, 5, 5));
    engine::LogCapture log;
    EXPECT_EQ(Shapes::bounding_rect({}), engine::Rect2());
    EXPECT_TRUE(log.contains("no points"));

    // Centre line at y = 0: the point on it stays, the one below moves down.
    const Points poly = {{0, -10}, {10, 0}, {0, 10}, {-10, 0}};
    expect_points(Shapes::extrude_polygon(poly, 5), {{0, -10}, {10, 0}, {0, 15}, {-10, 0}});
}

TEST(ShapesPolygonOps, SplitByNormalOrientation) {
    // Square top-left, top-right, bottom-right, bottom-left; each vertex's edge runs back to the one before.
    const Points square = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    // The top and right sides have outward normals (0, -1) and (1, 0), whose dot products with
    // (-1, 0.5) are -0.5 and -1, so they go in the first list. The left and bottom sides give 1
    // and 0.5. Both lists keep the shared corners (0, 0) and (10, 10), which makes each a
    // connected line.
    auto [facing, rest] = Shapes::split_by_normal_orientation(square, {-1, 0.5f});
    expect_points(facing, {{0, 0}, {10, 0}, {10, 10}});
    expect_points(rest, {{10, 10}, {0, 10}, {0, 0}});
}

TEST(ShapesVectors, GrowAndCardinal) {
    // The amount is added to the length: 5 + 5 = 10 doubles (3, 4). A zero vector has no direction
    // to grow in and stays zero.
    expect_near(Shapes::grow_vector({3, 4}, 5), {6, 8});
    expect_near(Shapes::grow_vector({0, -2}, 1), {0, -3});
    EXPECT_EQ(Shapes::grow_vector({0, 0}, 5), Vec2(0, 0));
    EXPECT_TRUE(Shapes::is_cardinal_vector({0.005f, 3}));
    EXPECT_FALSE(Shapes::is_cardinal_vector({1, 1}));
    EXPECT_TRUE(Shapes::is_cardinal_vector({0, 0}));
    EXPECT_FALSE(Shapes::is_cardinal_vector({0.05f, 1}, 0.01f));
}

TEST(ShapesMakers, BadSegmentCountsWarnAndGiveNothing) {
    engine::LogCapture log;
    EXPECT_TRUE(Shapes::partial_circle(5, 0, 1, 1).empty());
    EXPECT_TRUE(Shapes::circle(5, 0).empty());
    EXPECT_TRUE(Shapes::rounded_rectangle(10, 10, 2, 0).empty());
    // A lower bound, so a maker may warn more than once for one bad call.
    EXPECT_GE(log.count(engine::LogLevel::WARNING), 3);
}

} // namespace
