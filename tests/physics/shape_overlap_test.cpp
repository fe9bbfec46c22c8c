// Exact overlap, point and ray answers for every shape pair, through the world
// so placement and rotation are part of what is checked.

#include <gtest/gtest.h>

#include <numbers>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/physics/physics_world.h"

using namespace engine;

namespace {

constexpr float PI = std::numbers::pi_v<float>;

// U opening downward on screen: the notch is x in (10, 20), y in (10, 30).
Shape u_shape() {
    // The bar fills y 0 to 10 and the arms x 0 to 10 and 20 to 30. The convex hull is the whole 30
    // by 30 square, so (15, 20) lies in the hull but outside the shape and catches an answer that
    // treats the outline as convex.
    std::vector<Vec2> p{{0, 0}, {30, 0}, {30, 30}, {20, 30}, {20, 10}, {10, 10}, {10, 30}, {0, 30}};
    return Shape::polygon(p);
}

// Ring of radius 40 around a hole of radius 20, one outline joined by a bridge along +x.
Shape ring_shape() {
    std::vector<Vec2> p;
    const int n = 32;
    // Both loops run to i == n, so each circle closes on its start and the outline steps from (40,
    // 0) to (20, 0); the closing edge returns the same way, leaving a bridge without width. The
    // inner circle runs the other way round, which keeps the solid band on one side of the
    // outline.
    for (int i = 0; i <= n; ++i) p.push_back(Vec2::from_angle(2 * PI * i / n) * 40.0f);
    for (int i = 0; i <= n; ++i) p.push_back(Vec2::from_angle(-2 * PI * i / n) * 20.0f);
    return Shape::polygon(p);
}

// One pair of shapes with a single expected answer for both ways round. Only the body side has a
// rotation; the query side is placed unturned.
struct OverlapCase {
    std::string name;
    Shape body;
    Vec2 body_pos;
    float body_rot;
    Shape query;
    Vec2 query_pos;
    bool expected;
};

std::vector<OverlapCase> overlap_cases() {
    const Shape c10 = Shape::circle(10);
    const Shape c5 = Shape::circle(5);
    const Shape c3 = Shape::circle(3);
    // Rectangles take half extents: this one spans -10 to 10, so a radius 5 circle at x 14 reaches
    // in to 9 and overlaps, while at x 16 it stops at 11.
    const Shape sq10 = Shape::rectangle({10, 10});
    // The right slope runs from (0, -10) to (10, 10). The point (8, 0) is about 2.7 from it and
    // (10, 0) about 4.5, so a radius 3 circle touches from the first and not from the second.
    const Shape tri = Shape::polygon(std::vector<Vec2>{{0, -10}, {10, 10}, {-10, 10}});
    const Shape seg = Shape::segment({-10, 0}, {10, 0});
    // Touching counts differently by pair: circles 20 apart with radii 10 and 10 are apart, but
    // rectangles meeting at x 10 overlap. Corner cases sit close to the limit: from the corner
    // (10, 10), a circle at (13.5, 13.5) is 4.95 away and one at (14, 14) is 5.66, against a
    // radius of 5.
    return {
        {"circle_circle_apart", c10, {}, 0, c10, {25, 0}, false},
        {"circle_circle_overlap", c10, {}, 0, c10, {19, 0}, true},
        {"circle_circle_tangent_is_apart", c10, {}, 0, c10, {20, 0}, false},
        {"circle_rect_side", sq10, {}, 0, c5, {14, 0}, true},
        {"circle_rect_side_apart", sq10, {}, 0, c5, {16, 0}, false},
        {"circle_rect_near_corner", sq10, {}, 0, c5, {13.5f, 13.5f}, true},
        {"circle_rect_past_corner", sq10, {}, 0, c5, {14, 14}, false},
        {"circle_inside_rect", sq10, {}, 0, Shape::circle(1), {2, 3}, true},
        {"circle_turned_rect_tip", sq10, {}, PI / 4, Shape::circle(2), {15, 0}, true},
        {"circle_turned_rect_cut_corner", sq10, {}, PI / 4, Shape::circle(2), {11, 11}, false},
        {"circle_offset_body", Shape::circle(5, {20, 0}), {0, 0}, PI / 2, c3, {0, 22}, true},
        {"rect_rect_touching_edge", sq10, {}, 0, Shape::rectangle({5, 5}), {15, 0}, true},
        {"rect_rect_apart", sq10, {}, 0, Shape::rectangle({5, 5}), {15.01f, 0}, false},
        {"rect_inside_rect", sq10, {}, 0, Shape::rectangle({1, 1}), {2, 2}, true},
        {"rect_around_rect", Shape::rectangle({1, 1}), {2, 2}, 0, sq10, {}, true},
        {"triangle_circle_near_slope", tri, {}, 0, c3, {8, 0}, true},
        {"triangle_circle_off_slope", tri, {}, 0, c3, {10, 0}, false},
        {"concave_circle_in_notch", u_shape(), {}, 0, c3, {15, 20}, false},
        {"concave_rect_in_notch", u_shape(), {}, 0, Shape::rectangle({1, 1}), {15, 20}, false},
        {"concave_circle_in_bar", u_shape(), {}, 0, c3, {15, 5}, true},
        {"concave_rect_across_notch", u_shape(), {}, 0, Shape::rectangle({8, 2}), {15, 20}, true},
        {"concave_rect_inside_arm", u_shape(), {}, 0, Shape::rectangle({2, 2}), {5, 20}, true},
        {"concave_inside_big_rect", u_shape(), {}, 0, Shape::rectangle({100, 100}), {15, 15}, true},
        {"concave_turned_notch", u_shape(), {}, PI, c3, {-15, -20}, false},
        {"concave_turned_arm", u_shape(), {}, PI, c3, {-5, -20}, true},
        {"ring_hole_is_empty", ring_shape(), {}, 0, Shape::circle(15), {}, false},
        {"ring_hole_on_bridge_axis", ring_shape(), {}, 0, Shape::rectangle({2, 2}), {10, 0}, false},
        {"ring_band", ring_shape(), {}, 0, c3, {0, 30}, true},
        {"segment_circle_near", seg, {}, 0, c5, {0, 4}, true},
        {"segment_circle_apart", seg, {}, 0, c5, {0, 6}, false},
        {"segment_inside_rect", seg, {}, 0, Shape::rectangle({20, 20}), {}, true},
        {"segment_crosses_rect", seg, {}, 0, Shape::rectangle({2, 20}), {10, 0}, true},
        {"segment_segment_cross", seg, {}, 0, Shape::segment({0, -5}, {0, 5}), {}, true},
        {"segment_segment_parallel", seg, {}, 0, Shape::segment({-10, 1}, {10, 1}), {}, false},
        {"segment_segment_collinear_apart", seg, {}, 0, Shape::segment({11, 0}, {20, 0}), {}, false},
        {"segment_segment_collinear_overlap", seg, {}, 0, Shape::segment({5, 0}, {20, 0}), {}, true},
        {"segment_turned_misses", seg, {}, PI / 2, Shape::circle(2), {9, 0}, false},
        {"segment_concave_notch", u_shape(), {}, 0, Shape::segment({12, 12}, {18, 28}), {}, false},
        {"segment_concave_crosses_arm", u_shape(), {}, 0, Shape::segment({5, 20}, {15, 20}), {}, true},
    };
}

} // namespace

