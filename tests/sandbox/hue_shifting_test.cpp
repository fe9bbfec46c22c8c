// The perceptual colour model behind the hue shifting sandbox, and the squares it fills.
#include <gtest/gtest.h>

#include "effects/polygon_node.h"
#include "engine/core/log.h"
#include "foundation_services/test_world.h"
#include "sandbox/hue_shifting_sandbox.h"
#include "sandbox/ok_hsl.h"
#include "ui/color_utils.h"
#include "ui/project_colors.h"

// Pins the OkHsl conversion to known coordinates, then uses that same conversion to judge what the
// sandbox paints. The scene takes a colour through pick_color, and its squares are looked up by
// name and compared with the input or with a darkened form of it. The scene test leans on the
// conversion being right, so when both fail, start with the conversion.
TEST(OkHsl, KnownValuesAndRoundTrips) {
    // Published OK-HSL coordinates of pure red and blue.
    const OkHsl red = OkHsl::from_color({1, 0, 0, 1});
    // The stored hue runs over one turn, hence the factor 360: blue's 264.1 degrees below is
    // stored as about 0.734.
    EXPECT_NEAR(red.h * 360.0, 29.2, 0.1);
    EXPECT_NEAR(red.s, 1.0, 1e-3);
    EXPECT_NEAR(red.l, 0.568, 1e-3);
    const OkHsl blue = OkHsl::from_color({0, 0, 1, 1});
    EXPECT_NEAR(blue.h * 360.0, 264.1, 0.1);
    EXPECT_NEAR(blue.l, 0.366, 1e-3);
    const OkHsl grey = OkHsl::from_color({0.5f, 0.5f, 0.5f, 1});
    EXPECT_EQ(grey.s, 0.0);
    for (engine::Color c : {ProjectColors::CORE, ProjectColors::HIGHLIGHTED_FOREGROUND, ProjectColors::BACKGROUND,
                            ProjectColors::LIGHT_ENCHANT, engine::Color(0.5f, 0.5f, 0.5f, 1)}) {
        const engine::Color back = OkHsl::from_color(c).to_color();
        // Half an 8-bit step is 1/510, so this bound catches a channel drifting to a neighbouring
        // level.
        EXPECT_NEAR(back.r, c.r, 1.0 / 512) << ProjectColors::to_hex(c);
        EXPECT_NEAR(back.g, c.g, 1.0 / 512) << ProjectColors::to_hex(c);
        EXPECT_NEAR(back.b, c.b, 1.0 / 512) << ProjectColors::to_hex(c);
    }
}

TEST(HueShiftingSandbox, FillsTheFourSquaresFromThePickedColour) {
    TestWorld world;
    auto* scene = world.tree->get_root()->make_child<HueShiftingSandbox>();
    // Opened after the scene exists, so the two lines looked for below cannot come from its
    // creation.
    engine::LogCapture log;
    const engine::Color picked = ProjectColors::CORE;
    scene->pick_color(picked);
    EXPECT_EQ(scene->square("Top")->get_color(), picked);
    EXPECT_EQ(scene->square("ShiftedTop")->get_color(), picked);
    EXPECT_EQ(scene->square("ShiftedBottom")->get_color(), ColorUtils::darkened_hue_shift(picked, 0.25));
    const OkHsl top = OkHsl::from_color(picked), bottom = OkHsl::from_color(scene->square("Bottom")->get_color());
    // The plain bottom square loses 0.25 of lightness and keeps its hue, whereas the shifted one
    // is expected to match darkened_hue_shift.
    EXPECT_NEAR(bottom.l, top.l - 0.25, 0.005);
    EXPECT_NEAR(bottom.h, top.h, 0.005);
    EXPECT_TRUE(log.contains("TOP h ", engine::LogLevel::INFO));
    EXPECT_TRUE(log.contains("BOTTOM h ", engine::LogLevel::INFO));
}
