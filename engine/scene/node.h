#pragma once
// Node: an object in the scene tree. Owns its children; has a name, groups,
// lifecycle hooks and per-frame / fixed-step callbacks that cost nothing
// while switched off.
//
// Lifecycle: _enter_tree runs parent first; _ready runs once, children
// first; _exit_tree runs children first. Freeing goes through queue_free,
// which takes effect at the tree's flush point after the current step.
//
// While a node's children are being walked (entering, readying, exiting),
// add_child, remove_child, move_child and reparent on that node are errors:
// they are logged and wait for the tree's flush point.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/signal.h"

namespace engine {

class SceneTree;
class InputEvent;

class Node : public Object {
    ENGINE_CLASS(Node, Object)

public:
    enum class ProcessMode { INHERIT, PAUSABLE, WHEN_PAUSED, ALWAYS, DISABLED };

private:
    // What the loop reads of every processed node each step, first: in the
    // cache line of the vtable pointer, so a node's step costs one line less.
    SceneTree* tree_ = nullptr;
    Node* parent_ = nullptr;
    ProcessMode process_mode_ = ProcessMode::INHERIT;
    ProcessMode resolved_mode_ = ProcessMode::PAUSABLE;

public:

    Node();
    explicit Node(std::string name);
    ~Node() override;

    const std::string& get_name() const { return name_; }
    void set_name(std::string name);

    // --- tree -------------------------------------------------------------
    /// Adds `child` last and returns it (owned by this node from now on).
    /// During a walk of this node's children the add waits for the flush
    /// point (the child is freed there if this node is gone by then).
    Node* add_child(std::unique_ptr<Node> child);
    /// Makes a child of type T in place and returns it.
    template <class T, class... A>
    T* make_child(A&&... args) {
        return static_cast<T*>(add_child(std::make_unique<T>(std::forward<A>(args)...)));
    }
    /// Detaches `child` (it leaves the tree) and hands ownership back.
    /// During a walk of this node's or the child's children it returns null
    /// and the child is removed and freed at the flush point instead.
    std::unique_ptr<Node> remove_child(Node* child);
    /// Moves this node under `new_parent`, keeping it alive.
    void reparent(Node* new_parent);
    /// Moves `child` to `to_index` among its siblings (clamped).
    void move_child(Node* child, int to_index);

    Node* get_parent() const { return parent_; }
    int get_child_count() const { return static_cast<int>(children_.size()); }
    Node* get_child(int index) const;
    int get_index() const;
    const std::vector<std::unique_ptr<Node>>& children() const { return children_; }
    /// Looks a node up by path: "A/B", "../C", "." ; null (no warning) when absent.
    Node* get_node_or_null(std::string_view path) const;
    /// Like get_node_or_null, but logs a warning naming the path when absent.
    Node* get_node(std::string_view path) const;
    template <class T>
    T* get_node_as(std::string_view path) const {
        return dynamic_cast<T*>(get_node(path));
    }
    /// First descendant named `name` (depth first, in child order).
    Node* find_child(std::string_view name, bool recursive = true) const;
    bool is_ancestor_of(const Node* node) const;
    /// "/root/Level/Enemy" style path inside the tree; just the name outside.
    std::string get_path() const;

    bool is_inside_tree() const { return tree_ != nullptr; }
    SceneTree* get_tree() const { return tree_; }
    bool is_node_ready() const { return ready_done_; }

    /// Frees this node (and its subtree) at the next flush point.
    void queue_free();
    bool is_queued_for_deletion() const { return queued_for_deletion_; }

    // --- groups -----------------------------------------------------------
    void add_to_group(std::string_view group);
    void remove_from_group(std::string_view group);
    bool is_in_group(std::string_view group) const;
    const std::vector<std::string>& get_groups() const { return groups_; }

    // --- processing ---------------------------------------------------------
    void set_process(bool enabled);
    void set_physics_process(bool enabled);
    void set_process_unhandled_input(bool enabled);
    /// The input pass: every event, before any widget sees it (see _input).
    void set_process_input(bool enabled);
    bool is_processing() const { return process_enabled_; }
    bool is_physics_processing() const { return physics_enabled_; }
    bool is_processing_unhandled_input() const { return input_enabled_; }
    bool is_processing_input() const { return input_pass_enabled_; }
    /// Lower runs first among nodes of the same list; ties keep insertion order.
    void set_process_priority(int priority);
    int get_process_priority() const { return process_priority_; }

