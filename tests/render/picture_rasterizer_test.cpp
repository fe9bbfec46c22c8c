// Pictures drawn on the CPU from canvas shapes.
#include <gtest/gtest.h>

#include <vector>

#include "engine/render/canvas.h"
#include "engine/render/picture_rasterizer.h"

using namespace engine;

namespace {
// Pixels are read as four bytes in the order red, green, blue, alpha, so index 3 is how solid the
// pixel is.
int alpha(const Image& image, int x, int y) { return image.pixel(x, y)[3]; }
}  // namespace

TEST(PictureRasterizerTest, FillsShapesInTheirColourAndLeavesTheRestClear) {
    Image image = PictureRasterizer::draw({16, 16}, [](Canvas& canvas) {
        canvas.draw_rect(Rect2(4, 4, 8, 8), Color(1, 0, 0, 1));
    });
    ASSERT_EQ(image.width, 16);
    ASSERT_EQ(image.height, 16);
    const std::uint8_t* inside = image.pixel(8, 8);
    EXPECT_EQ(inside[0], 255);
    EXPECT_EQ(inside[1], 0);
    EXPECT_EQ(inside[3], 255);
    // The rectangle covers 4 to 12 on both axes, so x = 2 lies left of it and (13, 13) just past
    // its far corner.
    EXPECT_EQ(alpha(image, 2, 8), 0);
    EXPECT_EQ(alpha(image, 13, 13), 0);
}

TEST(PictureRasterizerTest, EdgesAreSmoothedAndSharedEdgesCountOnce) {
    // A half-transparent square made of two triangles: the diagonal they share
    // must not come out darker than the rest.
    Image square = PictureRasterizer::draw({8, 8}, [](Canvas& canvas) {
        canvas.draw_rect(Rect2(0, 0, 8, 8), Color(1, 1, 1, 0.5f));
    });
    // Half of 255 is 127.5, hence 128 give or take one. A diagonal pixel painted by both triangles
    // would reach about 191 instead.
    for (int i = 0; i < 8; ++i) EXPECT_NEAR(alpha(square, i, i), 128, 1) << i;
    // A disc's rim pixels are partly covered.
    Image disc = PictureRasterizer::draw({32, 32}, [](Canvas& canvas) {
        // The rim crosses row 16 near x = 3.7 and x = 28.3, inside pixels and not on their
        // borders, so that row must hold partly covered ones.
        canvas.draw_circle({16, 16}, 12.3f, Color(1, 1, 1, 1), 64);
    });
    EXPECT_EQ(alpha(disc, 16, 16), 255);
    EXPECT_EQ(alpha(disc, 1, 1), 0);
    bool partial = false;
    for (int x = 0; x < 32; ++x) partial |= alpha(disc, x, 16) > 0 && alpha(disc, x, 16) < 255;
    EXPECT_TRUE(partial);
}

TEST(PictureRasterizerTest, LaterShapesMixOverEarlierOnes) {
    Image image = PictureRasterizer::draw({4, 4}, [](Canvas& canvas) {
        canvas.draw_rect(Rect2(0, 0, 4, 4), Color(0, 0, 1, 1));
        canvas.draw_rect(Rect2(0, 0, 4, 4), Color(1, 0, 0, 0.5f));
    });
    const std::uint8_t* p = image.pixel(1, 1);
    // Half-transparent red over solid blue keeps half of each colour, while the alpha adds up to
    // full: 0.5 + 1 * 0.5 = 1.
    EXPECT_NEAR(p[0], 128, 1);
    EXPECT_NEAR(p[2], 128, 1);
    EXPECT_EQ(p[3], 255);
}

TEST(PictureRasterizerTest, ASizeOutOfRangeGivesNoPicture) {
    // One bad side is enough, be it 0 or 5000, and the result is an empty image, not one clamped
    // to an allowed size.
    EXPECT_TRUE(PictureRasterizer::draw({0, 10}, [](Canvas&) {}).empty());
    EXPECT_TRUE(PictureRasterizer::draw({5000, 10}, [](Canvas&) {}).empty());
}
