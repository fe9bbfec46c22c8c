/*
 * Steps springs through a bare scene tree and checks their motion, signals and writes. A spring
 * gets its start value at creation, writes it to a callback or node property, then advances once
 * per physics step until distance and speed are small enough to rest. Setting a target or adding
 * velocity wakes it again. Delay, clamping, pausing, impulse cooldown and freeing are tested
 * separately, each by counting steps or comparing values.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "effects/spring.h"
#include "engine/scene/node2d.h"
#include "engine/scene/scene_tree.h"

namespace {

// Members initialise in the order they are declared, so tree must stay above host, which takes its
// root node from it.
struct SpringFixture : ::testing::Test {
    engine::SceneTree tree;
    engine::Node* host = tree.get_root()->make_child<engine::Node>("Host");
    int completed = 0;
    // The counter is connected only after Spring::create returns, so a signal sent during creation
    // would not be counted.
    Spring* make(SpringOptions o) {
        o.add_to = host;
        Spring* s = Spring::create(o);
        s->completed.connect([this] { ++completed; });
        return s;
    }
};

}  // namespace

TEST_F(SpringFixture, DefaultSpringSettlesOnTheFortySeventhStep) {
    std::vector<double> seen;
    Spring* s = make({.animated_callback = [&](const AnimatedValue& v) { seen.push_back(v.as_number()); }});
    ASSERT_EQ(seen.size(), 1u);  // the start value, written at once
    EXPECT_EQ(seen[0], 0.0);
    double previous = 0.0;
    for (int step = 1; step <= 46; ++step) {
        tree.step_physics();
        ASSERT_FALSE(s->is_completed) << step;
        EXPECT_GT(s->value.as_number(), previous);  // rises steadily, never past 1
        EXPECT_LT(s->value.as_number(), 1.0);
        previous = s->value.as_number();
    }
    EXPECT_NEAR(s->value.as_number(), 0.99911, 1e-5);
    EXPECT_EQ(completed, 0);
    // The 47th step snaps the value from about 0.9991 to exactly 1.
    tree.step_physics();
    EXPECT_TRUE(s->is_completed);
    EXPECT_EQ(s->value.as_number(), 1.0);
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(s->is_physics_processing());  // costs nothing at rest
    size_t writes = seen.size();
    tree.run_ticks(10);
    EXPECT_EQ(seen.size(), writes);
}

TEST_F(SpringFixture, StartingAtTheTargetIsAtRestAtOnce) {
    int calls = 0;
    // Start equals target, so there is no motion, but the value is still written once so the
    // animated object receives it.
    Spring* s = make({.animated_callback = [&](const AnimatedValue&) { ++calls; }, .start = 0.5, .target = 0.5});
    EXPECT_TRUE(s->is_completed);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(s->is_physics_processing());
}

TEST_F(SpringFixture, DelayCountsSummedStepLengths) {
    Spring* s = make({.delay = 0.15});
    // Repeats the running sum step by step instead of using 0.15 * 60 = 9, because rounding in the
    // additions can decide whether the sum passes zero one step sooner or later.
    double elapsed = -0.15;
    int expected_step = 0;
    for (int i = 1; i <= 20 && !expected_step; ++i) {
        elapsed += engine::SceneTree::PHYSICS_STEP;
        if (elapsed > 0.0) expected_step = i;
    }
    for (int i = 1; i < expected_step; ++i) {
        tree.step_physics();
        EXPECT_EQ(s->value.as_number(), 0.0) << i;
    }
    tree.step_physics();
    EXPECT_GT(s->value.as_number(), 0.0);
}

TEST_F(SpringFixture, ImpulsesWithinTheCooldownAreWeakened) {
    Spring* s = make({.start = 0.0, .target = 0.0});
    // Setting even the same target wakes the spring; the next step must put it back to rest.
    s->set_target(0.0);
    tree.step_physics();  // a wake with nothing to do comes back to rest
    EXPECT_TRUE(s->is_completed);

    s->add_velocity(1.0);
    // An impulse of 1 adds 60 to the velocity.
    EXPECT_DOUBLE_EQ(s->velocity.as_number(), 60.0);
    s->add_velocity(1.0);  // same step: adds nothing
    EXPECT_DOUBLE_EQ(s->velocity.as_number(), 60.0);
    for (int i = 0; i < 3; ++i) tree.step_physics();  // 0.05 s later
    // The spring has been moving, so the gain is measured against the velocity just before the
    // impulse.
    double before = s->velocity.as_number();
    s->add_velocity(1.0);
    // After 0.05 s only a quarter of the impulse counts: 60 * 0.25 = 15.
    EXPECT_NEAR(s->velocity.as_number() - before, 60.0 * 0.25, 1e-6);
}

TEST_F(SpringFixture, ImpulsesDuringTheDelayAreNeverWeakened) {
    Spring* s = make({.start = 0.0, .target = 0.0, .delay = 1.0});
    s->set_target(0.0);
    s->add_velocity(1.0);
    s->add_velocity(1.0);
    // Both impulses count in full, 60 + 60, though outside a delay the second would add nothing in
    // the same step.
    EXPECT_DOUBLE_EQ(s->velocity.as_number(), 120.0);
}

TEST_F(SpringFixture, SkipToEmitsOnlyWhenMoving) {
    Spring* s = make({.start = 1.0, .target = 1.0});
    // Cleared so that only signals caused by skip_to are counted.
    completed = 0;
    s->skip_to(2.0);
    EXPECT_EQ(completed, 0);
    EXPECT_EQ(s->value.as_number(), 2.0);
    s->set_target(5.0);
    tree.step_physics();
    // Now the spring is moving, so skipping ends the motion: one signal, target moved along with
    // the value, velocity cleared.
    s->skip_to(3.0);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(s->target.as_number(), 3.0);
    EXPECT_EQ(s->velocity.as_number(), 0.0);
}

TEST_F(SpringFixture, VectorSpringWritesANodePropertyPerComponent) {
    auto* sprite = host->make_child<engine::Node2D>("Sprite");
    Spring* s = make({.animated_node = {sprite},
                      .animated_prop = "scale",
                      .start = engine::Vec2{1, 1},
                      .target = engine::Vec2{2, 1},
                      .stiffness = engine::Vec2{200, 280},
                      .damping = engine::Vec2{12, 15}});
    EXPECT_EQ(sprite->get_scale(), (engine::Vec2{1, 1}));
    tree.step_physics();
    EXPECT_GT(sprite->get_scale().x, 1.0f);
    // y starts on its own target, so it must stay still while x moves.
    EXPECT_EQ(sprite->get_scale().y, 1.0f);
    // Pushes y alone, so it has to leave its target and return before the spring can rest.
    s->add_velocity(engine::Vec2{0, 0.5});
    int steps = 0;
    // The step limit turns a spring that never rests into a failure instead of an endless loop.
    while (!s->is_completed && steps < 1000) {
        tree.step_physics();
        ++steps;
    }
    EXPECT_TRUE(s->is_completed);
    EXPECT_EQ(sprite->get_scale(), (engine::Vec2{2, 1}));
}

TEST_F(SpringFixture, SubPathsAndFreedObjectsEndTheWrite) {
    auto* a = host->make_child<engine::Node2D>("A");
    auto* b = host->make_child<engine::Node2D>("B");
    auto* c = host->make_child<engine::Node2D>("C");
    Spring* s = make({.animated_node = {a, b, c}, .animated_prop = "position:y", .start = 5.0, .target = 5.0});
    EXPECT_EQ(c->get_position().y, 5.0f);
    b->queue_free();
    // queue_free only marks the node; it is gone after the flush.
    tree.flush();
    // Nodes are written in list order and the write stops at the freed b, so a changes and c keeps
    // 5.
    s->set_value(7.0);
    EXPECT_EQ(a->get_position().y, 7.0f);
    EXPECT_EQ(c->get_position().y, 5.0f);  // after the freed one: not written this time
}

TEST_F(SpringFixture, ClampedSpringStaysAtTheLimit) {
    Spring* s = make({.start = 0.0, .target = 2.0, .clamp_values = {0.0, 1.0}});
    tree.run_ticks(200);
    // The target 2 lies beyond the limit 1, so the value is held there and, never getting near its
    // target, the spring does not complete.
    EXPECT_EQ(s->value.as_number(), 1.0);
    EXPECT_FALSE(s->is_completed);
}

TEST_F(SpringFixture, AutoDestroyFreesAfterComingToRest) {
    // A handle turns empty when the spring is freed, where a plain pointer would dangle.
    engine::Handle<Spring> h(make({.target = 0.02, .auto_destroy = true}));
    int guard = 0;
    while (h && guard++ < 200) tree.run_ticks(1);
    EXPECT_FALSE(h);
    EXPECT_EQ(completed, 1);
}

TEST_F(SpringFixture, PausedSpringWaitsUnlessAlwaysProcessing) {
    Spring* pausable = make({});
    Spring* always = make({.active_process_mode = engine::Node::ProcessMode::ALWAYS});
    tree.set_paused(true);
    tree.run_ticks(5);
    EXPECT_EQ(pausable->value.as_number(), 0.0);
    EXPECT_GT(always->value.as_number(), 0.0);
}

TEST_F(SpringFixture, ThreeDimensionalSpringMovesEachComponentWithItsOwnConstants) {
    std::vector<AnimatedValue> seen;
    Spring* s = make({.animated_callback = [&](const AnimatedValue& v) { seen.push_back(v); },
                      .start = AnimatedValue::vec3(0, 0, 0),
                      .target = AnimatedValue::vec3(1, 2, 3),
                      .stiffness = AnimatedValue::vec3(170, 300, 80),
                      .damping = AnimatedValue::vec3(25, 25, 4)});
    tree.step_physics();
    ASSERT_EQ(seen.size(), 2u);
    // First step from rest: velocity = k * d / 60, value = velocity / 60, per component.
    EXPECT_EQ(seen[1].kind, AnimatedValue::Kind::VEC3);
    // Damping plays no part yet because the velocity is still zero: x moves 170 / 3600, about
    // 0.047.
    EXPECT_NEAR(seen[1].c[0], 170.0 * 1 / 3600, 1e-12);
    EXPECT_NEAR(seen[1].c[1], 300.0 * 2 / 3600, 1e-12);
    EXPECT_NEAR(seen[1].c[2], 80.0 * 3 / 3600, 1e-12);
    // x, stiff and well damped, settles long before the loosely damped z; the spring moves on.
    bool x_settled_while_moving = false;
    for (int steps = 1; !s->is_completed && steps < 2000; ++steps) {
        tree.step_physics();
        // Both distance and speed must be small, since a swinging component can pass its target at
        // full speed.
        const bool x_at_rest = std::abs(1.0 - s->value.c[0]) < Spring::REST_THRESHOLD &&
                               std::abs(s->velocity.c[0]) < Spring::REST_THRESHOLD;
        const bool z_at_rest = std::abs(3.0 - s->value.c[2]) < Spring::REST_THRESHOLD &&
                               std::abs(s->velocity.c[2]) < Spring::REST_THRESHOLD;
        if (x_at_rest && !z_at_rest && !s->is_completed) x_settled_while_moving = true;
    }
    EXPECT_TRUE(x_settled_while_moving);
    EXPECT_TRUE(s->is_completed);
    // Exact equality holds because coming to rest sets the value to the target.
    EXPECT_EQ(s->value, AnimatedValue::vec3(1, 2, 3));
    const engine::Variant v = s->value.to_variant();
    ASSERT_EQ(v.type(), engine::Variant::Type::ARRAY);
    EXPECT_EQ(v.as_array().size(), 3u);
}

TEST_F(SpringFixture, InterpolateSwitchesTheAnimatedItemsToSmoothedDrawing) {
    auto* smoothed = host->make_child<engine::Node2D>("Smoothed");
    auto* plain = host->make_child<engine::Node2D>("Plain");
    // Both nodes begin with smoothing off, so a node that has it on afterwards got it from its
    // spring.
    smoothed->set_physics_interpolated(false);
    plain->set_physics_interpolated(false);
    make({.animated_node = {smoothed}, .animated_prop = "position:x"});
    make({.animated_node = {plain}, .animated_prop = "position:x", .interpolate = false});
    EXPECT_TRUE(smoothed->is_physics_interpolated());
    EXPECT_FALSE(plain->is_physics_interpolated());
}
