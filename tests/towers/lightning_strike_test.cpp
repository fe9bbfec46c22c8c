// The pooled lightning bolt: acquire and recycling, the jagged line, and the
// throttle under load.

#include <cmath>

#include <gtest/gtest.h>

#include "effects/lightning_strike.h"
#include "effects/lightning_strike_pool.h"
#include "engine/scene/scene_tree.h"
#include "support/level_teardown.h"
#include "support/upgrade_context.h"

namespace {

// Each test takes a bolt from the pool, gives it its end points and duration, starts it with run,
// and steps the tree to watch it finish or be taken over. A bolt counts as active only while it
// runs. When it completes it goes back under the pool, hidden, and the next acquire hands it out
// again with its settings reset. The values must therefore be set between acquire and run. The
// bolts live under a stage node, apart from the pool, so they can be freed while the pool stays.
class LightningStrikeTest : public ::testing::Test {
protected:
    // Members are initialised in the order they are declared, and both the context and the stage
    // dereference the tree, so it has to stay first.
    std::unique_ptr<engine::SceneTree> tree = std::make_unique<engine::SceneTree>();
    std::unique_ptr<test_support::UpgradeContext> context = std::make_unique<test_support::UpgradeContext>(*tree);
    engine::Node2D* stage = tree->get_root()->make_child<engine::Node2D>("Stage");

