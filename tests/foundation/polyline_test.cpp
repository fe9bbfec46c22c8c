/*
 * Checks the geometry helpers for paths: length, midpoint, walking, shortening, offsetting,
 * smoothing and outlining polylines, plus Bezier curves and arcs. Most cases use one right-angled
 * path whose results can be worked out by hand. Empty, single-point and repeated-point input is
 * covered next to the normal cases, with the log captured where a complaint is expected.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "engine/core/log.h"
#include "utilities/arc.h"
#include "support/point_checks.h"
#include "utilities/shapes.h"

namespace {

using engine::Vec2;
using Points = Shapes::Points;

using test_support::expect_near;
using test_support::expect_points;

// Two legs of 10, so the length is 20 and the corner lies at distance 10.
const Points ELBOW = {{0, 0}, {10, 0}, {10, 10}};

TEST(Polyline, Length) {
    // In the last case the repeated point adds nothing: 5 + 0 + 5 = 10.
    const std::pair<Points, float> cases[] = {
        {{}, 0.0f}, {{{4, 4}}, 0.0f}, {ELBOW, 20.0f}, {{{0, 0}, {3, 4}, {3, 4}, {0, 0}}, 10.0f},
    };
    for (const auto& [points, length] : cases) EXPECT_FLOAT_EQ(Shapes::line_length(points), length);
}

TEST(Polyline, MidpointByIndex) {
    // Goes by index, not by distance: with four points it is the middle of the second and third,
    // (2 + 4) / 2 = 3, however far away the last one is.
    expect_near(Shapes::line_midpoint({{0, 0}, {2, 0}, {4, 0}, {100, 0}}), {3, 0});
    expect_near(Shapes::line_midpoint(ELBOW), {10, 0});
    expect_near(Shapes::line_midpoint({{7, 7}}), {7, 7});
    engine::LogCapture log;
    expect_near(Shapes::line_midpoint({}), {0, 0});
    EXPECT_TRUE(log.contains("no points"));
}

TEST(Polyline, PointOnPath) {
    // Distance 15 uses up the first leg and goes 5 down the second. Past the end, 25 stays on the
    // last point.
    const std::pair<float, Vec2> cases[] = {
        {0, {0, 0}}, {5, {5, 0}}, {10, {10, 0}}, {15, {10, 5}}, {20, {10, 10}}, {25, {10, 10}},
    };
    for (const auto& [t, expected] : cases) expect_near(Shapes::point_on_path(ELBOW, t), expected, std::to_string(t));
    // A repeated point adds no length and no division by zero.
    expect_near(Shapes::point_on_path({{0, 0}, {0, 0}, {0, 4}}, 0), {0, 0});
    expect_near(Shapes::point_on_path({{0, 0}, {0, 0}, {0, 4}}, 2), {0, 2});
}

TEST(Polyline, ShortenLine) {
    struct Case {
        float start, end;
        Points expected;
    };
    // Both cuts are measured along the path. In {3, 12} the end lands at 20 - 12 = 8, before the
    // corner, so the corner is dropped. A cut longer than the path, {0, 32}, leaves just the first
    // point.
    const Case cases[] = {
        {0, 0, ELBOW},
        {0, 4, {{0, 0}, {10, 0}, {10, 6}}},
        {12, 0, {{10, 2}, {10, 10}}},
        {3, 12, {{3, 0}, {8, 0}}},
        {2, 3, {{2, 0}, {10, 0}, {10, 7}}},
        {0, 32, {{0, 0}}},
    };
    for (const auto& c : cases)
        expect_points(Shapes::shorten_line(ELBOW, c.start, c.end), c.expected,
                      std::to_string(c.start) + "/" + std::to_string(c.end));
    // The enemy path case: only the end cut back by a quarter cell.
    Points path = {{0, 0}, {256, 0}, {256, 384}};
    Points cut = Shapes::shorten_line(path, 0, 32);
    expect_points(cut, {{0, 0}, {256, 0}, {256, 352}});
}

TEST(Polyline, OffsetLine) {
    // A positive distance moves a line that runs towards +x to -y; in general a direction (x, y)
    // is shifted along (y, -x).
    expect_points(Shapes::offset_line({{0, 0}, {10, 0}}, 2), {{0, -2}, {10, -2}});
    expect_points(Shapes::offset_line({{0, 0}, {10, 0}}, -2), {{0, 2}, {10, 2}});
    EXPECT_TRUE(Shapes::offset_line({}, 3).empty());
    expect_points(Shapes::offset_line({{1, 1}}, 3), {{1, 1}});

    // The corner moves exactly the distance along the diagonal, not further.
    Points corner = Shapes::offset_line(ELBOW, 2);
    // The corner moves along the mean of the two normals, (0, -1) and (1, 0). Scaled to length 2
    // that is about 1.414 on each axis, which gives (11.414, -1.414).
    const float d = 2.0f / std::sqrt(2.0f);
    expect_points(corner, {{0, -2}, {10 + d, -d}, {12, 10}});
    EXPECT_NEAR(corner[1].distance_to(ELBOW[1]), 2.0f, 1e-5f);

    // A path that doubles back falls back to the outgoing segment's normal.
    Points back = Shapes::offset_line({{0, 0}, {10, 0}, {0, 0}}, 1);
    // The two normals cancel out here and have no mean direction. The outgoing segment runs
    // towards -x, so its normal is (0, 1).
    expect_near(back[1], {10, 1});
    EXPECT_EQ(Shapes::offset_line_from_points(ELBOW, 2), corner);
}

TEST(Polyline, CatmullRom) {
    Points three = Shapes::catmull_rom_spline(ELBOW);
    // Two spans of five points each. A span leaves out its end point, so the path's last point is
    // not in the result.
    ASSERT_EQ(three.size(), 10u);
    expect_near(three[0], ELBOW[0]);
    expect_near(three[5], ELBOW[1]);
    // The point at t = 0.2 of the first span, with (-10, 0) standing in as the neighbour before
    // the start.
    expect_near(three[1], {2.16f, -0.16f});
    // Every span starts on its control point.
    Points five = Shapes::catmull_rom_spline({{0, 0}, {10, 0}, {20, 5}, {30, 0}, {40, 0}}, 4);
    // Four spans of four points, so index 8 opens the third span.
    ASSERT_EQ(five.size(), 16u);
    expect_near(five[8], {20, 5});
    // Straight input stays straight and evenly spaced.
    Points line = Shapes::catmull_rom_spline({{0, 0}, {10, 0}}, 5);
    expect_points(line, {{0, 0}, {2, 0}, {4, 0}, {6, 0}, {8, 0}});
    // Without extrapolation the end spans are dropped; too few points come back as they are.
    EXPECT_EQ(Shapes::catmull_rom_spline({{0, 0}, {1, 0}, {2, 0}, {3, 0}}, 5, false).size(), 5u);
    // A span needs a neighbour on both sides, and three points without extrapolation cannot offer
    // that.
    EXPECT_EQ(Shapes::catmull_rom_spline(ELBOW, 5, false), ELBOW);
    engine::LogCapture log;
    EXPECT_EQ(Shapes::catmull_rom_spline({{1, 1}}), (Points{{1, 1}}));
}

TEST(Polyline, LineOutline) {
    Points outline = Shapes::line_outline({{0, 0}, {10, 0}}, 4, 2);
    // 2 traced + 6 cap points, twice, then the closing point and the small overlap.
    ASSERT_EQ(outline.size(), 18u);
    // The outline keeps 3 from the line: 4 / 2 + 2 / 2.
    expect_near(outline[0], {0, -3});
    expect_near(outline[1], {10, -3});
    // Six cap points divide the half circle into seven steps of pi / 7; the traced points on
    // either side are its ends.
    expect_near(outline[2], {10 + 3 * std::sin(std::numbers::pi_v<float> / 7), -3 * std::cos(std::numbers::pi_v<float> / 7)});
    expect_near(outline[8], {10, 3});
    expect_near(outline[9], {0, 3});
    expect_near(outline[16], {0, -3});
    expect_near(outline[17], {0.5f, -3});
    for (size_t i = 2; i < 8; ++i) EXPECT_NEAR(outline[i].distance_to({10, 0}), 3.0f, 1e-4f);
    for (size_t i = 10; i < 16; ++i) EXPECT_NEAR(outline[i].distance_to({0, 0}), 3.0f, 1e-4f);
}

TEST(Polyline, QuadraticBezier) {
    const Vec2 p0{0, 0}, p1{10, 20}, p2{20, 0};
    expect_near(Shapes::quadratic_bezier(p0, p1, p2, 0), p0);
    expect_near(Shapes::quadratic_bezier(p0, p1, p2, 1), p2);
    // Weights 1/4, 1/2, 1/4: the curve gets halfway to the control point, y = 20 / 2 = 10.
    expect_near(Shapes::quadratic_bezier(p0, p1, p2, 0.5f), {10, 10});
    expect_points(Shapes::quadratic_bezier_points(p0, p1, p2, 3), {{0, 0}, {10, 10}, {20, 0}});
    engine::LogCapture log;
    EXPECT_TRUE(Shapes::quadratic_bezier_points(p0, p1, p2, 1).empty());
    EXPECT_TRUE(log.contains("at least two segments"));
}

TEST(Arc, ParabolaThroughBothEnds) {
    const Vec2 start{0, 100}, end{200, 50};
    expect_near(Arc::get_arc_position(start, end, 40, 0), start);
    expect_near(Arc::get_arc_position(start, end, 40, 1), end);
    expect_near(Arc::get_arc_position(start, end, 40, 0.5f), {100, 75 - 40});
    // Height is taken off y. At a quarter of the way the factor is 4 * 0.25 * 0.75 = 0.75, so 30
    // of the 40 comes off the straight line's 87.5.
    expect_near(Arc::get_arc_position(start, end, 40, 0.25f), {50, 87.5f - 30});
    EXPECT_FLOAT_EQ(Arc::get_height_factor(0.5f), 1.0f);
    EXPECT_FLOAT_EQ(Arc::get_height_factor(0.0f), 0.0f);
    EXPECT_FLOAT_EQ(Arc::get_height_factor(1.0f), 0.0f);
}

} // namespace
