/*
 * Keeps the node tree: a node owns its children through unique_ptr and points back to its parent
 * without owning it. add_child takes a subtree in and, inside a SceneTree, runs the enter pass and
 * then the ready pass over it; remove_child runs the exit pass and hands ownership back. Hooks and
 * signal handlers may change the tree in the middle of a pass, so passes iterate over copied
 * handles and raise walking_ on the node being walked. While that count is above zero, structural
 * changes to the node are put off to the tree's flush point.
 */
#include "engine/scene/node.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/scene/scene_tree.h"

namespace engine {

ENGINE_REGISTER_CLASS(Node)

Node::Node() = default;
Node::Node(std::string name) : name_(std::move(name)) {}

Node::~Node() {
    // Children go first, deepest first, while this node is still whole.
    while (!children_.empty()) {
        // The child leaves the list before it is destroyed, and its parent pointer is cleared, so
        // its destructor cannot reach back into a parent that is being torn down.
        std::unique_ptr<Node> child = std::move(children_.back());
        children_.pop_back();
        child->parent_ = nullptr;
        child.reset();
    }
    cancel_tasks();
}

void Node::set_name(std::string name) {
    if (parent_) name = parent_->unique_child_name(name);
    name_ = std::move(name);
}

// The first \"Gem\" keeps its name, the second becomes \"Gem2\", and later ones get \"Gem@\" with
// the next counter value. The counter is shared with the names add_child makes up for unnamed
// children.
std::string Node::unique_child_name(const std::string& wanted) const {
    auto taken = [&](const std::string& n) {
        for (const auto& c : children_)
            if (c->name_ == n) return true;
        return false;
    };
    if (!taken(wanted)) return wanted;
    std::string second = wanted + "2";
    if (!taken(second)) return second;
    // Past that, a suffix that cannot clash keeps adding children cheap.
    return wanted + "@" + std::to_string(++name_counter_);
}

// Handles rather than raw pointers, because a hook may free a later sibling before the walk gets
// to it; its handle then reads as null.
std::vector<Handle<Node>> Node::child_handles() const {
    std::vector<Handle<Node>> kids;
    kids.reserve(children_.size());
    for (const auto& c : children_) kids.emplace_back(c.get());
    return kids;
}

// A node outside any tree can still defer through the current one. A null result means there is
// nowhere to defer to, and the callers then make the change at once.
SceneTree* Node::tree_for_deferred(std::string_view what) const {
    SceneTree* tree = tree_ ? tree_ : SceneTree::current();
    if (tree)
        log_error(std::string(what) + " on '" + name_ +
                  "' while its children are being walked; deferred to the flush point");
    return tree;
}

Node* Node::add_child(std::unique_ptr<Node> child) {
    if (!child) return nullptr;
    if (child->parent_) {
        log_error("add_child: '" + child->name_ + "' already has a parent");
        return nullptr;
    }
    if (walking_ > 0) {
        if (SceneTree* tree = tree_for_deferred("add_child('" + child->name_ + "')")) {
            // std::function wants a copyable callable; the holder carries the ownership.
            Node* raw = child.get();
            auto holder = std::make_shared<std::unique_ptr<Node>>(std::move(child));
            tree->call_deferred([parent = Handle<Node>(this), holder] {
                if (Node* p = parent.get()) p->add_child(std::move(*holder));
                else log_warning("add_child: the parent was freed before the flush point; the child goes with it");
            });
            return raw;
        }
    }
    if (child->name_.empty()) {
        // Unnamed children get a name no sibling can have; no scan needed.
        child->name_ = "@" + child->class_info().name() + "@" + std::to_string(++name_counter_);
    } else {
        child->name_ = unique_child_name(child->name_);
    }
    Node* raw = child.get();
    raw->parent_ = this;
    children_.push_back(std::move(child));
    if (tree_) {
        // The mode is resolved before any hook runs, so can_process already gives the right answer
        // inside them. The whole subtree enters before its first _ready, so a _ready hook can rely
        // on its siblings being in the tree.
        raw->update_resolved_mode();
        raw->propagate_enter_tree(tree_);
        raw->propagate_ready();
    }
    return raw;
}

// Returns ownership to the caller. Null means either that the node is not a child here or that
// removal was put off, in which case the node will be freed and cannot be reused.
std::unique_ptr<Node> Node::remove_child(Node* child) {
    auto it = std::find_if(children_.begin(), children_.end(), [&](const auto& c) { return c.get() == child; });
    if (it == children_.end()) {
        log_warning("remove_child: not a child of '" + name_ + "'");
        return nullptr;
    }
    if (walking_ > 0 || child->walking_ > 0) {
        // Nobody can take the child over later, so it is freed at the flush.
        if (tree_for_deferred("remove_child('" + child->name_ + "')")) {
            child->queue_free();
            return nullptr;
        }
    }
    // The exit pass runs while the child is still linked to its parent, so its hooks can still use
    // paths and parent lookups.
    if (child->tree_) child->propagate_exit_tree();
    // The exit hooks may have reordered children; look again.
    it = std::find_if(children_.begin(), children_.end(), [&](const auto& c) { return c.get() == child; });
    std::unique_ptr<Node> owned = std::move(*it);
    children_.erase(it);
    owned->parent_ = nullptr;
    return owned;
}

void Node::reparent(Node* new_parent) {
    if (!parent_ || !new_parent || new_parent == parent_) return;
    // Without this check a node could end up owning itself through its descendants, cut off from
    // the tree and never freed.
    if (is_ancestor_of(new_parent) || new_parent == this) {
        log_error("reparent: '" + name_ + "' cannot become its own descendant");
        return;
    }
    if (walking_ > 0 || parent_->walking_ > 0 || new_parent->walking_ > 0) {
        if (SceneTree* tree = tree_for_deferred("reparent('" + name_ + "')")) {
            // Either node may be freed before the flush, so both are held by handle and the move
            // is dropped if one is gone.
            tree->call_deferred([self = Handle<Node>(this), target = Handle<Node>(new_parent)] {
                if (self && target) self->reparent(target.get());
            });
            return;
        }
    }
    // The walk check above covers this node and its old parent, so remove_child returns the node
    // here instead of queueing it for deletion. Inside a tree the move runs the exit hooks and
    // then the enter hooks, but _ready does not run again once it is done.
    std::unique_ptr<Node> self = parent_->remove_child(this);
    new_parent->add_child(std::move(self));
}

void Node::move_child(Node* child, int to_index) {
    auto it = std::find_if(children_.begin(), children_.end(), [&](const auto& c) { return c.get() == child; });
    if (it == children_.end()) return;
    if (walking_ > 0) {
        if (SceneTree* tree = tree_for_deferred("move_child('" + child->name_ + "')")) {
            tree->call_deferred([parent = Handle<Node>(this), moved = Handle<Node>(child), to_index] {
                if (parent && moved && moved->parent_ == parent.get()) parent->move_child(moved.get(), to_index);
            });
            return;
        }
    }
    std::unique_ptr<Node> owned = std::move(*it);
    children_.erase(it);
    // The index counts positions after the child has been taken out. Moving A to 2 in A B C leaves
    // B C, and inserting at 2 gives B C A. Negative values go to the front, and values past the
    // end go last.
    to_index = std::clamp(to_index, 0, static_cast<int>(children_.size()));
    children_.insert(children_.begin() + to_index, std::move(owned));
}

Node* Node::get_child(int index) const {
    // Negative indexes count from the end: with 3 children, -1 gives index 2, while -4 becomes -1
    // and returns null.
    if (index < 0) index += static_cast<int>(children_.size());
    if (index < 0 || index >= static_cast<int>(children_.size())) return nullptr;
    return children_[index].get();
}

int Node::get_index() const {
    if (!parent_) return -1;
    const auto& siblings = parent_->children_;
    for (size_t i = 0; i < siblings.size(); ++i)
        if (siblings[i].get() == this) return static_cast<int>(i);
    return -1;
}

// Follows the path one part at a time. An empty path gives this node, and empty parts are skipped,
// so \"a//b\" equals \"a/b\". A leading slash starts at the topmost ancestor, whose name must
// match the first part.
Node* Node::get_node_or_null(std::string_view path) const {
    const Node* current = this;
    if (!path.empty() && path.front() == '/') {
        while (current->parent_) current = current->parent_;
        path.remove_prefix(1);
        // "/root/..." names the root itself first.
        size_t slash = path.find('/');
        std::string_view first = path.substr(0, slash);
        if (first != current->name_) return nullptr;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    while (!path.empty() && current) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        if (part.empty() || part == ".") continue;
        if (part == "..") {
            // Going above the topmost node gives null, which ends the loop and makes the whole
            // lookup fail.
            current = current->parent_;
            continue;
        }
        const Node* next = nullptr;
        for (const auto& c : current->children_) {
            if (c->name_ == part) {
                next = c.get();
                break;
            }
        }
        current = next;
    }
    return const_cast<Node*>(current);
}

Node* Node::get_node(std::string_view path) const {
    Node* n = get_node_or_null(path);
    if (!n) log_warning("Node not found: '" + std::string(path) + "' (from '" + get_path() + "')");
    return n;
}

// Searches depth first: a child's whole subtree comes before its next sibling, so a deep match can
// win over a shallower one further along.
Node* Node::find_child(std::string_view name, bool recursive) const {
    for (const auto& c : children_) {
        if (c->name_ == name) return c.get();
        if (recursive)
            if (Node* found = c->find_child(name, true)) return found;
    }
    return nullptr;
}

bool Node::is_ancestor_of(const Node* node) const {
    for (const Node* p = node ? node->parent_ : nullptr; p; p = p->parent_)
        if (p == this) return true;
    return false;
}

std::string Node::get_path() const {
    // Only a path inside a tree starts with a slash, as in \"/root/Level/Gem\"; in a detached
    // subtree the same node gives \"Level/Gem\".
    if (!parent_) return tree_ ? "/" + name_ : name_;
    return parent_->get_path() + "/" + name_;
}

void Node::queue_free() {
    if (queued_for_deletion_) return;
    SceneTree* tree = tree_ ? tree_ : SceneTree::current();
    if (!tree) {
        log_warning("queue_free: no scene tree to free '" + name_ + "'");
        return;
    }
    // A node without a parent belongs to whoever holds its unique_ptr, so freeing it here would
    // free it twice. The tree's root is the exception.
    if (!parent_ && tree->get_root() != this) {
        log_warning("queue_free: '" + name_ + "' has no parent; whoever owns it must free it");
        return;
    }
    // Set only once the request is accepted: repeated calls queue the node once, and a refused
    // call can be tried again later.
    queued_for_deletion_ = true;
    tree->queue_delete(this);
}

void Node::add_to_group(std::string_view group) {
    if (is_in_group(group)) return;
    groups_.emplace_back(group);
    if (tree_) tree_->group_add(this, groups_.back());
}

void Node::remove_from_group(std::string_view group) {
    auto it = std::find(groups_.begin(), groups_.end(), group);
    if (it == groups_.end()) return;
    // The tree is told before the erase, because the name passed to it is the string stored in
    // groups_.
    if (tree_) tree_->group_remove(this, *it);
    groups_.erase(it);
}

bool Node::is_in_group(std::string_view group) const {
    return std::find(groups_.begin(), groups_.end(), group) != groups_.end();
}

void Node::set_process(bool enabled) {
    if (process_enabled_ == enabled) return;
    process_enabled_ = enabled;
    if (tree_) {
        // Every switch-on takes a fresh sequence number, so a node that was turned off does not
        // get its old one back. Outside a tree only the flag changes.
        if (enabled) tree_->process_list_.add(this, process_priority_, ++tree_->list_seq_);
        else tree_->process_list_.remove(this);
    }
}

void Node::set_physics_process(bool enabled) {
    if (physics_enabled_ == enabled) return;
    physics_enabled_ = enabled;
    if (tree_) {
        if (enabled) tree_->physics_list_.add(this, process_priority_, ++tree_->list_seq_);
        else tree_->physics_list_.remove(this);
    }
}

void Node::set_process_unhandled_input(bool enabled) {
    if (input_enabled_ == enabled) return;
    input_enabled_ = enabled;
    if (tree_) {
        // The input lists take the node's tree order and a fixed 0, so the process priority plays
        // no part in them.
        if (enabled) tree_->input_list_.add(this, 0, tree_order_);
        else tree_->input_list_.remove(this);
    }
}

void Node::set_process_input(bool enabled) {
    if (input_pass_enabled_ == enabled) return;
    input_pass_enabled_ = enabled;
    if (tree_) {
        if (enabled) tree_->input_pass_list_.add(this, 0, tree_order_);
        else tree_->input_pass_list_.remove(this);
    }
}

void Node::set_process_priority(int priority) {
    if (process_priority_ == priority) return;
    process_priority_ = priority;
    if (tree_) tree_->update_lists(this);
}

void Node::set_process_mode(ProcessMode mode) {
    process_mode_ = mode;
    update_resolved_mode();
}

// Parents are resolved before children, since a child copies the finished result. A child with a
// mode of its own stops the descent, because nothing above it can affect its subtree. With no
// parent to ask, INHERIT becomes PAUSABLE.
void Node::update_resolved_mode() {
    ProcessMode resolved = process_mode_;
    if (resolved == ProcessMode::INHERIT)
        resolved = parent_ ? parent_->resolved_mode_ : ProcessMode::PAUSABLE;
    resolved_mode_ = resolved;
    for (const auto& c : children_)
        if (c->process_mode_ == ProcessMode::INHERIT) c->update_resolved_mode();
}

void Node::note_step_bytes(const void* from, const void* to) {
    const char* self = reinterpret_cast<const char*>(this);
    const char* a = static_cast<const char*>(from);
    const char* b = static_cast<const char*>(to);
    // Only ranges inside what a 16-bit offset reaches; anything else is a mistake and ignored.
    if (a < self || b <= a || b - self > 0xFFFF) {
        log_error("note_step_bytes: the range is not inside the node");
        return;
    }
    const auto first = uint16_t(a - self);
    const auto end = uint16_t(b - self);
    // An end of 0 means no range yet, which no accepted range can produce since its end lies past
    // its start. Further ranges widen the stored one, gaps included: 40 to 48 and then 64 to 72
    // give 40 to 72.
    if (step_bytes_to_ == 0) {
        step_bytes_from_ = first;
        step_bytes_to_ = end;
    } else {
        step_bytes_from_ = std::min(step_bytes_from_, first);
        step_bytes_to_ = std::max(step_bytes_to_, end);
    }
}

bool Node::can_process() const {
    if (!tree_) return false;
    switch (resolved_mode_) {
        case ProcessMode::PAUSABLE: return !tree_->is_paused();
        case ProcessMode::WHEN_PAUSED: return tree_->is_paused();
        case ProcessMode::ALWAYS: return true;
        case ProcessMode::DISABLED: return false;
        case ProcessMode::INHERIT: return !tree_->is_paused();
    }
    return false;
}

void Node::propagate_enter_tree(SceneTree* tree) {
    tree_ = tree;
    // Numbers are handed out on the way down, so within one pass a parent gets a lower one than
    // its descendants.
    tree_order_ = ++tree->order_counter_;
    if (parent_ && process_mode_ == ProcessMode::INHERIT) resolved_mode_ = parent_->resolved_mode_;
    tree->node_entered(this);
    notify_entered_tree();
    Handle<Node> self(this);
    _enter_tree();
    // The hook may have freed this node; from here on no member may be touched unless the handle
    // still answers.
    if (!self) return;
    tree_entered.emit();
    // Copy: an enter hook may add children, which then enter on their own.
    std::vector<Handle<Node>> kids = child_handles();
    ++walking_;
    for (auto& k : kids)
        if (Node* c = k.get(); c && c->parent_ == this && !c->tree_) c->propagate_enter_tree(tree);
    if (!self) return;
    --walking_;
}

// Children become ready before their parent, so a parent's _ready can use them fully set up.
void Node::propagate_ready() {
    Handle<Node> self(this);
    std::vector<Handle<Node>> kids = child_handles();
    ++walking_;
    for (auto& k : kids)
        if (Node* c = k.get(); c && c->parent_ == this && c->tree_) c->propagate_ready();
    if (!self) return;
    --walking_;
    // A child added during an enter hook was made ready by add_child, and the pass over its
    // ancestors reaches it a second time; the flag keeps _ready from running twice.
    if (!tree_ || ready_done_) return;
    ready_done_ = true;
    _ready();
    ready.emit();
}

void Node::propagate_exit_tree() {
    Handle<Node> self(this);
    // Walk a copy: an exit hook may add siblings (a dying enemy leaving gems
    // in the level). The node's own hooks count as part of the walk, since a
    // child added now would never leave the tree.
    std::vector<Handle<Node>> kids = child_handles();
    ++walking_;
    // Leaving runs opposite to entering: last child first, and children before their parent.
    for (auto it = kids.rbegin(); it != kids.rend(); ++it)
        if (Node* c = it->get(); c && c->parent_ == this && c->tree_) c->propagate_exit_tree();
    if (!self) return;
    tree_exiting.emit();
    if (!self) return;
    _exit_tree();
    if (!self) return;
    // The node leaves the tree's records only after its exit hooks, which can therefore still use
    // tree_. It has to come before the pointer is cleared.
    if (tree_) tree_->node_exiting(this);
    tree_ = nullptr;
    // Lowered before tree_exited, so its handlers can change this node's children at once instead
    // of being deferred.
    --walking_;
    tree_exited.emit();
}

} // namespace engine
