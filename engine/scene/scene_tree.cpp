/*
 * Drives a node tree through time: advance turns wall time into fixed physics steps plus one
 * frame, and both kinds of step pass through the same stages of signal, next-step waits, timers,
 * timed waits, node callbacks and flush. Nodes get their callbacks through lists they join on
 * entering the tree and leave on exiting it. Calls and deletions queued during a step run in its
 * flush, calls first. Lists that callbacks may grow are swapped out, copied or walked by index,
 * never by iterator. Input takes its own path, from push_input through nodes and hooks.
 */
#include "engine/scene/scene_tree.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>

#include "engine/core/log.h"
#include "engine/input/input_event.h"

namespace engine {

ENGINE_REGISTER_CLASS(SceneTreeTimer)

namespace {
// Returns a reference because the constructor and destructor assign through it.
SceneTree*& current_tree() {
    static SceneTree* tree = nullptr;
    return tree;
}

class RootNode : public Node {
public:
    RootNode() : Node("root") {}
};

// Only differences between two readings mean anything; a steady clock keeps the step budget right
// when the system time is changed.
double steady_seconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// %g keeps log lines short: 0.25 prints as 0.25, where std::to_string would give 0.250000.
std::string seconds_text(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

// A frame's time rarely sums to whole steps exactly; a step a hair short is due.
constexpr double STEP_SLACK = 1e-9;
} // namespace

SceneTree::SceneTree() : root_(std::make_unique<RootNode>()), clock_(steady_seconds) {
    previous_current_ = current_tree();
    current_tree() = this;
    root_->propagate_enter_tree(this);
    root_->propagate_ready();
}

SceneTree::~SceneTree() {
    // Leave the tree in an orderly way, so exit hooks see a live tree.
    for (int i = root_->get_child_count() - 1; i >= 0; --i) {
        // Going from the last child down keeps the lower indices valid as each child is removed.
        Node* child = root_->get_child(i);
        child->cancel_tasks();
        std::unique_ptr<Node> owned = root_->remove_child(child);
        owned.reset();
    }
    // Runs what the exit hooks and destructors above have queued, while the root still exists.
    flush();
    root_->propagate_exit_tree();
    root_.reset();
    timers_.clear();
    if (current_tree() == this) current_tree() = previous_current_;
}

SceneTree* SceneTree::current() { return current_tree(); }

// --- node lists -----------------------------------------------------------------

void SceneTree::NodeList::add(Node* n, int priority, uint64_t seq) {
    entries.push_back({n, priority, n->step_bytes_from_, n->step_bytes_to_, seq});
    if (entries.size() > 1) {
        const ListEntry& prev = entries[entries.size() - 2];
        if (prev.node && (prev.priority > priority || (prev.priority == priority && prev.seq > seq))) dirty = true;
    }
}

// Leaves a hole instead of erasing, because run_list may be walking this list by index and erasing
// would shift the nodes still to run. A node that is not in the list changes nothing.
void SceneTree::NodeList::remove(Node* n) {
    for (auto& e : entries) {
        if (e.node == n) {
            e.node = nullptr;
            ++holes;
            return;
        }
    }
}

void SceneTree::NodeList::sort_if_dirty() {
    if (!dirty) return;
    compact();
    // Lower priority runs first; equal priorities run in the order of their sequence numbers.
    std::stable_sort(entries.begin(), entries.end(), [](const ListEntry& a, const ListEntry& b) {
        return a.priority != b.priority ? a.priority < b.priority : a.seq < b.seq;
    });
    dirty = false;
}

void SceneTree::NodeList::compact() {
    if (holes == 0) return;
    std::erase_if(entries, [](const ListEntry& e) { return e.node == nullptr; });
    holes = 0;
}

// Takes the node off and adds it again with a fresh sequence number, so among nodes of equal
// priority it now comes last. The input lists need no update: node_entered gives their entries
// priority 0.
void SceneTree::update_lists(Node* node) {
    if (node->process_enabled_) {
        process_list_.remove(node);
        process_list_.add(node, node->process_priority_, ++list_seq_);
    }
    if (node->physics_enabled_) {
        physics_list_.remove(node);
        physics_list_.add(node, node->process_priority_, ++list_seq_);
    }
}

// Process and physics entries take a running number, so equal priorities run in order of entry.
// Input entries take the tree order instead, which deliver_input sorts by.
void SceneTree::node_entered(Node* node) {
    if (node->process_enabled_) process_list_.add(node, node->process_priority_, ++list_seq_);
    if (node->physics_enabled_) physics_list_.add(node, node->process_priority_, ++list_seq_);
    if (node->input_enabled_) input_list_.add(node, 0, node->tree_order_);
    if (node->input_pass_enabled_) input_pass_list_.add(node, 0, node->tree_order_);
    for (const auto& g : node->groups_) group_add(node, g);
}

// Mirrors node_entered using the flags as they are now. The lists hold raw pointers, so a flag
// switched off inside the tree must take the node off its list at that moment, or the entry would
// outlive the node.
void SceneTree::node_exiting(Node* node) {
    if (node->process_enabled_) process_list_.remove(node);
    if (node->physics_enabled_) physics_list_.remove(node);
    if (node->input_enabled_) input_list_.remove(node);
    if (node->input_pass_enabled_) input_pass_list_.remove(node);
    for (const auto& g : node->groups_) group_remove(node, g);
}

void SceneTree::group_add(Node* node, const std::string& group) { groups_[group].push_back(node); }

void SceneTree::group_remove(Node* node, const std::string& group) {
    auto it = groups_.find(group);
    if (it == groups_.end()) return;
    auto& v = it->second;
    auto pos = std::find(v.begin(), v.end(), node);
    // Erasing in place keeps the join order that get_first_node_in_group relies on. The group's
    // vector stays in the map even when empty, so lookups must allow for a known group without
    // nodes.
    if (pos != v.end()) v.erase(pos);
}

std::vector<Node*> SceneTree::get_nodes_in_group(std::string_view group) const {
    // The map has no lookup by string_view, so a temporary string is built for each query.
    auto it = groups_.find(std::string(group));
    return it == groups_.end() ? std::vector<Node*>{} : it->second;
}

Node* SceneTree::get_first_node_in_group(std::string_view group) const {
    auto it = groups_.find(std::string(group));
    return (it == groups_.end() || it->second.empty()) ? nullptr : it->second.front();
}

int SceneTree::get_group_size(std::string_view group) const {
    auto it = groups_.find(std::string(group));
    return it == groups_.end() ? 0 : static_cast<int>(it->second.size());
}

// --- loop -------------------------------------------------------------------------

namespace {
// Counted in list entries, holes included.
constexpr size_t PREFETCH_AHEAD = 8;
} // namespace

void SceneTree::run_list(NodeList& list, bool physics, double delta) {
    list.sort_if_dirty();
    // Nodes added during the walk run from the next step on.
    const size_t n = list.entries.size();
    for (size_t i = 0; i < n; ++i) {
        // Nodes lie wherever they were allocated: ask for a node a few places ahead while
        // this one runs (its first two lines, which every step reads, and the bytes its
        // class noted), so they are at hand when its turn comes.
        if (i + PREFETCH_AHEAD < n) {
            const ListEntry& ahead = list.entries[i + PREFETCH_AHEAD];
            if (ahead.node) {
                const char* base = reinterpret_cast<const char*>(ahead.node);
                __builtin_prefetch(base);
                __builtin_prefetch(base + 64);
                // Zero means the node noted no bytes, so only its first two lines are fetched.
                if (ahead.step_bytes_to != 0) {
                    for (uint32_t at = ahead.step_bytes_from; at < ahead.step_bytes_to; at += 64) __builtin_prefetch(base + at);
                    // The loop strides 64 bytes from a start that may lie mid-line, so it can miss
                    // the last line. With bytes 100 to 200 and an aligned base it asks at 100 and
                    // 164; byte 199 is in the line starting at 192, which only this request
                    // covers.
                    __builtin_prefetch(base + ahead.step_bytes_to - 1);
                }
            }
        }
        // Read by index on each turn, since a callback may add nodes and make the vector
        // reallocate. A node removed by an earlier callback shows up here as null and is skipped.
        Node* node = list.entries[i].node;
        if (!node || !node->can_process()) continue;
        if (physics) node->_physics_process(delta);
        else node->_process(delta);
    }
    // The walk is over, so erasing holes can no longer shift a node past its turn.
    list.compact();
}

void SceneTree::tick_waits(std::vector<Wait>& waits, double delta) {
    if (waits.empty()) return;
    std::vector<TaskId> due;
    for (auto& w : waits) {
        if (!w.process_always && paused_) continue;
        w.time_left -= delta;
        // The tolerance absorbs rounding: a 0.1 s wait ends on its sixth physics tick even if
        // taking off 1/60 six times leaves a hair.
        if (w.time_left <= 1e-9) due.push_back(w.task);
    }
    if (due.empty()) return;
    // Finished waits go before any task resumes, because a resumed task may add a new wait to this
    // same vector. The ids to resume are already held in due.
    std::erase_if(waits, [](const Wait& w) { return w.time_left <= 1e-9; });
    for (TaskId t : due) detail::TaskRegistry::resume(t);
}

void SceneTree::tick_timers(bool physics, double delta) {
    std::vector<SceneTreeTimer*> due;
    for (auto& t : timers_) {
        // A fired timer stays in the list until the flush, so it must be passed over here to fire
        // only once. The other test leaves each timer to just one of the two loops, physics or
        // frame.
        if (t->fired || t->process_in_physics != physics) continue;
        if (!t->process_always && paused_) continue;
        t->time_left -= delta;
        if (t->time_left <= 1e-9) {
            t->fired = true;
            due.push_back(t.get());
        }
    }
    // Fired timers are freed at the flush; emitting may add new timers, so
    // the pointers gathered above stay valid (unique_ptr contents don't move).
    for (SceneTreeTimer* t : due) t->timeout.emit();
}

void SceneTree::resume_all(std::vector<TaskId>& tasks) {
    if (tasks.empty()) return;
    std::vector<TaskId> now;
    // A task that awaits the next step again lands in the emptied member vector and resumes one
    // step later; without the swap it would grow the vector being walked.
    now.swap(tasks);
    for (TaskId t : now) detail::TaskRegistry::resume(t);
}

// Does not touch accumulator_, so a direct call adds a step without using up time that advance has
// due.
void SceneTree::step_physics() {
    in_physics_ = true;
    ++physics_frames_;
    // Counted before anything runs, so code inside the step already sees its own tick in the game
    // time.
    if (!paused_) ++game_ticks_;
    physics_frame.emit();
    resume_all(next_physics_waits_);
    tick_timers(true, PHYSICS_STEP);
    tick_waits(physics_waits_, PHYSICS_STEP);
    run_list(physics_list_, true, PHYSICS_STEP);
    // Cleared before the flush, so deferred calls and deletions see is_in_physics_step as false.
    in_physics_ = false;
    flush();
}

// At time scale 0 the frame still runs, with a delta of 0.
void SceneTree::step_process(double real_delta) {
    double delta = real_delta * time_scale_;
    ++process_frames_;
    input_.begin_frame(process_frames_);
    process_frame.emit();
    resume_all(next_frame_waits_);
    tick_timers(false, delta);
    tick_waits(frame_waits_, delta);
    run_list(process_list_, false, delta);
    flush();
}

int SceneTree::advance(double real_seconds) {
    // NaN must be stopped here: once added to accumulator_, it would stay there and no comparison
    // with a step would hold again.
    if (!std::isfinite(real_seconds) || real_seconds < 0.0) {
        log_warning("advance: frame time " + seconds_text(real_seconds) + " s is not a time; running no steps");
        real_seconds = 0.0;
    }
    accumulator_ += real_seconds * time_scale_;
    // The backlog allowed follows the time scale, so 10x asks ten times the
    // steps of 1x before anything is dropped, at any frame rate.
    const double max_backlog = MAX_BACKLOG_SECONDS * time_scale_;
    // Example at 1x: a frame of 1 s leaves 1.0 due, over 0.25 + 1/60, so 0.75 is dropped and the
    // 0.25 kept is worth 15 steps.
    if (accumulator_ > max_backlog + PHYSICS_STEP) {
        const double dropped = accumulator_ - max_backlog;
        accumulator_ = max_backlog;
        // behind_ still describes the previous frame here: steps left over from it mean a lasting
        // shortfall, none mean a single stall.
        if (!behind_) {
            // One long frame (loading, a dragged window): skip it, the game is not slow.
            log_info("SceneTree: a frame of " + seconds_text(real_seconds) + " s; skipped " + seconds_text(dropped) +
                     " s of game time");
        } else if (!warned_dropped_time_) {
            // Once: a slow machine would otherwise say so every frame.
            warned_dropped_time_ = true;
            log_warning("SceneTree: the game cannot keep up at " + seconds_text(time_scale_) + "x speed; dropped " +
                        seconds_text(dropped) + " s of game time (reported once)");
        }
    }
    const double started = clock_();
    int steps = 0;
    // The budget is tested only after a first step, so game time moves on even if one step alone
    // takes longer than the budget. With the slack, accumulator_ can end slightly below zero,
    // which get_physics_step_fraction clamps.
    while (accumulator_ >= PHYSICS_STEP - STEP_SLACK) {
        // Over budget: show a frame and carry the rest rather than freeze.
        if (steps > 0 && clock_() - started >= STEP_BUDGET_SECONDS) break;
        accumulator_ -= PHYSICS_STEP;
        step_physics();
        ++steps;
    }
    behind_ = accumulator_ >= PHYSICS_STEP - STEP_SLACK;
    // Runs after the steps, so frame callbacks see their results. It gets the full frame time,
    // even when part of the backlog was dropped above.
    step_process(real_seconds);
    return steps;
}

// Calling an empty std::function throws, so an empty clock is replaced rather than stored.
void SceneTree::set_clock(Clock clock) { clock_ = clock ? std::move(clock) : Clock(steady_seconds); }

void SceneTree::run_ticks(int ticks) {
    // Divides by the scale that step_process multiplies by: at 10x, 1/600 s real becomes a delta
    // of 1/60. At scale 0 the division is avoided and frames get a delta of 0, while the physics
    // steps still run.
    double real = time_scale_ > 0.0 ? PHYSICS_STEP / time_scale_ : PHYSICS_STEP;
    for (int i = 0; i < ticks; ++i) {
        step_physics();
        step_process(real);
    }
}

// --- timers and waits --------------------------------------------------------------

SceneTreeTimer& SceneTree::create_timer(double seconds, bool process_always, bool process_in_physics) {
    auto timer = std::make_unique<SceneTreeTimer>();
    timer->time_left = seconds;
    timer->process_always = process_always;
    timer->process_in_physics = process_in_physics;
    // The timer keeps its place on the heap when its pointer moves into timers_ and when that
    // vector grows, so this reference holds.
    SceneTreeTimer& ref = *timer;
    timers_.push_back(std::move(timer));
    return ref;
}

void SceneTree::add_wait(TaskId task, double seconds, bool process_always, bool process_in_physics) {
    (process_in_physics ? physics_waits_ : frame_waits_).push_back({task, seconds, process_always});
}

void SceneTree::add_wait_next_frame(TaskId task) { next_frame_waits_.push_back(task); }
void SceneTree::add_wait_next_physics(TaskId task) { next_physics_waits_.push_back(task); }

// --- flush ------------------------------------------------------------------------------

void SceneTree::call_deferred(std::function<void()> fn) { deferred_.push_back(std::move(fn)); }

// Kept as a handle, so a node queued twice is freed once: the second handle finds nothing.
void SceneTree::queue_delete(Node* node) { delete_queue_.emplace_back(node); }

void SceneTree::flush() {
    // Deferred calls and deletions may queue more of each; loop until quiet.
    for (int round = 0;; ++round) {
        // Tested before the round limit, so work that finishes in exactly MAX_FLUSH_ROUNDS rounds
        // logs no error.
        if (deferred_.empty() && delete_queue_.empty()) break;
        if (round == MAX_FLUSH_ROUNDS) {
            // Something keeps queueing more; leave the rest for the next flush.
            log_error("SceneTree::flush: still busy after " + std::to_string(MAX_FLUSH_ROUNDS) + " rounds (" +
                      std::to_string(deferred_.size()) + " deferred calls, " +
                      std::to_string(delete_queue_.size()) + " deletions left for the next flush)");
            break;
        }
        std::vector<std::function<void()>> calls;
        calls.swap(deferred_);
        for (auto& fn : calls) fn();
        // Taken after the calls have run, so a deletion queued by one of them happens in this same
        // round, and the calls could still use nodes queued earlier.
        std::vector<Handle<Node>> doomed;
        doomed.swap(delete_queue_);
        for (auto& h : doomed) {
            Node* node = h.get();
            if (!node) continue;  // freed with an ancestor already
            node->cancel_tasks();
            if (Node* parent = node->get_parent()) {
                // remove_child hands over ownership, so the reset destroys the node at this point,
                // after its exit from the tree.
                std::unique_ptr<Node> owned = parent->remove_child(node);
                owned.reset();
            }
        }
    }
    std::erase_if(timers_, [](const std::unique_ptr<SceneTreeTimer>& t) { return t->fired; });
}

// --- input -----------------------------------------------------------------------------

void SceneTree::push_input(const InputEvent& event) {
    // Updated before delivery, so a handler that polls get_input finds this event already counted,
    // and events consumed later on still update the state.
    input_.handle_event(event);
    input_handled_ = false;
    deliver_input(input_pass_list_, event, false);
    if (!input_handled_ && ui_input_hook_ && ui_input_hook_(event)) input_handled_ = true;
    if (!input_handled_) deliver_input(input_list_, event, true);
    if (pick_input_hook_) {
        // A copy: the hook may replace itself (its picker leaving the tree).
        auto hook = pick_input_hook_;
        hook(event, input_handled_);
    }
}

void SceneTree::deliver_input(NodeList& list, const InputEvent& event, bool unhandled) {
    // Drops holes first, so the snapshot starts without null nodes.
    list.compact();
    // Deepest and latest first: walk the snapshot in reverse tree order.
    std::vector<ListEntry> order = list.entries;
    std::stable_sort(order.begin(), order.end(), [](const ListEntry& a, const ListEntry& b) { return a.seq > b.seq; });
    std::vector<Handle<Node>> snapshot;
    snapshot.reserve(order.size());
    for (const ListEntry& e : order) snapshot.emplace_back(e.node);
    for (const Handle<Node>& h : snapshot) {
        if (input_handled_) break;
        Node* node = h.get();
        // An earlier handler may have freed this node, taken it out of the tree or stopped it from
        // processing, so all three are checked when its turn comes.
        if (!node || !node->is_inside_tree() || !node->can_process()) continue;
        if (unhandled) node->_unhandled_input(event);
        else node->_input(event);
    }
}

} // namespace engine