TEST(ShapeOverlap, TableOfPairsBothWays) {
    for (const OverlapCase& c : overlap_cases()) {
        SCOPED_TRACE(c.name);
        PhysicsWorld world;
        BodyDef def;
        def.position = c.body_pos;
        def.rotation = c.body_rot;
        def.shapes = {c.body};
        BodyId id = world.create_body(def);
        // The world holds one body, so comparing the size with 1 also fails if a concave body is
        // reported once per piece.
        EXPECT_EQ(world.overlap_shape(c.query, c.query_pos, 0.0f).size(), c.expected ? 1u : 0u);

        // The same pair the other way round: the query shape as a body.
        PhysicsWorld swapped;
        // The rotation travels with its shape: body_rot goes to the query below, and this body
        // keeps the default rotation. circle_offset_body then checks that a query's own offset is
        // turned too, from (20, 0) to (0, 20).
        BodyDef other;
        other.position = c.query_pos;
        other.shapes = {c.query};
        swapped.create_body(other);
        EXPECT_EQ(swapped.overlap_shape(c.body, c.body_pos, c.body_rot).size(), c.expected ? 1u : 0u);
        EXPECT_TRUE(world.is_valid(id));
    }
}

// Boundaries differ by shape here: a point on a polygon's edge is a hit, a point on a circle's rim
// is not.
TEST(ShapeOverlap, PointQueries) {
    PhysicsWorld world;
    BodyDef def;
    def.shapes = {u_shape()};
    world.create_body(def);
    // The same def is reused, so shapes must be assigned afresh below or the second body would be
    // another U. At x 100 it is clear of the first body, and each point can hit one body at most.
    def.position = {100, 0};
    def.shapes = {Shape::circle(10)};
    world.create_body(def);

    EXPECT_EQ(world.overlap_point({15, 20}).size(), 0u);  // in the notch
    EXPECT_EQ(world.overlap_point({5, 20}).size(), 1u);   // in an arm
    EXPECT_EQ(world.overlap_point({20, 20}).size(), 1u);  // on the notch wall
    EXPECT_EQ(world.overlap_point({105, 0}).size(), 1u);
    EXPECT_EQ(world.overlap_point({110, 0}).size(), 0u);  // on the rim: closer than the radius only
}

