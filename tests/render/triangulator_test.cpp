/*
 * Checks triangulation and line stroking by area: the triangles' areas are added up and compared
 * with the area of the shape worked out by hand or from its outline. A gap makes the sum too small
 * and an overlap makes it too large, so no particular choice of triangles is expected. Input
 * without a sensible area is only checked for its return value and for whole triangles.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>
#include "engine/render/stroker.h"
#include "engine/render/triangulator.h"

using namespace engine;

namespace {

struct Case {
    const char* name;
    std::vector<Vec2> outer;
    std::vector<std::vector<Vec2>> holes;
    // Zero means that the expected area is worked out from the outlines in the test.
    float area;
};

// Indices count through the outer points first and then each hole in turn, so the points must be
// joined in that same order.
std::vector<Vec2> all_points(const Case& c) {
    std::vector<Vec2> pts = c.outer;
    for (const auto& h : c.holes) pts.insert(pts.end(), h.begin(), h.end());
    return pts;
}

std::vector<Vec2> square(float x, float y, float s, bool reversed = false) {
    std::vector<Vec2> p = {{x, y}, {x + s, y}, {x + s, y + s}, {x, y + s}};
    if (reversed) std::reverse(p.begin(), p.end());
    return p;
}

std::vector<Vec2> star(int tips, float r_out, float r_in) {
    std::vector<Vec2> p;
    // Points sit at equal angles, even ones on the outer radius and odd ones on the inner, so 5
    // tips take 10 points.
    for (int i = 0; i < tips * 2; ++i)
        p.push_back(Vec2::from_angle(float(i) * 3.14159265f / float(tips)) * (i % 2 ? r_in : r_out));
    return p;
}

} // namespace

TEST(Triangulator, PreservesAreaOfConcavePolygonsAndPolygonsWithHoles) {
    // The fixed areas are a full square less what is cut out: the L is 100 - 6 * 6 = 64, the U is
    // 100 - 4 * 7 = 72.
    const std::vector<Case> cases = {
        {"triangle", {{0, 0}, {4, 0}, {0, 3}}, {}, 6},
        {"convex square", square(0, 0, 10), {}, 100},
        {"square, other winding", square(0, 0, 10, true), {}, 100},
        {"L shape", {{0, 0}, {10, 0}, {10, 4}, {4, 4}, {4, 10}, {0, 10}}, {}, 64},
        {"U shape", {{0, 0}, {3, 0}, {3, 7}, {7, 7}, {7, 0}, {10, 0}, {10, 10}, {0, 10}}, {}, 72},
        {"collinear points", {{0, 0}, {5, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 5}}, {}, 100},
        {"star", star(5, 10, 4), {}, 0},
        {"square with a hole", square(0, 0, 10), {square(3, 3, 4)}, 84},
        {"hole wound the same way", square(0, 0, 10), {square(3, 3, 4, true)}, 84},
        {"two holes", square(0, 0, 20), {square(2, 2, 5), square(12, 10, 6)}, 400 - 25 - 36},
        {"hole in a concave shape", {{0, 0}, {20, 0}, {20, 20}, {10, 8}, {0, 20}}, {square(8, 2, 4)}, 0},
    };
    for (const Case& c : cases) {
        std::vector<std::uint32_t> idx;
        ASSERT_TRUE(Triangulator::triangulate_with_holes(c.outer, c.holes, idx)) << c.name;
        ASSERT_EQ(idx.size() % 3, 0u) << c.name;
        std::vector<Vec2> pts = all_points(c);
        float sum = 0.0f;
        for (size_t i = 0; i < idx.size(); i += 3) {
            ASSERT_LT(idx[i + 2], pts.size()) << c.name;
            const Vec2 tri[3] = {pts[idx[i]], pts[idx[i + 1]], pts[idx[i + 2]]};
            float a = Triangulator::signed_area(tri);
            // Triangles must face one way whichever way the outline or its holes were wound. The
            // small negative allowance lets through flat ones, whose area may round to just below
            // zero.
            EXPECT_GE(a, -1e-4f) << c.name << ": a triangle faces the wrong way";
            sum += std::fabs(a);
        }
        float want = c.area;
        if (want == 0.0f) {
            // Absolute values make the winding irrelevant. The concave shape with a hole comes to
            // 280 - 16 = 264.
            want = std::fabs(Triangulator::signed_area(c.outer));
            for (const auto& h : c.holes) want -= std::fabs(Triangulator::signed_area(h));
        }
        // The tolerance grows with the shape, plus a fixed part: about 0.011 for an area of 100.
        EXPECT_NEAR(sum, want, want * 1e-4f + 1e-3f) << c.name;
    }
}

TEST(Triangulator, DegenerateInputNeverHangs) {
    std::vector<std::uint32_t> idx;
    const std::vector<Vec2> two = {{0, 0}, {1, 1}};
    EXPECT_FALSE(Triangulator::triangulate(two, idx));
    const std::vector<Vec2> line = {{0, 0}, {1, 0}, {2, 0}, {3, 0}};
    // Points on one line enclose nothing, yet this counts as success, unlike having fewer than
    // three points.
    EXPECT_TRUE(Triangulator::triangulate(line, idx));
    const std::vector<Vec2> bowtie = {{0, 0}, {10, 10}, {10, 0}, {0, 10}, {-3, 4}};
    EXPECT_TRUE(Triangulator::triangulate(bowtie, idx));
    // An outline that crosses itself has no single right area, so only whole triangles are asked
    // for.
    EXPECT_EQ(idx.size() % 3, 0u);
}

TEST(Stroker, WideLineCoversItsRectangleAndJoinsFillCorners) {
    MeshBuilder m;
    LineStyle style;
    style.width = 4;
    const std::vector<Vec2> seg = {{0, 0}, {10, 0}};
    Stroker::stroke(seg, style, Color(), {}, m);
    ASSERT_EQ(m.indices.size(), 6u);
    float area = 0;
    for (size_t i = 0; i < m.indices.size(); i += 3) {
        const Vec2 t[3] = {m.vertices[m.indices[i]].position, m.vertices[m.indices[i + 1]].position,
                           m.vertices[m.indices[i + 2]].position};
        area += std::fabs(Triangulator::signed_area(t));
    }
    // Length 10 times width 4: the default ends add nothing beyond the two end points.
    EXPECT_NEAR(area, 40.0f, 1e-3f);

    // A right-angle corner, with nothing counted twice: the miter fills the outer
    // square, the bevel half of it, the round joint a quarter circle.
    const std::vector<Vec2> corner = {{0, 0}, {10, 0}, {10, 10}};
    // Each leg covers 40 and they overlap in a 2 x 2 square inside the corner, which leaves 76.
    // The joint then adds 4 for the miter, 2 for the bevel and pi for the round one, a quarter
    // circle of radius 2.
    for (auto [joint, want] : {std::pair{LineJoint::MITER, 80.0f}, std::pair{LineJoint::BEVEL, 78.0f},
                               std::pair{LineJoint::ROUND, 76.0f + 3.14159265f}}) {
        MeshBuilder mm;
        style.joint = joint;
        Stroker::stroke(corner, style, Color(), {}, mm);
        float a = 0;
        for (size_t i = 0; i < mm.indices.size(); i += 3) {
            const Vec2 t[3] = {mm.vertices[mm.indices[i]].position, mm.vertices[mm.indices[i + 1]].position,
                               mm.vertices[mm.indices[i + 2]].position};
            a += std::fabs(Triangulator::signed_area(t));
        }
        EXPECT_NEAR(a, want, joint == LineJoint::ROUND ? 0.4f : 0.01f) << int(joint); // round: a few segments
    }

    // A closed square outline is a frame: 14 x 14 less 6 x 6.
    MeshBuilder frame;
    LineStyle closed;
    closed.width = 4;
    // The closing side from the last point to the first comes from this flag; the first point is
    // not repeated in the list.
    closed.closed = true;
    const std::vector<Vec2> sq = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    Stroker::stroke(sq, closed, Color(), {}, frame);
    float fa = 0;
    for (size_t i = 0; i < frame.indices.size(); i += 3) {
        const Vec2 t[3] = {frame.vertices[frame.indices[i]].position, frame.vertices[frame.indices[i + 1]].position,
                           frame.vertices[frame.indices[i + 2]].position};
        fa += std::fabs(Triangulator::signed_area(t));
    }
    // The line reaches 2 to either side of the 10 x 10 outline, so 196 - 36 = 160.
    EXPECT_NEAR(fa, 160.0f, 0.01f);
}
