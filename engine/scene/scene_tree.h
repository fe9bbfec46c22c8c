#pragma once
// SceneTree: the root of the node tree and the game loop's clock.
//
// Time: physics runs in fixed steps of exactly 1/60 s of game time. The time
// scale changes how many steps run per real second, never the step length,
// so a level plays out the same at any speed. Frames (process) get the real
// frame time multiplied by the time scale. The game clock counts whole
// unpaused physics ticks: 2160 ticks are exactly 36.0 s.
//
// Pause stops pausable nodes, pausable waits and the game clock; frames and
// physics steps go on, so pause-immune nodes and waits keep running.
//
// Speed-up: a frame runs every step its scaled time asks for, however many
// that is. Time is dropped only when the machine truly cannot keep up: the
// steps of one frame stop after STEP_BUDGET_SECONDS of wall time and the rest
// is carried; a backlog past MAX_BACKLOG_SECONDS of real time (scaled) is
// dropped, with one warning. A single long frame (a stall) is cut to that
// backlog too, with an info line.
//
// Structural changes requested during a step (queue_free, deferred calls)
// run at the flush point at the end of that step.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/signal.h"
#include "engine/core/task.h"
#include "engine/input/input.h"
#include "engine/scene/node.h"

namespace engine {

/// A one-shot timer owned by the tree; freed at the flush after it fires.
class SceneTreeTimer : public Object {
    ENGINE_CLASS(SceneTreeTimer, Object)

public:
    Signal<> timeout;
    double time_left = 0.0;
    bool process_always = false;
    bool process_in_physics = false;
    bool fired = false;
};

class SceneTree {
public:
    static constexpr int PHYSICS_TICKS_PER_SECOND = 60;
    static constexpr double PHYSICS_STEP = 1.0 / PHYSICS_TICKS_PER_SECOND;
    /// Wall seconds one frame may spend on physics steps before it carries the rest.
    static constexpr double STEP_BUDGET_SECONDS = 0.05;
    /// Real seconds of due steps (times the time scale) kept before time is dropped.
    static constexpr double MAX_BACKLOG_SECONDS = 0.25;
    /// Rounds of deferred calls and deletions one flush runs before it gives up until the next.
    static constexpr int MAX_FLUSH_ROUNDS = 64;

    /// A monotonic wall clock in seconds.
    using Clock = std::function<double()>;

    SceneTree();
    ~SceneTree();
    SceneTree(const SceneTree&) = delete;
    SceneTree& operator=(const SceneTree&) = delete;

    /// The tree created last and still alive (the game has one).
    static SceneTree* current();

    Node* get_root() const { return root_.get(); }

    // --- loop -----------------------------------------------------------------
    /// Advances by `real_seconds` of wall time: runs the fixed steps due
    /// (real_seconds x time scale; see the budget above) and then one frame.
    /// Returns the number of physics steps run.
    int advance(double real_seconds);
    /// Replaces the wall clock the step budget reads (tests pass a fake one);
    /// an empty clock restores the steady clock.
    void set_clock(Clock clock);
    /// Runs exactly one fixed physics step and its flush.
    void step_physics();
    /// Runs one frame of `real_delta` seconds (scaled by the time scale) and its flush.
    void step_process(double real_delta);
    /// Headless driver: `ticks` fixed steps, with one frame of one step's
    /// length after each, as fast as the CPU allows.
    void run_ticks(int ticks);

    void set_paused(bool paused) { paused_ = paused; }
    bool is_paused() const { return paused_; }
    /// Game speed: 1 normal, 5 or 10 in a sped-up level.
    void set_time_scale(double scale) { time_scale_ = scale > 0.0 ? scale : 0.0; }
    double get_time_scale() const { return time_scale_; }

    /// Physics steps run since start, paused or not (the physics frame counter).
    uint64_t get_physics_frames() const { return physics_frames_; }
    /// Frames run since start.
    uint64_t get_process_frames() const { return process_frames_; }
    /// Unpaused physics ticks since start: the game clock.
    uint64_t get_game_ticks() const { return game_ticks_; }
    /// Game clock in seconds: game ticks / 60.
    double get_game_time() const { return static_cast<double>(game_ticks_) / PHYSICS_TICKS_PER_SECOND; }
    bool is_in_physics_step() const { return in_physics_; }
    /// Whether anything has drawn this tree (SceneDrawer::draw says so); never in a
    /// headless run. Cosmetics that only show when drawn may skip their work without.
    bool is_drawn() const { return drawn_; }
    void note_drawn() { drawn_ = true; }
    /// How far the time since the last physics step has run towards the next one, 0 to 1
    /// (smoothing draws moving nodes that far between their last two steps).
    double get_physics_step_fraction() const {
        const double f = accumulator_ / PHYSICS_STEP;
        return f < 0.0 ? 0.0 : f > 1.0 ? 1.0 : f;
    }

    // --- timers and waits -------------------------------------------------------
    /// A one-shot timer whose `timeout` fires after `seconds` of scaled time.
    /// Unless `process_always`, it stops while paused. The reference is valid
    /// until it fires.
    SceneTreeTimer& create_timer(double seconds, bool process_always = false, bool process_in_physics = false);
    /// Resumes `task` after `seconds` (see create_timer for the flags).
    void add_wait(TaskId task, double seconds, bool process_always, bool process_in_physics);
    void add_wait_next_frame(TaskId task);
    void add_wait_next_physics(TaskId task);

    // --- deferred work ------------------------------------------------------------
    /// Runs `fn` at the next flush point (after the current step).
    void call_deferred(std::function<void()> fn);
    /// Frees `node` at the next flush point; Node::queue_free calls this.
    void queue_delete(Node* node);
    /// Runs the flush point now: deferred calls, then deletions, until none
    /// remain (at most MAX_FLUSH_ROUNDS rounds; the rest waits for the next flush).
    void flush();

