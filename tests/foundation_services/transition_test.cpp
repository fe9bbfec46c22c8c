/*
 * Checks how a Transition moves its value from start to target over delay and duration, and when
 * it emits `finished`. The fixture owns the tree, hangs each transition it makes under one host
 * node and counts the signal; the tests then step time by hand and compare the value with the
 * fraction of the duration that has passed.
 */
#include <gtest/gtest.h>

#include "effects/transition.h"
#include "engine/scene/canvas_item.h"
#include "engine/scene/scene_tree.h"

namespace {

struct TransitionFixture : ::testing::Test {
    engine::SceneTree tree;
    // Must stay below `tree`: members are initialised in the order of declaration, and this one
    // uses the tree's root.
    engine::Node* host = tree.get_root()->make_child<engine::Node>("Host");
    int finished = 0;
    double seconds = 0.0;
    Transition* make(TransitionOptions o) {
        o.add_to = host;
        Transition* t = Transition::create(o);
        t->finished.connect([this] { ++finished; });
        return t;
    }
    // Physics steps of 1/60 s with a frame after each; the tween steps on physics by default.
    void run(double s) {
        // Adding 0.5 before the cast rounds to the nearest step, so a product that lands just
        // under a whole number does not lose one.
        for (int i = 0; i < static_cast<int>(s * 60 + 0.5); ++i) {
            tree.step_physics();
            tree.step_process(1.0 / 60);
            seconds += 1.0 / 60;
        }
    }
};

}  // namespace

TEST_F(TransitionFixture, DefaultsMoveLinearlyAndFinishAfterAQuarterSecond) {
    Transition* t = make({});
    EXPECT_TRUE(t->is_moving());
    run(0.1);
    // 0.1 s of the default 0.25 s is 0.4 of the way.
    EXPECT_NEAR(t->value.as_number(), 0.4, 1e-6);
    EXPECT_EQ(finished, 0);
    run(0.15);
    // Compared exactly: the last step has to land on the target itself and not on a sum of small
    // steps.
    EXPECT_EQ(t->value.as_number(), 1.0);
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(t->is_moving());
}

TEST_F(TransitionFixture, EqualStartAndTargetStaysIdle) {
    std::vector<double> seen;
    Transition* t = make({.animated_callback = [&](const AnimatedValue& v) { seen.push_back(v.as_number()); },
                          .start = 0.3,
                          .target = 0.3});
    // The callback has already run once inside make, with the start value.
    EXPECT_EQ(seen, std::vector<double>{0.3});
    EXPECT_FALSE(t->is_moving());
    run(1.0);
    EXPECT_EQ(finished, 0);
}

TEST_F(TransitionFixture, RetargetMidWayRestartsFromTheCurrentValue) {
    Transition* t = make({.delay = 0.1});
    run(0.1 + 0.1);
    ASSERT_NEAR(t->value.as_number(), 0.4, 1e-6);
    t->set_target(2.0);
    run(0.1);  // the delay runs again
    EXPECT_NEAR(t->value.as_number(), 0.4, 1e-6);
    run(0.15);  // the full duration again, from where it was
    // The new tween goes from 0.4 to 2.0, a distance of 1.6, and 0.15 s of 0.25 s is 0.6 of it:
    // 1.36.
    EXPECT_NEAR(t->value.as_number(), 0.4 + 1.6 * 0.6, 1e-6);
    EXPECT_EQ(finished, 0);
    run(0.1);
    EXPECT_EQ(t->value.as_number(), 2.0);
    EXPECT_EQ(finished, 1);  // the first tween never finished
    run(0.5);
    EXPECT_EQ(finished, 1);
}

TEST_F(TransitionFixture, SetDurationAppliesToTheNextTarget) {
    Transition* t = make({});
    // The move already under way keeps its 0.25 s, as the signal below shows; the next one takes 1
    // s and is half done after 0.5 s.
    t->set_duration(1.0);
    run(0.25);
    EXPECT_EQ(finished, 1);
    t->set_target(0.0);
    run(0.5);
    EXPECT_NEAR(t->value.as_number(), 0.5, 1e-6);
}

TEST_F(TransitionFixture, SkipToStopsWithoutASignal) {
    Transition* t = make({});
    run(0.1);
    t->skip_to(0.7);
    EXPECT_EQ(t->get_value().as_number(), 0.7);
    EXPECT_EQ(t->get_target().as_number(), 0.7);
    // Twice the default duration, so a tween that was still alive would have moved the value and
    // emitted by now.
    run(0.5);
    EXPECT_EQ(t->value.as_number(), 0.7);
    EXPECT_EQ(finished, 0);
}

TEST_F(TransitionFixture, FadesAnOpacityAndPausesWithItsParent) {
    auto* item = host->make_child<engine::CanvasItem>("Item");
    Transition* t = make({.animated_node = {item}, .animated_prop = "modulate:a", .start = 0.0, .target = 1.0});
    // The start value is written to the node on creation, before a step has run.
    EXPECT_EQ(item->get_modulate().a, 0.0f);
    tree.set_paused(true);
    run(1.0);
    EXPECT_EQ(item->get_modulate().a, 0.0f);
    tree.set_paused(false);
    run(0.25);
    EXPECT_EQ(item->get_modulate().a, 1.0f);
    EXPECT_EQ(finished, 1);
    (void)t;
}

TEST_F(TransitionFixture, FrameSteppedTweenFollowsFrameTime) {
    Transition* t = make({.process_mode = TransitionOptions::ProcessMode::FRAME});
    // Fifteen frames are half of the 0.25 s duration.
    for (int i = 0; i < 15; ++i) tree.step_process(1.0 / 120);  // 0.125 s of frames, no physics
    EXPECT_NEAR(t->value.as_number(), 0.5, 1e-6);
    for (int i = 0; i < 15; ++i) tree.step_process(1.0 / 120);
    EXPECT_EQ(finished, 1);
}

TEST_F(TransitionFixture, ColoursMoveComponentByComponent) {
    auto* item = host->make_child<engine::CanvasItem>("Item");
    make({.animated_node = {item},
          .animated_prop = "self_modulate",
          .start = engine::Color{1, 1, 1, 1},
          .target = engine::Color{0, 0.5f, 1, 1},
          .duration = 0.5});
    run(0.25);
    engine::Color c = item->get_self_modulate();
    // Halfway through, red has gone from 1 to 0.5 and green from 1 to 0.75, while blue has equal
    // ends and stays put.
    EXPECT_NEAR(c.r, 0.5f, 1e-5);
    EXPECT_NEAR(c.g, 0.75f, 1e-5);
    EXPECT_NEAR(c.b, 1.0f, 1e-5);
}
