/*
 * Checks the timing and geometry of the visual effects by stepping a UiWorld and reading the nodes
 * they build. Sixty steps make a second, so the tests sum their run_ticks calls and look just
 * before and just after an effect should end. Effects that free themselves are watched through
 * handles, since a raw pointer would dangle once they are gone. The shape and tint tests need no
 * steps, because their results are there right after set-up.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "effects/charge_effect.h"
#include "effects/circle_pulse.h"
#include "effects/discharge_effect.h"
#include "effects/extruded_shape.h"
#include "effects/canvas_tint.h"
#include "effects/line_node.h"
#include "effects/polygon_node.h"
#include "effects/web_brightening.h"
#include "engine/scene/scene_tree.h"
#include "ui_world.h"

using engine::Vec2;


TEST(CirclePulse, ConfigureBuildsAHiddenRingOf128Segments) {
    UiWorld w;
    auto* pulse = w.root()->make_child<CirclePulse>();
    pulse->radius = 300;
    pulse->border_width = 5;
    // Called directly, so the ring can be examined without running a step.
    pulse->configure();
    ASSERT_NE(pulse->get_fill(), nullptr);
    // 128 segments: the outline closes on its first point.
    ASSERT_EQ(pulse->get_fill()->get_polygon().size(), 129u);
    EXPECT_EQ(pulse->get_border()->get_points().size(), 129u);
    EXPECT_TRUE(pulse->get_border()->is_closed());
    EXPECT_NEAR(pulse->get_fill()->get_polygon()[0].length(), 300.0f, 0.01f);
    // The ring is hidden in two ways before its first pulse: the fill is fully transparent and the
    // border is scaled to nothing.
    EXPECT_FLOAT_EQ(pulse->get_fill()->get_modulate().a, 0.0f);
    EXPECT_EQ(pulse->get_border()->get_scale(), Vec2(0, 0));
    EXPECT_FALSE(pulse->is_pulsing());

    // Changing the radius after configure() has to rebuild the outline at once, with no step in
    // between.
    pulse->set_radius(120);
    EXPECT_NEAR(pulse->get_border()->get_points()[5].length(), 120.0f, 0.01f);
}

TEST(CirclePulse, OneSecondPulseTakesSixtyStepsAndKeepsTheBorderWidthOnScreen) {
    UiWorld w;
    auto* pulse = w.root()->make_child<CirclePulse>();
    pulse->border_width = 10;
    w.run_ticks(1);
    pulse->pulse();
    EXPECT_DOUBLE_EQ(pulse->progress, 0.0);
    // Half of the 60 steps, so progress is 0.5 and both linear curves give one half.
    w.run_ticks(30);
    // Default curves: the scale grows linearly, the ring fades linearly.
    EXPECT_NEAR(pulse->get_border()->get_scale().x, 0.5f, 1e-4f);
    // Scaling the node scales its line too, so the width is divided by the scale: 10 / 0.5 = 20.
    EXPECT_NEAR(pulse->get_border()->get_width(), 20.0f, 1e-3f);  // 10 px on screen at half scale
    EXPECT_NEAR(pulse->get_fill()->get_modulate().a, 0.5f, 1e-4f);
    // 30 + 29 = 59 steps, one short of the end; the next step finishes the pulse.
    w.run_ticks(29);
    EXPECT_TRUE(pulse->is_pulsing());
    w.run_ticks(1);
    EXPECT_FALSE(pulse->is_pulsing());
    // Physics processing is switched off at the end, so an idle ring costs nothing per step.
    EXPECT_FALSE(pulse->is_physics_processing());
    EXPECT_FLOAT_EQ(pulse->get_fill()->get_modulate().a, 0.0f);
}

TEST(CirclePulse, APulseDuringAPulseRestartsAndTinyScalesDrawNoBorder) {
    UiWorld w;
    auto* pulse = w.root()->make_child<CirclePulse>();
    // After 20 of 60 steps progress is one third, ahead of the key at 0.5 where the scale is still
    // just 0.005. Dividing the width by so small a scale would make a huge line, so below 0.01 the
    // border gets no width.
    pulse->scale_curve = Curve({{0.0f, 0.0f}, {0.5f, 0.005f}, {1.0f, 1.0f}});
    w.run_ticks(1);
    pulse->pulse();
    w.run_ticks(20);
    EXPECT_FLOAT_EQ(pulse->get_border()->get_width(), 0.0f);  // scale below 0.01
    // The first pulse had 40 steps left. Still pulsing after 59 more shows that the second call
    // started again from zero.
    pulse->pulse();
    w.run_ticks(59);
    EXPECT_TRUE(pulse->is_pulsing());
    w.run_ticks(1);
    EXPECT_FALSE(pulse->is_pulsing());
}

TEST(ChargeEffect, PopsWithItsSoundAndFreesItselfAfterOneSecond) {
    UiWorld w;
    auto* a = static_cast<ChargeEffect*>(w.root()->add_child(ChargeEffect::Scene::instantiate()));
    auto* b = static_cast<ChargeEffect*>(w.root()->add_child(ChargeEffect::Scene::instantiate()));
    // a and b may not be used once the effects free themselves; the handles can still be asked.
    engine::Handle<ChargeEffect> ha(a), hb(b);
    EXPECT_EQ(a->get_sprite_container()->get_scale(), Vec2(0, 0));
    w.run_ticks(2);
    ASSERT_EQ(w.plays_of("CHARGE"), 2);  // two overlapping effects, two sounds
    for (const auto& p : w.audio->plays) {
        EXPECT_FLOAT_EQ(p.volume_db, -5.0f);
        EXPECT_GE(p.pitch_scale, 0.8f);
        EXPECT_LT(p.pitch_scale, 1.2f);
    }
    // Each sound plays at the pitch its own effect reports, so overlapping effects do not share
    // one.
    EXPECT_FLOAT_EQ(w.audio->plays[0].pitch_scale, a->get_pitch());
    EXPECT_FLOAT_EQ(w.audio->plays[1].pitch_scale, b->get_pitch());

    w.run_ticks(25);
    // Springing up and rising into place.
    EXPECT_GT(a->get_sprite_container()->get_scale().x, 0.5f);
    EXPECT_LT(a->get_sprite_container()->get_position().y, 15.0f);
    w.run_ticks(10);  // past 0.5 s: fading and shrinking
    EXPECT_LT(a->get_sprite_container()->get_modulate().a, 1.0f);
    // The spring's target is already zero here, while the scale itself is still on its way down.
    EXPECT_NEAR(a->get_scale_spring()->target.as_vec2().x, 0.0f, 1e-6f);
    // 2 + 25 + 10 + 21 = 58 steps so far; three more make 61, just past the second.
    w.run_ticks(21);
    EXPECT_TRUE(ha.is_valid());  // 58 steps: still there
    w.run_ticks(3);
    EXPECT_FALSE(ha.is_valid());
    EXPECT_FALSE(hb.is_valid());
}

TEST(DischargeEffect, FreesItselfAfterTwoSecondsOfGameTime) {
    UiWorld w;
    engine::Handle<DischargeEffect> effect(
        static_cast<DischargeEffect*>(w.root()->add_child(DischargeEffect::Scene::instantiate())));
    // 60 steps before the pause and 59 after it make 119, one short of two seconds. The 120 paused
    // steps would have ended the effect had they counted.
    w.run_ticks(60);
    w.tree().set_paused(true);
    w.run_ticks(120);  // game time stops in pause
    EXPECT_TRUE(effect.is_valid());
    w.tree().set_paused(false);
    w.run_ticks(59);
    EXPECT_TRUE(effect.is_valid());
    w.run_ticks(2);
    EXPECT_FALSE(effect.is_valid());
}

// With a depth of 6 the side takes the face and moves its lower points down, from y 10 to 16. The
// mask moves the upper points up instead, from -10 to -16. Point count and order stay the same in
// both.
TEST(ExtrudedShape, FaceSideAndMaskFromOnePolygon) {
    UiWorld w;
    auto* shape = static_cast<ExtrudedShape*>(w.root()->add_child(ExtrudedShape::Scene::instantiate()));
    const std::vector<Vec2> square = {{-10, -10}, {10, -10}, {10, 10}, {-10, 10}};
    shape->setup(square, 6);
    EXPECT_EQ(shape->get_shape()->get_polygon(), square);
    const std::vector<Vec2> side = {{-10, -10}, {10, -10}, {10, 16}, {-10, 16}};
    EXPECT_EQ(shape->get_edge()->get_polygon(), side);
    const std::vector<Vec2> mask = {{-10, -16}, {10, -16}, {10, 10}, {-10, 10}};
    EXPECT_EQ(shape->get_mask()->get_polygon(), mask);
    EXPECT_NE(shape->get_node_or_null("ShapeContainer/Edge"), nullptr);
}

// Web builds raise the tint to 1.15 and others keep the neutral 1.0. Alpha stays at 1 either way,
// so the tint changes brightness and not opacity.
TEST(WebBrightening, BrightensOnlyWebBuilds) {
    struct Case {
        bool web;
        float expected;
    };
    for (const Case c : {Case{true, 1.15f}, Case{false, 1.0f}}) {
        BuildFlags flags;
        flags.web = c.web;
        UiWorld w(flags);
        auto* b = static_cast<WebBrightening*>(w.root()->add_child(WebBrightening::Scene::instantiate()));
        EXPECT_FLOAT_EQ(b->get_tint()->get_color().r, c.expected) << "web " << c.web;
        EXPECT_FLOAT_EQ(b->get_tint()->get_color().a, 1.0f);
    }
}
