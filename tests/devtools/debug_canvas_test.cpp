// The debug drawing overlay: ids, replacement per call site, one-frame shapes.

#include <gtest/gtest.h>

#include "foundation_services/test_world.h"
#include "utilities/debug_canvas.h"

namespace {

// Calls made through this helper share one source line, so the canvas sees a single call site and
// the key alone can keep two lines apart.
void draw_here(DebugCanvas& canvas, float x, const std::string& key = "") {
    canvas.debug_line_continuous({{x, 0}, {x, 10}}, DebugCanvas::DEFAULT_COLOR, key);
}

} // namespace

TEST(DebugCanvas, IdsStartAtOneAndClearingTwiceChangesNothing) {
    TestWorld world;
    auto* canvas = world.tree->get_root()->make_child<DebugCanvas>();
    // The overlay sits away from the origin so that given and stored positions differ: {110, 60}
    // minus {100, 50} is {10, 10}.
    canvas->set_position({100, 50});
    const int first = canvas->debug_point({110, 60});
    EXPECT_EQ(first, 1);
    EXPECT_EQ(canvas->debug_circle({0, 0}, 5), 2);
    // Held relative to the overlay.
    EXPECT_EQ(canvas->draw_shapes()[0].position, engine::Vec2(10, 10));
    EXPECT_EQ(canvas->draw_shapes()[0].radius, DebugCanvas::POINT_RADIUS);
    canvas->clear(first);
    // Neither a second clear of the same id nor an id that was not handed out (77) may remove the
    // circle with id 2.
    canvas->clear(first);
    canvas->clear(77);
    ASSERT_EQ(canvas->draw_shapes().size(), 1u);
    EXPECT_EQ(canvas->draw_shapes()[0].id, 2);
}

TEST(DebugCanvas, OneCallSiteKeepsOneShapePerExtraKey) {
    TestWorld world;
    auto* canvas = world.tree->get_root()->make_child<DebugCanvas>();
    draw_here(*canvas, 1);
    draw_here(*canvas, 2);
    ASSERT_EQ(canvas->draw_shapes().size(), 1u);
    EXPECT_EQ(canvas->draw_shapes()[0].points[0].x, 2.0f);  // the newest stays
    draw_here(*canvas, 3, "a");
    draw_here(*canvas, 4, "b");
    draw_here(*canvas, 5, "b");
    // The keys "", "a" and "b" leave three shapes, as the second "b" line took the place of the
    // first.
    EXPECT_EQ(canvas->draw_shapes().size(), 3u);
    // Another line of code is another call site.
    canvas->debug_line_continuous({{0, 0}, {1, 1}});
    EXPECT_EQ(canvas->draw_shapes().size(), 4u);
}

TEST(DebugCanvas, RectsArrowsAndFrameShapes) {
    TestWorld world;
    auto* canvas = world.tree->get_root()->make_child<DebugCanvas>();
    canvas->debug_rect(engine::Rect2(0, 0, 4, 2));
    const std::vector<engine::Vec2> rect = {{0, 0}, {4, 0}, {4, 2}, {0, 2}, {0, 0}};
    EXPECT_EQ(canvas->draw_shapes()[0].points, rect);
    canvas->debug_arrow({0, 0}, {0.001f, 0});
    // The rect is one shape and the arrow adds three: its shaft and two head strokes.
    ASSERT_EQ(canvas->draw_shapes().size(), 4u);
    // An arrow asked to be 0.001 long is still drawn 100 long. Its first head stroke is 10 long at
    // 45 degrees, so it ends at x = 100 - 7.07 = 92.93.
    EXPECT_NEAR(canvas->draw_shapes()[1].points[1].x, 100.0f, 1e-3);
    const engine::Vec2 head = canvas->draw_shapes()[2].points[1];
    EXPECT_NEAR(head.x, 100.0f - 10.0f * std::sqrt(0.5f), 1e-3);

    canvas->debug_point_frame({5, 5});
    EXPECT_EQ(canvas->draw_shapes().size(), 5u);
    world.run_ticks(1);  // the frame that draws it
    EXPECT_EQ(canvas->draw_shapes().size(), 5u);
    // The frame shape has to outlive the tick that draws it, so it is gone after the second tick
    // and not after the first. The four lasting shapes stay.
    world.run_ticks(1);
    EXPECT_EQ(canvas->draw_shapes().size(), 4u);
}