    // --- groups ---------------------------------------------------------------------
    /// The nodes of `group` in the tree, in the order they joined (a copy).
    std::vector<Node*> get_nodes_in_group(std::string_view group) const;
    Node* get_first_node_in_group(std::string_view group) const;
    int get_group_size(std::string_view group) const;

    // --- input ----------------------------------------------------------------------
    /// Delivers an event: first to nodes of the input pass (Node::_input), then
    /// to the UI hook (which may consume it), then to nodes that process
    /// unhandled input, and last to the pick hook (world objects under the
    /// pointer). Node stages run deepest and latest first; an event marked
    /// handled goes no further.
    void push_input(const InputEvent& event);
    void set_input_as_handled() { input_handled_ = true; }
    bool is_input_handled() const { return input_handled_; }
    /// The widget layer installs this; it returns true when it consumed the event.
    void set_ui_input_hook(std::function<bool(const InputEvent&)> hook) { ui_input_hook_ = std::move(hook); }
    /// World picking installs this. It sees every event last, with whether an earlier
    /// stage handled it (then it only learns that the pointer is taken).
    void set_pick_input_hook(std::function<void(const InputEvent&, bool handled)> hook) {
        pick_input_hook_ = std::move(hook);
    }

    /// Action and pointer state, updated by push_input.
    Input& get_input() { return input_; }
    const Input& get_input() const { return input_; }

    /// Emitted at the start of every frame and every physics step.
    Signal<> process_frame;
    Signal<> physics_frame;

private:
    friend class Node;

    struct ListEntry {
        Node* node;
        int priority;
        // The node's step bytes (Node::note_step_bytes), kept here so the loop can ask for
        // them ahead without reading the node itself.
        uint16_t step_bytes_from;
        uint16_t step_bytes_to;
        uint64_t seq;
    };
    struct NodeList {
        std::vector<ListEntry> entries;
        bool dirty = false;
        int holes = 0;
        void add(Node* n, int priority, uint64_t seq);
        void remove(Node* n);
        void sort_if_dirty();
        void compact();
    };
    struct Wait {
        TaskId task;
        double time_left;
        bool process_always;
    };

    void node_entered(Node* node);
    void node_exiting(Node* node);
    void group_add(Node* node, const std::string& group);
    void group_remove(Node* node, const std::string& group);
    void update_lists(Node* node);
    void run_list(NodeList& list, bool physics, double delta);
    void tick_timers(bool physics, double delta);
    void tick_waits(std::vector<Wait>& waits, double delta);
    void resume_all(std::vector<TaskId>& tasks);
    /// Runs one node stage of input over a snapshot of `list`, latest first.
    void deliver_input(NodeList& list, const InputEvent& event, bool unhandled);

    std::unique_ptr<Node> root_;
    SceneTree* previous_current_ = nullptr;
    bool paused_ = false;
    double time_scale_ = 1.0;
    double accumulator_ = 0.0;  // game seconds due and not yet stepped
    Clock clock_;
    bool behind_ = false;  // the last frame ran out of step budget with steps still due
    bool warned_dropped_time_ = false;
    uint64_t physics_frames_ = 0;
    uint64_t process_frames_ = 0;
    uint64_t game_ticks_ = 0;
    uint64_t order_counter_ = 0;
    uint64_t list_seq_ = 0;
    bool in_physics_ = false;
    bool drawn_ = false;
    bool input_handled_ = false;

    NodeList process_list_;
    NodeList physics_list_;
    NodeList input_list_;
    NodeList input_pass_list_;
    std::unordered_map<std::string, std::vector<Node*>> groups_;

    std::vector<std::unique_ptr<SceneTreeTimer>> timers_;
    std::vector<Wait> frame_waits_;
    std::vector<Wait> physics_waits_;
    std::vector<TaskId> next_frame_waits_;
    std::vector<TaskId> next_physics_waits_;
    std::vector<std::function<void()>> deferred_;
    std::vector<Handle<Node>> delete_queue_;
    std::function<bool(const InputEvent&)> ui_input_hook_;
    std::function<void(const InputEvent&, bool)> pick_input_hook_;
    Input input_;
};

// --- awaitables ---------------------------------------------------------------------

/// co_await wait_seconds(1.5): game-time seconds on the current tree.
/// Pausable unless `process_always`; follows the time scale either way.
struct WaitSeconds {
    double seconds;
    bool process_always = false;
    bool process_in_physics = false;
    bool await_ready() const noexcept { return false; }
    template <class P>
    void await_suspend(std::coroutine_handle<P> h) {
        if (SceneTree* tree = SceneTree::current())
            tree->add_wait(h.promise().task_id, seconds, process_always, process_in_physics);
    }
    void await_resume() const noexcept {}
};
inline WaitSeconds wait_seconds(double seconds, bool process_always = false, bool process_in_physics = false) {
    return {seconds, process_always, process_in_physics};
}

/// co_await next_frame(): resumes at the start of the next frame.
struct WaitNextFrame {
    bool physics = false;
    bool await_ready() const noexcept { return false; }
    template <class P>
    void await_suspend(std::coroutine_handle<P> h) {
        if (SceneTree* tree = SceneTree::current()) {
            if (physics) tree->add_wait_next_physics(h.promise().task_id);
            else tree->add_wait_next_frame(h.promise().task_id);
        }
    }
    void await_resume() const noexcept {}
};
inline WaitNextFrame next_frame() { return {false}; }
inline WaitNextFrame next_physics_frame() { return {true}; }

} // namespace engine
