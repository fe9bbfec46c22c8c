/*
 * Checks SceneTree's lifecycle order, node lookup, fixed-step clock and pause, and the Task
 * coroutines that wait on that clock or on signals. Time is driven by hand: run_ticks and
 * step_physics run physics steps of 1/60 s directly, while advance takes a frame's real time and
 * works out how many steps are due. Some tests replace the tree's clock so that the measured cost
 * of a step is known. Recorder shows lifecycle and process calls, Waiter shows whether a suspended
 * wait resumed.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/task.h"
#include "engine/scene/scene_tree.h"

using namespace engine;

namespace {

// Null except in the lifecycle test; Recorder checks it, since other tests use Recorder just for
// its counters.
std::vector<std::string>* g_events = nullptr;

// Records its lifecycle notifications so tests assert their order.
class Recorder : public Node {
public:
    explicit Recorder(std::string name) : Node(std::move(name)) {}
    int physics_steps = 0;
    int frames = 0;

protected:
    void _enter_tree() override { log("enter"); }
    void _ready() override { log("ready"); }
    void _exit_tree() override { log("exit"); }
    void _physics_process(double) override { ++physics_steps; }
    void _process(double) override { ++frames; }

private:
    void log(const char* what) {
        if (g_events) g_events->push_back(get_name() + ":" + what);
    }
};

class Waiter : public Node {
public:
    int resumed = 0;
    Task<> wait_then_count(double seconds, bool process_always) {
        co_await wait_seconds(seconds, process_always);
        ++resumed;
    }
    // The coroutine keeps a reference and a pointer while suspended, so the signal and the int
    // must outlive the wait.
    Task<> wait_for(Signal<int>& sig, int* out) {
        int v = co_await sig;
        *out = v;
        ++resumed;
    }
};

} // namespace

TEST(SceneTree, LifecycleOrder) {
    std::vector<std::string> events;
    g_events = &events;
    {
        // The tree dies at the end of this scope, while the vector still exists and g_events still
        // points to it, so anything logged during teardown has a place to go.
        SceneTree tree;
        auto parent = std::make_unique<Recorder>("P");
        // The children join a parent that is still outside the tree, so nothing is logged until
        // add_child below.
        parent->make_child<Recorder>("C1");
        parent->make_child<Recorder>("C2");
        Node* p = tree.get_root()->add_child(std::move(parent));
        // Entering runs from parent to children, ready from children to parent, so a node's _ready
        // can count on its children being ready.
        EXPECT_EQ(events, (std::vector<std::string>{"P:enter", "C1:enter", "C2:enter", "C1:ready", "C2:ready",
                                                     "P:ready"}));
        events.clear();
        p->queue_free();
        EXPECT_TRUE(events.empty());  // deferred to the flush point
        tree.step_physics();
        // Leaving undoes the entering order: last child first, parent at the end.
        EXPECT_EQ(events, (std::vector<std::string>{"C2:exit", "C1:exit", "P:exit"}));
    }
    g_events = nullptr;
}

TEST(SceneTree, PathsGroupsAndUniqueNames) {
    SceneTree tree;
    Node* a = tree.get_root()->make_child<Node>("A");
    Node* b = a->make_child<Node>("B");
    Node* b2 = a->make_child<Node>("B");
    EXPECT_EQ(b2->get_name(), "B2");
    EXPECT_EQ(tree.get_root()->get_node_or_null("A/B"), b);
    EXPECT_EQ(b->get_node_or_null("../B2"), b2);
    EXPECT_EQ(b->get_node_or_null("/root/A"), a);
    {
        LogCapture capture;
        EXPECT_EQ(a->get_node("Missing"), nullptr);
        EXPECT_TRUE(capture.contains("Missing"));
    }
    // B2 joins before B although it comes later in the tree, so the check below tells join order
    // from tree order.
    b2->add_to_group("enemies");
    b->add_to_group("enemies");
    auto members = tree.get_nodes_in_group("enemies");
    ASSERT_EQ(members.size(), 2u);
    EXPECT_EQ(members[0], b2);  // join order
    b2->queue_free();
    tree.step_physics();
    EXPECT_EQ(tree.get_group_size("enemies"), 1);
}

TEST(SceneTree, GameClockCountsWholeTicks) {
    SceneTree tree;
    tree.run_ticks(2160);
    EXPECT_EQ(tree.get_game_ticks(), 2160u);
    // 2160 / 60 is exactly 36, so the time is compared without a tolerance; adding 1/60 up 2160
    // times could drift.
    EXPECT_EQ(tree.get_game_time(), 36.0);
    tree.set_paused(true);
    tree.run_ticks(60);
    EXPECT_EQ(tree.get_game_ticks(), 2160u);  // the clock stops in pause
    EXPECT_EQ(tree.get_physics_frames(), 2220u);
}

TEST(SceneTree, TimeScaleRunsMoreFixedStepsNotLongerOnes) {
    SceneTree tree;
    auto* r = tree.get_root()->make_child<Recorder>("R");
    r->set_physics_process(true);
    tree.set_time_scale(5.0);
    // Six frames are 0.1 s of real time, or 0.5 s at 5x, which makes 30 steps of 1/60 s.
    for (int i = 0; i < 6; ++i) tree.advance(1.0 / 60.0);
    EXPECT_EQ(r->physics_steps, 30);
}

namespace {
int lines_with(const LogCapture& capture, std::string_view needle) {
    int n = 0;
    // Adds 0 or 1 per line, so a line that holds the text twice counts once.
    for (const auto& l : capture.lines()) n += l.text.find(needle) != std::string::npos;
    return n;
}
} // namespace

TEST(SceneTree, SpeedUpRunsEveryDueStepAtAnyFrameRate) {
    for (int fps : {30, 60, 144}) {
        for (int scale : {1, 5, 10}) {
            SCOPED_TRACE(std::to_string(fps) + " Hz at " + std::to_string(scale) + "x");
            SceneTree tree;
            // A clock that stands still makes steps look free, so the time budget never cuts a
            // frame short.
            tree.set_clock([] { return 0.0; });
            tree.set_time_scale(scale);
            LogCapture capture;
            int steps = 0;
            // Steps rarely divide evenly among frames: 144 Hz at 5x needs 600 steps in 288 frames,
            // about 2.08 each, so the remainder must carry over for the total to come out right.
            for (int f = 0; f < 2 * fps; ++f) steps += tree.advance(1.0 / fps);
            EXPECT_EQ(steps, 2 * 60 * scale);  // two real seconds
            EXPECT_EQ(capture.count(LogLevel::WARNING), 0);
        }
    }
}

TEST(SceneTree, SlowStepsCarryOverAndDropTimeOnlyPastTheBacklog) {
    SceneTree tree;
    double now = 0.0;
    double step_cost = 0.02;  // wall seconds per step: far too slow for 10x
    tree.set_clock([&] { return now; });
    // Each physics step moves the fake clock by its cost, so three steps take 0.06 s of a frame
    // that has ten due.
    tree.physics_frame.connect([&] { now += step_cost; });
    tree.set_time_scale(10.0);
    LogCapture capture;
    int steps = 0;
    for (int f = 0; f < 60; ++f) {
        const int ran = tree.advance(1.0 / 60.0);
        EXPECT_EQ(ran, 3) << "the budget stops the steps, the frame still comes";
        steps += ran;
    }
    EXPECT_EQ(steps, 180);
    // Sixty slow frames in a row give a single warning, not one a frame.
    EXPECT_EQ(lines_with(capture, "cannot keep up"), 1);
    // The machine keeps up again: the carried backlog (0.25 s real at 10x) runs.
    step_cost = 0.0;
    // 0.25 s * 10 * 60 = 150 steps, this frame's own ten included; with the backlog gone, the next
    // frame is back to ten.
    EXPECT_EQ(tree.advance(1.0 / 60.0), 150);
    EXPECT_EQ(tree.advance(1.0 / 60.0), 10);
    EXPECT_EQ(lines_with(capture, "cannot keep up"), 1);
}

TEST(SceneTree, AStallCatchesUpAQuarterSecondAndBadFrameTimesRunNothing) {
    SceneTree tree;
    tree.set_clock([] { return 0.0; });
    LogCapture capture;
    // Of the 2 s only 0.25 s is made up, which is 15 steps; the other 1.75 s is dropped and
    // reported for each stall.
    EXPECT_EQ(tree.advance(2.0), 15);
    EXPECT_EQ(tree.advance(2.0), 15);
    EXPECT_EQ(lines_with(capture, "skipped 1.75 s"), 2);
    EXPECT_EQ(lines_with(capture, "cannot keep up"), 0) << "a stall is not a slow machine";
    for (double bad : {-1.0, std::nan(""), std::numeric_limits<double>::infinity()}) {
        EXPECT_EQ(tree.advance(bad), 0);
    }
    EXPECT_EQ(lines_with(capture, "not a time"), 3);
    EXPECT_EQ(tree.advance(1.0 / 60.0), 1) << "a bad frame leaves the clock as it was";
}

TEST(SceneTree, PauseStopsPausableNodesButNotAlwaysOnes) {
    SceneTree tree;
    auto* world = tree.get_root()->make_child<Recorder>("World");
    auto* menu = tree.get_root()->make_child<Recorder>("Menu");
    auto* menu_child = menu->make_child<Recorder>("Button");
    // Turned on for all three, so World's count of 0 comes from the pause and not from processing
    // being off.
    for (Recorder* r : {world, menu, menu_child}) r->set_physics_process(true);
    menu->set_process_mode(Node::ProcessMode::ALWAYS);
    tree.set_paused(true);
    tree.run_ticks(10);
    EXPECT_EQ(world->physics_steps, 0);
    EXPECT_EQ(menu->physics_steps, 10);
    EXPECT_EQ(menu_child->physics_steps, 10);  // inherits ALWAYS
    tree.set_paused(false);
    tree.run_ticks(1);
    EXPECT_EQ(world->physics_steps, 1);
}

TEST(Task, PauseStopsPausableWaitButNotPauseImmuneOne) {
    SceneTree tree;
    auto* game = tree.get_root()->make_child<Waiter>();
    auto* menu = tree.get_root()->make_child<Waiter>();
    // The two waits differ only in the flag that lets the second one run on during a pause.
    detach(game->wait_then_count(2.0, false));
    detach(menu->wait_then_count(2.0, true));
    tree.run_ticks(60);  // 1 s
    tree.set_paused(true);
    tree.run_ticks(600);  // 10 s paused
    EXPECT_EQ(game->resumed, 0);
    EXPECT_EQ(menu->resumed, 1);
    tree.set_paused(false);
    // 60 + 59 = 119 ticks, one short of the 120 that 2 s needs.
    tree.run_ticks(59);
    EXPECT_EQ(game->resumed, 0);
    tree.run_ticks(2);
    EXPECT_EQ(game->resumed, 1);
}

TEST(Task, FreedOwnersPendingWaitsNeverResume) {
    SceneTree tree;
    auto* w = tree.get_root()->make_child<Waiter>();
    Handle<Waiter> handle(w);
    Signal<int> sig;
    int out = 0;
    detach(w->wait_then_count(0.5, false));
    detach(w->wait_for(sig, &out));
    // Taken after both waits are suspended, so the count includes them and must fall by exactly
    // two.
    size_t live_before = detail::TaskRegistry::live_count();
    w->queue_free();
    // The free happens in this step; w dangles from here on, and only the handle may be asked.
    tree.step_physics();
    EXPECT_FALSE(handle);
    EXPECT_EQ(detail::TaskRegistry::live_count(), live_before - 2);
    // Long enough for the 0.5 s wait to end, and the emit would write 5 to out if the other wait
    // were still connected.
    tree.run_ticks(60);
    sig.emit(5);
    EXPECT_EQ(out, 0);
}

TEST(Task, AwaitsSignalArgumentsAndNestedTasks) {
    SceneTree tree;
    auto* w = tree.get_root()->make_child<Waiter>();
    Signal<int> sig;
    int out = 0;
    // The call runs the coroutine up to its co_await at once, so it is already listening when the
    // signal is emitted.
    Task<> t = w->wait_for(sig, &out);
    EXPECT_FALSE(t.is_done());
    sig.emit(42);
    EXPECT_TRUE(t.is_done());
    EXPECT_EQ(out, 42);

    auto inner = [](TaskOwner, Signal<>& s) -> Task<int> {
        co_await s;
        co_return 7;
    };
    Signal<> go;
    int got = 0;
    // Kept in a named variable because the captures live in the lambda object, which has to
    // outlive the suspended coroutine.
    auto outer = [&](TaskOwner owner) -> Task<> {
        got = co_await inner(owner, go);
    };
    detach(outer(TaskOwner{w}));
    EXPECT_EQ(got, 0);
    // One emit finishes the inner task and, through its result, the outer one before it returns.
    go.emit();
    EXPECT_EQ(got, 7);
}

TEST(Task, TimerSignalAndFrameWaits) {
    SceneTree tree;
    auto* w = tree.get_root()->make_child<Waiter>();
    std::vector<uint64_t> stamps;
    auto body = [&](TaskOwner) -> Task<> {
        co_await tree.create_timer(0.5, false, true).timeout;
        stamps.push_back(tree.get_physics_frames());
        co_await next_physics_frame();
        stamps.push_back(tree.get_physics_frames());
    };
    detach(body(TaskOwner{w}));
    tree.run_ticks(40);
    // 0.5 s is 30 ticks, and the frame wait resumes on the very next one.
    EXPECT_EQ(stamps, (std::vector<uint64_t>{30, 31}));
}