TEST(ShapeOverlap, RayContacts) {
    struct RayCase {
        std::string name;
        Shape shape;
        float rotation;
        Vec2 from, to;
        bool hit;
        // Read only when hit is true; the miss rows leave both empty.
        Vec2 point, normal;
    };
    // A ray that starts inside a circle hits at its own start, at distance 0, with the normal
    // against its direction. A segment has no fixed front: its normal faces the side the ray came
    // from. For the turned square the struck face is y - x = 14.1421, so at y 1 the hit is at x
    // -13.1421.
    const std::vector<RayCase> cases = {
        {"circle_front", Shape::circle(10), 0, {-50, 0}, {50, 0}, true, {-10, 0}, {-1, 0}},
        {"circle_miss", Shape::circle(10), 0, {-50, 11}, {50, 11}, false, {}, {}},
        {"circle_short", Shape::circle(10), 0, {-50, 0}, {-20, 0}, false, {}, {}},
        {"circle_from_inside", Shape::circle(10), 0, {0, 0}, {50, 0}, true, {0, 0}, {-1, 0}},
        {"rect_top", Shape::rectangle({10, 5}), 0, {0, -50}, {0, 50}, true, {0, -5}, {0, -1}},
        {"turned_rect_lower_left_side", Shape::rectangle({10, 10}), PI / 4, {-50, 1}, {0, 1}, true, {-13.1421f, 1},
         {-0.70711f, 0.70711f}},
        {"concave_into_notch", u_shape(), 0, {15, 50}, {15, -20}, true, {15, 10}, {0, 1}},
        {"concave_past_arm", u_shape(), 0, {-5, 50}, {-5, -20}, false, {}, {}},
        {"segment_cross", Shape::segment({0, -10}, {0, 10}), 0, {-20, 0}, {20, 0}, true, {0, 0}, {-1, 0}},
        {"segment_back_side", Shape::segment({0, -10}, {0, 10}), 0, {20, 0}, {-20, 0}, true, {0, 0}, {1, 0}},
        {"segment_along", Shape::segment({5, 0}, {10, 0}), 0, {-20, 0}, {20, 0}, true, {5, 0}, {-1, 0}},
    };
    for (const RayCase& c : cases) {
        SCOPED_TRACE(c.name);
        PhysicsWorld world;
        BodyDef def;
        def.rotation = c.rotation;
        def.shapes = {c.shape};
        world.create_body(def);
        auto hit = world.ray_cast(c.from, c.to);
        // ASSERT rather than EXPECT, because the checks below read through hit and an unexpected
        // miss must stop before them.
        ASSERT_EQ(hit.has_value(), c.hit);
        if (!hit) continue;
        EXPECT_TRUE(hit->point.is_equal_approx(c.point, 1e-3f)) << hit->point.x << "," << hit->point.y;
        EXPECT_TRUE(hit->normal.is_equal_approx(c.normal, 1e-3f)) << hit->normal.x << "," << hit->normal.y;
        EXPECT_NEAR(hit->distance, c.from.distance_to(c.point), 1e-3f);
    }
}

TEST(ShapeOverlap, BadShapesAreEmptyAndWarn) {
    LogCapture capture;
    EXPECT_TRUE(Shape::circle(-1).is_empty());
    EXPECT_TRUE(Shape::rectangle({-1, 2}).is_empty());
    // Without the repeated closing point only two points remain, which enclose no area.
    EXPECT_TRUE(Shape::polygon(std::vector<Vec2>{{0, 0}, {1, 0}, {0, 0}}).is_empty());
    EXPECT_TRUE(Shape::segment({0, 0}, {NAN, 1}).is_empty());
    EXPECT_EQ(capture.count(LogLevel::WARNING), 4);

    // A closed outline (first point repeated) and repeated points are cleaned up.
    Shape closed = Shape::polygon(std::vector<Vec2>{{0, 0}, {10, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}});
    // Six points go in; the second (10, 0) and the closing (0, 0) are dropped.
    EXPECT_EQ(closed.points().size(), 4u);
    EXPECT_TRUE(closed.is_convex());
    EXPECT_FALSE(u_shape().is_convex());
    // A star turns the same way at every point but is not convex.
    std::vector<Vec2> star;
    // Steps of 144 degrees visit every second corner of a pentagon, so the outline turns through
    // 720 degrees in all. A check that compares only the sign of the turns would call it convex.
    for (int i = 0; i < 5; ++i) star.push_back(Vec2::from_angle(i * 4 * PI / 5) * 10.0f);
    EXPECT_FALSE(Shape::polygon(star).is_convex());

    // An empty shape in a body is never hit.
    PhysicsWorld world;
    BodyDef def;
    def.shapes = {Shape()};
    world.create_body(def);
    EXPECT_TRUE(world.overlap_circle({}, 100).empty());
}
