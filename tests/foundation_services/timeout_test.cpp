/*
 * Drives the wait, debounce, throttle and game-clock calls of the Timeout that a TestWorld's
 * services hand out. No real time passes: a test moves the tree by hand, with run_ticks or
 * run_seconds or by stepping it directly, then checks which callbacks ran and when. The Flag node
 * holds the coroutines that are started with detach, and they leave their progress in plain fields
 * for the test to read.
 */
#include <gtest/gtest.h>

#include "test_world.h"
#include "utilities/timeout.h"

namespace {

struct Flag : engine::Node {
    bool done = false;
    double done_at = -1;
    // `now` is called after the wait has resumed, so `done_at` is the caller's clock at that
    // moment and not at the start.
    engine::Task<> wait(Timeout& t, double s, bool always, std::function<double()> now) {
        co_await t.seconds(s, always);
        done = true;
        done_at = now();
    }
    int frames_seen = 0;
    engine::Task<> frames(Timeout& t) {
        co_await t.next_process_frame();
        ++frames_seen;
        co_await t.next_physics_frame();
        ++frames_seen;
    }
};

}  // namespace

TEST(Timeout, SecondsWaitUnderPauseAndTimeScale) {
    struct Case {
        bool process_always;
        double time_scale;
        double pause_from, pause_to;   // real seconds
        double expected_real_seconds;  // when a 2 s wait ends
    };
    // Traced for the third row: at 5x, the 0.2 s before the pause use up one game second of the
    // two, the pause adds 10 s, and the other game second takes 0.2 s more, giving 10.4. In the
    // last row the wait is over at 2 s, before the pause at 5 s, so the pause has no effect.
    const Case cases[] = {
        {false, 1.0, 1.0, 11.0, 12.0},
        {true, 1.0, 1.0, 11.0, 2.0},
        {false, 5.0, 0.2, 10.2, 10.4},
        {true, 5.0, 0.2, 10.2, 0.4},
        {false, 1.0, 5.0, 6.0, 2.0},
    };
    for (const Case& c : cases) {
        TestWorld world;
        auto& tree = *world.tree;
        tree.set_time_scale(c.time_scale);
        Flag* f = tree.get_root()->make_child<Flag>();
        double real = 0.0;
        detach(f->wait(world.services->timeout(), 2.0, c.process_always, [&] { return real; }));
        const double frame = 1.0 / 120.0;
        // The 20 s bound ends the loop if a wait never resumes; the longest expected one takes 12
        // s.
        while (real < 20.0 && !f->done) {
            // `real` is a sum of 1/120 steps and carries rounding error; the 1e-9 margin keeps the
            // pause from starting or ending one frame late.
            tree.set_paused(real >= c.pause_from - 1e-9 && real < c.pause_to - 1e-9);
            real += frame;
            tree.advance(frame);
        }
        ASSERT_TRUE(f->done);
        // 0.02 s is a little more than two of the 1/120 s frames.
        EXPECT_NEAR(f->done_at, c.expected_real_seconds, 0.02) << c.process_always << " x" << c.time_scale;
    }
}

TEST(Timeout, GameClockStopsInPauseAndFollowsSpeed) {
    TestWorld world;
    Timeout& t = world.services->timeout();
    world.run_ticks(60);
    // The world's own clock reads 60 * 16 = 960 here, because 1000 / 60 is an integer division, so
    // a result of 1000 has to come from the game time of the steps.
    EXPECT_NEAR(t.get_game_ticks_msec(), 1000.0, 1e-6);
    world.tree->set_paused(true);
    world.run_ticks(120);
    EXPECT_NEAR(t.get_game_ticks_msec(), 1000.0, 1e-6);
    world.tree->set_paused(false);
    world.tree->set_time_scale(5.0);
    for (int i = 0; i < 12; ++i) world.tree->advance(1.0 / 60);  // 0.2 s of real time at 5x: one game second
    EXPECT_NEAR(t.get_game_ticks_msec(), 2000.0, 1e-6);
}

TEST(Timeout, FrameWaitsEndOnTheNextFrameAlsoInPause) {
    TestWorld world;
    world.tree->set_paused(true);
    Flag* f = world.tree->get_root()->make_child<Flag>();
    f->set_process_mode(engine::Node::ProcessMode::ALWAYS);
    detach(f->frames(world.services->timeout()));
    // detach has run the coroutine up to its first co_await and no further. The steps below must
    // come in the order of its awaits: a process frame, then a physics frame.
    EXPECT_EQ(f->frames_seen, 0);
    world.tree->step_process(1.0 / 60);
    EXPECT_EQ(f->frames_seen, 1);
    world.tree->step_physics();
    EXPECT_EQ(f->frames_seen, 2);
}