    void TearDown() override {
        // The context was built on the tree, so it is let go while the tree still exists.
        context.reset();
        test_support::end_level(tree);
    }
    LightningStrikePool& pool() { return LightningStrikePool::of(*tree); }
    LightningStrike* bolt_from(engine::Vec2 a, engine::Vec2 b, double duration = 0.5) {
        LightningStrike* bolt = LightningStrike::acquire(*stage);
        bolt->start_position = a;
        bolt->end_position = b;
        bolt->duration = duration;
        bolt->run();
        return bolt;
    }
};

TEST_F(LightningStrikeTest, ARunReturnsTheBoltToThePoolForTheNextUser) {
    LightningStrike* bolt = bolt_from({0, 0}, {300, 0});
    // The id is kept so that the bolt handed out later can be recognised as this same object.
    const engine::ObjectId id = bolt->get_instance_id();
    int completed = 0;
    bolt->completed.connect([&] { ++completed; }, stage);
    EXPECT_EQ(pool().get_active_count(), 1);
    // 18 ticks are 0.3 s of a 0.5 s run. That is past the halfway point at 0.25 s, so the width
    // has begun to fall, but before the end.
    tree->run_ticks(18);
    EXPECT_EQ(completed, 0);
    EXPECT_LT(bolt->get_current_width(), 16.0f);  // thinning out in its second half
    // This makes 35 ticks, about 0.58 s, so the run has ended.
    tree->run_ticks(17);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(pool().get_active_count(), 0);
    EXPECT_EQ(pool().get_idle_count(), 1);
    EXPECT_EQ(bolt->get_parent(), &pool());
    EXPECT_FALSE(bolt->is_visible());

    LightningStrike* again = LightningStrike::acquire(*stage);
    EXPECT_EQ(again->get_instance_id(), id);  // no new bolt once the pool is warm
    EXPECT_EQ(again->get_parent(), stage);
    EXPECT_TRUE(again->is_visible());
    EXPECT_FLOAT_EQ(again->get_current_width(), 16.0f);
    EXPECT_FALSE(again->start_position.has_value());
    EXPECT_DOUBLE_EQ(again->duration, 0.5);
}

TEST_F(LightningStrikeTest, TheFiftyFirstBoltTakesOverTheOldestWhichNeverCompletes) {
    std::vector<LightningStrike*> bolts;
    for (int i = 0; i < LightningStrikePool::DEFAULT_MAX_ACTIVE; ++i) bolts.push_back(bolt_from({0, 0}, {100, 0}, 2.0));
    int first_completed = 0;
    // The connection lives through the takeover, so one counter shows both that the run cut short
    // emits nothing and that the new run emits once.
    bolts[0]->completed.connect([&] { ++first_completed; }, stage);
    EXPECT_EQ(pool().get_active_count(), 50);

    LightningStrike* taken = LightningStrike::acquire(*stage);
    EXPECT_EQ(taken, bolts[0]);
    EXPECT_FALSE(taken->is_running());
    EXPECT_FALSE(taken->start_position.has_value());  // reset for its new user
    // The taken bolt is stopped and counts as active again only after its next run, so 49 are left
    // for the moment.
    EXPECT_EQ(pool().get_active_count(), 49);
    taken->start_position = engine::Vec2{0, 0};
    taken->end_position = {50, 0};
    taken->duration = 4.0;
    taken->run();
    EXPECT_EQ(pool().get_active_count(), 50);
    // 2.5 s have passed since the new run began: beyond the first run's 2 s, but short of the new
    // 4 s.
    tree->run_ticks(150);  // the first run would have ended after 2 s
    EXPECT_EQ(first_completed, 0);
    EXPECT_TRUE(taken->is_running());
    tree->run_ticks(100);
    EXPECT_EQ(first_completed, 1);  // the new run's own end
}

TEST_F(LightningStrikeTest, AcquireGivesUpAfterElevenAttempts) {
    // The second argument is the number of the attempt, so starting past the limit gives null
    // without taking a bolt.
    EXPECT_EQ(pool().acquire(*stage, LightningStrikePool::MAX_ACQUIRE_TRIES + 1), nullptr);
    // A maximum below one is raised to one.
    pool().set_max_active(0);
    EXPECT_EQ(pool().get_max_active(), 1);
}

TEST_F(LightningStrikeTest, SegmentsGetMoreVerticesTheLongerTheyAre) {
    struct Case {
        float length;
        size_t points;
    };
    // 1 + (c − 1) + 1 points for c = ceil(clamp((L/50)², 1, 7)).
    const Case cases[] = {{30, 2}, {50, 2}, {60, 3}, {100, 5}, {132, 8}, {500, 8}};
    // For a length of 60, (60/50)² = 1.44 rounds up to 2, which gives 3 points. For 132 it is
    // 6.97, so 7 and 8 points, and 500 is held at the same upper limit.
    for (const Case& c : cases) {
        LightningStrike* bolt = bolt_from({0, 0}, {c.length, 0});
        bolt->rebuild_line();
        const std::vector<engine::Vec2>& line = bolt->get_line_points();
        ASSERT_EQ(line.size(), c.points) << "length " << c.length;
        EXPECT_EQ(line.front(), (engine::Vec2{0, 0}));
        EXPECT_EQ(line.back(), (engine::Vec2{c.length, 0}));
        // Each inner vertex advances L/7 toward its end, deflected at most 27°.
        for (size_t i = 1; i + 1 < line.size(); ++i) {
            // The bolt lies along the x axis, so the angle of a step from that axis is its
            // deflection, and the absolute value folds both sides together. The loop stops before
            // the step into the end point, which has to land there whatever its angle.
            const engine::Vec2 step = line[i] - line[i - 1];
            const double angle = std::atan2(std::fabs(step.y), step.x);
            EXPECT_LE(angle, LightningStrike::SUB_SEGMENT_MAX_RANDOM_ROTATION + 0.05);
        }
    }
}

TEST_F(LightningStrikeTest, TheLineFollowsLiveTargetsAndDropsDeadOnes) {
    auto* a = stage->make_child<engine::Node2D>();
    auto* b = stage->make_child<engine::Node2D>();
    a->set_position({100, 0});
    b->set_position({200, 0});
    LightningStrike* bolt = LightningStrike::acquire(*stage);
    bolt->start_position = engine::Vec2{0, 0};
    bolt->end_position = {999, 999};  // ignored while there are targets
    // Targets are held as handles, so the bolt can notice that a node has been freed instead of
    // reading a dead pointer.
    bolt->targets = {engine::Handle<engine::Node2D>(a), engine::Handle<engine::Node2D>(b)};
    bolt->run();
    EXPECT_EQ(bolt->get_anchor_points(), (std::vector<engine::Vec2>{{0, 0}, {100, 0}, {200, 0}}));
    b->set_position({200, 80});
    tree->run_ticks(1);
    // One tick is enough for the bolt to read the target's position again.
    EXPECT_EQ(bolt->get_line_points().back(), (engine::Vec2{200, 80}));
    a->queue_free();
    tree->run_ticks(1);
    // The start now connects directly to the target that is left. The freed one leaves no gap and
    // does not end the run.
    EXPECT_EQ(bolt->get_anchor_points(), (std::vector<engine::Vec2>{{0, 0}, {200, 80}}));
}

TEST_F(LightningStrikeTest, AWideBoltMadeFromItsSceneKeepsItsWidthWhenReused) {
    auto made = LightningStrike::Scene::instantiate({{"line_width", 48.0}});
    // The stage takes ownership of the bolt, so rail only borrows it.
    auto* rail = static_cast<LightningStrike*>(stage->add_child(std::move(made)));
    rail->start_position = engine::Vec2{0, 0};
    rail->end_position = {400, 0};
    EXPECT_FLOAT_EQ(rail->get_current_width(), 48.0f);
    rail->run();
    EXPECT_EQ(rail->get_anchor_points().size(), 2u);  // start to end when nothing is hit
    tree->run_ticks(40);
    // This bolt was never acquired from the pool, yet it joins the idle ones when its run ends.
    ASSERT_EQ(pool().get_idle_count(), 1);
    LightningStrike* reused = LightningStrike::acquire(*stage);
    EXPECT_EQ(reused, rail);
    // The reset on reuse keeps the bolt's own line width; it does not go back to 16.
    EXPECT_FLOAT_EQ(reused->get_current_width(), 48.0f);
}

TEST_F(LightningStrikeTest, UnderLoadBoltsRebuildEveryThirdStepInThreeGroups) {
    // Each acquire counts the bolts running before its own starts: the 41st sees 40, which is
    // still allowed, and the 42nd sees 41, which turns the throttle on. Runs of 5 s keep any bolt
    // from ending meanwhile.
    for (int i = 0; i < 41; ++i) bolt_from({0, 0}, {300, 0}, 5.0);
    EXPECT_FALSE(pool().is_throttled());  // counted at the last acquire: 40 running
    LightningStrike* last = bolt_from({0, 0}, {300, 0}, 5.0);
    EXPECT_TRUE(pool().is_throttled());
    int rebuilt = 0;
    std::vector<engine::Vec2> previous = last->get_line_points();
    // Nine steps hold three full rounds of three, so a bolt rebuilds three times whichever group
    // it is in.
    for (int i = 0; i < 9; ++i) {
        tree->run_ticks(1);
        // A rebuild draws new random deflections, so changed points mean a rebuild and equal
        // points mean the step was skipped.
        if (last->get_line_points() != previous) ++rebuilt;
        previous = last->get_line_points();
    }
    EXPECT_EQ(rebuilt, 3);
}

} // namespace

namespace {

TEST_F(LightningStrikeTest, BoltsFreedWithTheirLevelLeaveThePool) {
    bolt_from({0, 0}, {100, 0});
    bolt_from({0, 0}, {200, 0});
    EXPECT_EQ(pool().get_active_count(), 2);
    // The bolts are children of the stage and are freed with it in the middle of their runs. The
    // pool has to drop them from its counts, or it could later hand out a freed bolt.
    stage->queue_free();
    tree->run_ticks(1);
    EXPECT_EQ(pool().get_active_count(), 0);
    EXPECT_EQ(pool().get_idle_count(), 0);
    // The pool itself stays for the next level.
    EXPECT_EQ(LightningStrikePool::find(*tree), &pool());
}

} // namespace