    void set_process_mode(ProcessMode mode);
    ProcessMode get_process_mode() const { return process_mode_; }
    /// Whether this node's callbacks and pausable waits run now.
    bool can_process() const;

    // --- signals ------------------------------------------------------------
    Signal<> tree_entered;
    Signal<> ready;
    Signal<> tree_exiting;
    Signal<> tree_exited;

    /// Kinds the engine asks about on hot paths, without dynamic_cast.
    enum KindFlags : uint8_t { KIND_CANVAS_ITEM = 1, KIND_CANVAS_LAYER = 2 };
    bool is_canvas_item() const { return (kind_flags_ & KIND_CANVAS_ITEM) != 0; }
    bool is_canvas_layer() const { return (kind_flags_ & KIND_CANVAS_LAYER) != 0; }

    /// Builds this class's named child nodes; PackedScene calls it once.
    virtual void build_scene() {}

    /// Bytes of this node, from its start, that a step of it reads besides its first two
    /// cache lines (see note_step_bytes); both 0 when none were noted.
    uint32_t get_step_bytes_from() const { return step_bytes_from_; }
    uint32_t get_step_bytes_to() const { return step_bytes_to_; }

    /// Tree order stamp: increases with each entry into the tree, parents
    /// before children; draw and process ties use it.
    uint64_t get_tree_order() const { return tree_order_; }

protected:
    /// Engine bookkeeping of a class on entering the tree, run before _enter_tree and the
    /// tree_entered signal; game classes use _enter_tree.
    virtual void notify_entered_tree() {}
    virtual void _enter_tree() {}
    virtual void _ready() {}
    virtual void _exit_tree() {}
    /// Per frame; `delta` is real seconds scaled by the time scale.
    virtual void _process(double delta) {}
    /// Per fixed step; `delta` is always 1/60 s of game time.
    virtual void _physics_process(double delta) {}
    /// Every event, before the widgets and before unhandled input (deepest and latest first).
    /// Marking it handled stops it there: no widget or world object sees it then.
    virtual void _input(const InputEvent& event) {}
    /// Input that no UI consumed. Call get_tree()->set_input_as_handled() to stop it.
    virtual void _unhandled_input(const InputEvent& event) {}

    /// Widens the bytes a step of this node reads to take in [from, to), two addresses
    /// inside this object: the loop asks the memory for them a few nodes before this
    /// one's turn (nodes lie wherever they were allocated). For the fields a class
    /// reads on every step; note them while making the node, before it enters a tree.
    void note_step_bytes(const void* from, const void* to);

    uint8_t kind_flags_ = 0;

private:
    friend class SceneTree;

    void propagate_enter_tree(SceneTree* tree);
    void propagate_ready();
    void propagate_exit_tree();
    void update_resolved_mode();
    std::string unique_child_name(const std::string& wanted) const;
    std::vector<Handle<Node>> child_handles() const;
    /// Logs the refused change and returns the tree whose flush will run it.
    SceneTree* tree_for_deferred(std::string_view what) const;

    std::string name_;
    std::vector<std::unique_ptr<Node>> children_;
    std::vector<std::string> groups_;
    int process_priority_ = 0;
    mutable uint32_t name_counter_ = 0;
    uint64_t tree_order_ = 0;
    int walking_ = 0;  // walks over children_ in progress (a whole exit counts as one)
    bool process_enabled_ = false;
    bool physics_enabled_ = false;
    bool input_enabled_ = false;
    bool input_pass_enabled_ = false;
    bool ready_done_ = false;
    bool queued_for_deletion_ = false;
    uint16_t step_bytes_from_ = 0;
    uint16_t step_bytes_to_ = 0;
};

/// A class's scene: `using Scene = PackedScene<Enemy>;` then
/// `Enemy::Scene::instantiate({{"speed", 120.0}})`. The class builds its named
/// children in build_scene(); properties are set before it enters a tree.
template <class T>
struct PackedScene {
    static std::unique_ptr<T> instantiate(const VariantMap& properties = {}) {
        auto node = std::make_unique<T>();
        node->build_scene();
        node->set_properties(properties);
        return node;
    }
};

} // namespace engine
