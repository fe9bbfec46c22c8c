// The perceptual colour model behind the hue shifting sandbox, the squares it
// fills, and the rising cloud of instanced sprites.
#include <gtest/gtest.h>

#include "effects/polygon_node.h"
#include "engine/core/log.h"
#include "foundation_services/test_world.h"
#include "engine/input/input_event.h"
#include "engine/widgets/h_slider.h"
#include "sandbox/hue_shifting_sandbox.h"
#include "sandbox/multimesh_sandbox.h"
#include "sandbox/ok_hsl.h"
#include "ui/color_utils.h"
#include "ui/project_colors.h"

// Checks the colour conversion on its own first, then two sandbox scenes that run in a test world.
// The hue scene is driven through pick_color and through its sliders, and its squares are read
// back and converted to OkHsl to compare lightness and hue. The sprite scene is driven by ticks
// and a mouse press. Each test builds its own world, so no scene state passes between them.
TEST(OkHsl, KnownValuesAndRoundTrips) {
    // Published OK-HSL coordinates of pure red and blue.
    const OkHsl red = OkHsl::from_color({1, 0, 0, 1});
    // Hue is stored as a fraction of a full turn, so 29.2 degrees is about 0.081 here.
    EXPECT_NEAR(red.h * 360.0, 29.2, 0.1);
    EXPECT_NEAR(red.s, 1.0, 1e-3);
    EXPECT_NEAR(red.l, 0.568, 1e-3);
    const OkHsl blue = OkHsl::from_color({0, 0, 1, 1});
    EXPECT_NEAR(blue.h * 360.0, 264.1, 0.1);
    EXPECT_NEAR(blue.l, 0.366, 1e-3);
    const OkHsl grey = OkHsl::from_color({0.5f, 0.5f, 0.5f, 1});
    // Grey has to give exactly zero saturation, not merely a small one. Its hue carries no meaning
    // and is left unchecked.
    EXPECT_EQ(grey.s, 0.0);
    for (engine::Color c : {ProjectColors::CORE, ProjectColors::HIGHLIGHTED_FOREGROUND, ProjectColors::BACKGROUND,
                            ProjectColors::LIGHT_ENCHANT, engine::Color(0.5f, 0.5f, 0.5f, 1)}) {
        const engine::Color back = OkHsl::from_color(c).to_color();
        // The tolerance is about half of one 8-bit step (1/255), so a channel that began on an
        // 8-bit level rounds back to the same level.
        EXPECT_NEAR(back.r, c.r, 1.0 / 512) << ProjectColors::to_hex(c);
        EXPECT_NEAR(back.g, c.g, 1.0 / 512) << ProjectColors::to_hex(c);
        EXPECT_NEAR(back.b, c.b, 1.0 / 512) << ProjectColors::to_hex(c);
    }
}

TEST(HueShiftingSandbox, FillsTheFourSquaresFromThePickedColour) {
    TestWorld world;
    auto* scene = world.tree->get_root()->make_child<HueShiftingSandbox>();
    engine::LogCapture log;
    const engine::Color picked = ProjectColors::CORE;
    scene->pick_color(picked);
    EXPECT_EQ(scene->square("Top")->get_color(), picked);
    EXPECT_EQ(scene->square("ShiftedTop")->get_color(), picked);
    // Exact equality works because the expected value comes from the same function with the same
    // arguments. The plain bottom square is compared with a tolerance instead, as its colour has
    // gone through a conversion to RGB and back.
    EXPECT_EQ(scene->square("ShiftedBottom")->get_color(), ColorUtils::darkened_hue_shift(picked, 0.25));
    const OkHsl top = OkHsl::from_color(picked), bottom = OkHsl::from_color(scene->square("Bottom")->get_color());
    EXPECT_NEAR(bottom.l, top.l - 0.25, 0.005);
    // In turns, 0.005 allows a drift of 1.8 degrees.
    EXPECT_NEAR(bottom.h, top.h, 0.005);
    EXPECT_TRUE(log.contains("TOP h ", engine::LogLevel::INFO));
    EXPECT_TRUE(log.contains("BOTTOM h ", engine::LogLevel::INFO));

    // The picker's sliders pick too: hue 0 at full saturation and value is red.
    for (const char* name : {"Hue", "Saturation", "Value"}) {
        auto* slider = engine::object_cast<engine::HSlider>(scene->find_child(name));
        ASSERT_NE(slider, nullptr) << name;
        // Each slider replaces one part of the colour picked earlier, so only the result after all
        // three is known in advance and checked.
        slider->set_value(std::string(name) == "Hue" ? 0.0 : 1.0);
    }
    EXPECT_EQ(scene->square("Top")->get_color(), engine::Color(1, 0, 0, 1));
}

TEST(MultimeshSandbox, RisesEveryStepAndALeftPressPutsItBack) {
    TestWorld world;
    auto* scene = world.tree->get_root()->make_child<MultimeshSandbox>();
    ASSERT_EQ(scene->offsets().size(), 1000u);
    // The small extra length allows for float rounding at the edge of the 200 unit disc.
    for (engine::Vec2 offset : scene->offsets()) EXPECT_LE(offset.length(), 200.0f + 1e-3f);
    world.run_ticks(60);
    // Rising means a smaller y: 300 units over 60 ticks is 5 units a tick.
    EXPECT_NEAR(scene->get_position().y, MultimeshSandbox::START.y - 300.0f, 0.01f);
    world.tree->push_input(engine::InputEvent::mouse_button_event(engine::MouseButton::LEFT, true, {10, 10}));
    // No tick runs between the press and this check, so the reset has to happen while the event is
    // being pushed; one further step would already have moved the cloud off its start.
    EXPECT_EQ(scene->get_position(), MultimeshSandbox::START);
}