TEST(Timeout, DebounceGivesOneCallAfterTheLastOfABurst) {
    TestWorld world;
    Timeout& t = world.services->timeout();
    std::vector<std::pair<int, int64_t>> calls;
    auto fn = t.debounce<int>([&](int v) { calls.push_back({v, world.now_msec}); }, 1.0);
    // The calls are 0.1 s apart, well inside the 1 s delay, so the callback stays pending through
    // the whole burst.
    for (int i = 1; i <= 20; ++i) {
        fn(i);
        world.run_ticks(6);  // 0.1 s apart
    }
    // Six ticks moved the clock by 96 ms since the last call, so this lies 4 ms before it.
    int64_t last_call = world.now_msec - 100;
    world.run_seconds(2.0);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].first, 20);
    // Sixty ticks show as 960 ms on this clock, and with the 4 ms above as 964; the 40 ms
    // tolerance takes that in.
    EXPECT_NEAR(static_cast<double>(calls[0].second - last_call), 1000.0, 40.0);
    // A later call starts a new cycle.
    fn(99);
    world.run_seconds(1.5);
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[1].first, 99);
}

TEST(Timeout, ThrottleCallsBackAtTheEndOfEachWindow) {
    TestWorld world;
    Timeout& t = world.services->timeout();
    std::vector<std::pair<int, int64_t>> calls;
    auto fn = t.throttle<int>([&](int v) { calls.push_back({v, world.now_msec}); }, 0.05);

    // A single call: nothing at once, the callback a delay later.
    fn(1);
    EXPECT_TRUE(calls.empty());
    // Four ticks are about 0.067 s, just past the 0.05 s window.
    world.run_ticks(4);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].first, 1);

    // Called every frame for 0.5 s: about every 0.05 s, always the newest value.
    calls.clear();
    int value = 0;
    for (int i = 0; i < 30; ++i) {
        fn(++value);
        world.run_ticks(1);
    }
    // Thirty ticks are 0.5 s, which holds ten windows of 0.05 s; the range allows for windows that
    // do not end exactly on a frame.
    EXPECT_GE(calls.size(), 8u);
    EXPECT_LE(calls.size(), 11u);
    for (auto& [v, when] : calls) EXPECT_LE(v, value);
    // The last call came before the final tick, so it is one tick of 16 ms back.
    int64_t last_call = world.now_msec - 1000 / 60;
    world.run_seconds(0.5);
    // The newest value arrives within one window of the last call, then silence.
    EXPECT_EQ(calls.back().first, value);
    // 50 ms for the window and 17 for the frame in which its end is noticed.
    EXPECT_LE(calls.back().second - last_call, 50 + 17);
    size_t settled = calls.size();
    world.run_seconds(0.5);
    EXPECT_EQ(calls.size(), settled);
}

TEST(Timeout, CallablesOfAFreedOwnerIgnoreCalls) {
    TestWorld world;
    Timeout& t = world.services->timeout();
    auto* owner = world.tree->get_root()->make_child<engine::Node>("Owner");
    int called = 0;
    auto fn = t.debounce<>([&] { ++called; }, 0.1, owner);
    fn();
    owner->queue_free();
    // The first call is still pending when the owner goes: one tick is shorter than the 0.1 s
    // delay. The test thus covers both a pending callback and a call made afterwards.
    world.run_ticks(1);
    fn();
    world.run_seconds(0.5);
    EXPECT_EQ(called, 0);
}

TEST(Timeout, SignalCallbacksDisconnectWhenTheOwnerLeaves) {
    TestWorld world;
    Timeout& t = world.services->timeout();
    engine::Signal<int> changed;
    auto* owner = world.tree->get_root()->make_child<engine::Node>("Owner");
    std::vector<int> got;
    t.debounced_signal_callback(changed, [&](const int& v) { got.push_back(v); }, 0.1, owner);
    changed.emit(1);
    changed.emit(2);
    world.run_seconds(0.3);
    // Both emits fall inside one 0.1 s delay, so the value of the second one is what arrives.
    EXPECT_EQ(got, std::vector<int>{2});

    // Leaving the tree disconnects once; coming back does not reconnect.
    auto detached = world.tree->get_root()->remove_child(owner);
    // The same node goes back in, so the silence that follows comes from the lost connection and
    // not from a dead owner.
    world.tree->get_root()->add_child(std::move(detached));
    changed.emit(3);
    world.run_seconds(0.3);
    EXPECT_EQ(got, std::vector<int>{2});
}

TEST(Timeout, DebounceTimerPausesWithItsOwner) {
    TestWorld world;
    Timeout& t = world.services->timeout();
    int called = 0;
    auto fn = t.debounce<>([&] { ++called; }, 0.5);
    fn();
    world.tree->set_paused(true);
    // Four times the delay passes in the pause. No tick ran before it, so the full 0.5 s is still
    // to go afterwards and fits into the 0.6 s below.
    world.run_seconds(2.0);
    EXPECT_EQ(called, 0);
    world.tree->set_paused(false);
    world.run_seconds(0.6);
    EXPECT_EQ(called, 1);
}
