#include <gtest/gtest.h>

#include "engine/render/content_scaler.h"

using namespace engine;

TEST(ContentScaler, FitsTheDesignPictureKeepingItsAspect) {
    struct Case { Vec2 window; Rect2 viewport; };
    const Vec2 design{2560, 1440};
    const Case cases[] = {
        {{1280, 720}, Rect2(0, 0, 1280, 720)},       // same aspect
        {{1920, 1200}, Rect2(0, 60, 1920, 1080)},    // taller: bars above and below
        {{2000, 720}, Rect2(360, 0, 1280, 720)},     // wider: bars left and right
        {{589, 1138}, Rect2(0, 403, 589, 331)},      // portrait phone
        {{0, 0}, Rect2(0, 0, 1, 1)},                 // minimised: never a zero viewport
    };
    for (const Case& c : cases) {
        Rect2 vp = ContentScaler::viewport(design, c.window);
        EXPECT_EQ(vp, c.viewport) << c.window.x << "x" << c.window.y;
    }
    EXPECT_TRUE(ContentScaler::to_design({360 + 640, 360}, design, {2000, 720}).is_equal_approx({1280, 720}));
}
