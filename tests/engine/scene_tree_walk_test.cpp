// Changing the tree from inside its own walks: the walks run over copies, and
// changes to a node whose children are being walked wait for the flush point
// with a logged error.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/scene/scene_tree.h"

using namespace engine;

namespace {

/// A node whose hooks run what the test gives it.
class Hooked : public Node {
public:
    explicit Hooked(std::string name) : Node(std::move(name)) {}
    std::function<void(Hooked&)> on_ready;
    std::function<void(Hooked&)> on_exit;
    // Goes up before the hook is looked at, so an exit counts even on a node with no on_exit set.
    int exits = 0;

protected:
    void _ready() override {
        if (on_ready) on_ready(*this);
    }
    void _exit_tree() override {
        ++exits;
        if (on_exit) on_exit(*this);
    }
};

/// What a dying enemy leaves in the level. It steps, so a stale entry in the
/// tree's step list would be read after the gem is freed.
class Gem : public Node {
public:
    Gem() : Node("Gem") {
        // Both are asked for while the gem still has no tree, so joining one is what has to put it
        // in the step list and the group. The tests read the result through steps and
        // get_group_size().
        set_physics_process(true);
        add_to_group("gems");
    }
    int steps = 0;

protected:
    void _physics_process(double) override { ++steps; }
};

std::vector<std::string> child_names(const Node& node) {
    std::vector<std::string> out;
    for (const auto& c : node.children()) out.push_back(c->get_name());
    return out;
}

// Level and text must match on the same line, so a warning with the same words does not count.
// Tests compare the exact number, which also catches a message logged twice.
int error_lines(const LogCapture& capture, std::string_view needle) {
    return static_cast<int>(std::count_if(capture.lines().begin(), capture.lines().end(), [&](const LogCapture::Line& l) {
        return l.level == LogLevel::ERROR && l.text.find(needle) != std::string::npos;
    }));
}

} // namespace

TEST(SceneTreeWalk, EnemiesLeavingGemsWhileTheirLevelIsRemoved) {
    SceneTree tree;
    Node* level = tree.get_root()->make_child<Node>("Level");
    std::vector<Handle<Node>> gems;
    for (int i = 0; i < 8; ++i) {
        auto* enemy = level->make_child<Hooked>("Enemy");
        enemy->make_child<Node>("Sprite");
        // Enough gems that the level's child list has to grow mid-walk.
        enemy->on_exit = [&gems](Hooked& self) {
            // add_child takes over the unique_ptr and returns a plain pointer, which is kept as a
            // Handle because the gem may be freed before the test looks at it again.
            for (int g = 0; g < 16; ++g) gems.emplace_back(self.get_parent()->add_child(std::make_unique<Gem>()));
        };
    }
    Handle<Node> level_handle(level);
    LogCapture capture;
    // Nothing is freed yet: the exit hooks run inside step_physics() below, so the capture has to
    // exist before that call.
    level->queue_free();
    tree.step_physics();

    EXPECT_FALSE(level_handle);
    // Each of the 8 enemies tries 16 adds on the level being walked, and each add logs its own
    // line: 128 in all.
    EXPECT_EQ(error_lines(capture, "being walked"), 8 * 16);
    // By the time the postponed adds get their turn the level is gone, so they are expected to
    // report that and free their gems.
    EXPECT_TRUE(capture.contains("parent was freed"));
    ASSERT_EQ(gems.size(), 8u * 16u);
    for (const auto& g : gems) EXPECT_FALSE(g) << "a gem of a freed level goes with it";
    EXPECT_EQ(tree.get_group_size("gems"), 0);
    tree.run_ticks(3);  // nothing stale left in the step list
}

TEST(SceneTreeWalk, AnEnemyDyingAloneLeavesItsGemsInTheLevelAtOnce) {
    SceneTree tree;
    Node* level = tree.get_root()->make_child<Node>("Level");
    std::vector<Handle<Node>> gems;
    auto* enemy = level->make_child<Hooked>("Enemy");
    enemy->on_exit = [&gems](Hooked& self) {
        for (int g = 0; g < 16; ++g) gems.emplace_back(self.get_parent()->add_child(std::make_unique<Gem>()));
    };
    LogCapture capture;
    enemy->queue_free();
    tree.step_physics();

    // The enemy alone is leaving. Its parent's child list is not being walked, so the same hook as
    // above adds its gems straight away.
    EXPECT_EQ(capture.count(LogLevel::ERROR), 0) << "the level itself is not being walked";
    EXPECT_EQ(tree.get_group_size("gems"), 16);
    tree.run_ticks(2);
    for (const auto& g : gems) {
        ASSERT_TRUE(g);
        EXPECT_TRUE(g->is_inside_tree());
        // The gems joined during step_physics(), yet the count is exactly the two run_ticks steps:
        // a gem must not step in the call that added it.
        EXPECT_EQ(static_cast<Gem*>(g.get())->steps, 2);
    }
}

TEST(SceneTreeWalk, ChangesFromAnExitHookWaitForTheFlush) {
    struct Case {
        // Doubles as the needle for the error line: "move_child" is searched for as "move_child(".
        const char* what;
        std::function<void(Hooked& a, Node& root)> exit_hook;
        // Names of P's children after the flush, in order, which is what tells a move from no
        // change.
        std::vector<std::string> parent_after;
    };
    const std::vector<Case> cases = {
        {"add_child", [](Hooked& a, Node&) { a.get_parent()->add_child(std::make_unique<Node>("Gem")); },
         {"A", "B", "Gem"}},
        {"move_child", [](Hooked& a, Node&) { a.get_parent()->move_child(&a, 1); }, {"B", "A"}},
        {"remove_child",
         [](Hooked& a, Node&) {
             // Index 1 is B. While the removal waits, the parent still owns B, so there is no
             // unique_ptr to return.
             Node* parent = a.get_parent();
             EXPECT_EQ(parent->remove_child(parent->get_child(1)), nullptr) << "nothing to hand back yet";
         },
         {"A"}},
        {"reparent", [](Hooked& a, Node& root) { a.reparent(&root); }, {"B"}},
        // The exiting node itself counts as walked: a child added now would never leave the tree.
        {"add_child", [](Hooked& a, Node&) { a.add_child(std::make_unique<Node>("Shard")); }, {"A", "B"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SceneTree tree;
        Node* root = tree.get_root();
        Node* parent = root->make_child<Node>("P");
        auto* a = parent->make_child<Hooked>("A");
        parent->make_child<Node>("B");
        a->on_exit = [&](Hooked& self) { c.exit_hook(self, *root); };

        LogCapture capture;
        // P itself comes out at once, since the hook that runs is on A, one level further down.
        // Taking P out makes its children exit, and that runs the case's hook before remove_child
        // returns.
        std::unique_ptr<Node> kept = root->remove_child(parent);
        ASSERT_TRUE(kept);
        EXPECT_EQ(error_lines(capture, std::string(c.what) + "("), 1);
        EXPECT_EQ(child_names(*kept), (std::vector<std::string>{"A", "B"})) << "nothing changed mid-walk";
        EXPECT_EQ(a->exits, 1);

        // P is now held by kept, outside the tree, and the waiting change must still reach it.
        tree.flush();
        EXPECT_EQ(child_names(*kept), c.parent_after);
        // A node added to P by the flush must not be entered into the tree P has left. The inner
        // loop covers the Shard case, where the new node sits under A.
        for (const auto& child : kept->children()) {
            EXPECT_FALSE(child->is_inside_tree()) << child->get_name();
            for (const auto& grandchild : child->children()) EXPECT_FALSE(grandchild->is_inside_tree());
        }
        if (std::string(c.what) == "reparent") {
            // Reparenting is the one case that brings A back: root is in the tree, so A has to
            // enter it again.
            Node* moved = root->get_node_or_null("A");
            ASSERT_NE(moved, nullptr);
            EXPECT_TRUE(moved->is_inside_tree());
        }
    }
}

TEST(SceneTreeWalk, AnExitHookRemovingItsLeavingParentExitsOnce) {
    SceneTree tree;
    Node* parent = tree.get_root()->make_child<Node>("P");
    auto* a = parent->make_child<Hooked>("A");
    Handle<Hooked> a_handle(a);
    Handle<Node> parent_handle(parent);
    int exits = 0;
    a->on_exit = [&exits](Hooked& self) {
        ++exits;
        Node* leaving = self.get_parent();
        // P is already on its way out through queue_free(), so this second removal gets null and
        // must not start another exit walk. If it did, A's hook would run again and exits would be
        // 2.
        EXPECT_EQ(leaving->get_parent()->remove_child(leaving), nullptr);
    };
    LogCapture capture;
    parent->queue_free();
    tree.step_physics();
    EXPECT_EQ(error_lines(capture, "remove_child('P')"), 1);
    EXPECT_EQ(exits, 1);
    EXPECT_FALSE(parent_handle);
    EXPECT_FALSE(a_handle);
}

TEST(SceneTreeWalk, AChildAddingASiblingWhenReadyGetsItAtTheFlush) {
    SceneTree tree;
    auto parent = std::make_unique<Node>("P");
    auto* a = parent->make_child<Hooked>("A");
    parent->make_child<Node>("B");
    // Set while P is outside any tree, so the hook first runs inside the add_child call on the
    // root, when P's children are being walked.
    a->on_ready = [](Hooked& self) { self.get_parent()->add_child(std::make_unique<Gem>()); };
    LogCapture capture;
    Node* p = tree.get_root()->add_child(std::move(parent));
    EXPECT_EQ(error_lines(capture, "add_child('Gem')"), 1);
    EXPECT_EQ(child_names(*p), (std::vector<std::string>{"A", "B"}));
    tree.flush();
    ASSERT_EQ(child_names(*p), (std::vector<std::string>{"A", "B", "Gem"}));
    // Being listed under P is not enough: the flush must also take the gem into the tree and make
    // it ready.
    EXPECT_TRUE(p->get_child(2)->is_inside_tree());
    EXPECT_TRUE(p->get_child(2)->is_node_ready());
    EXPECT_EQ(tree.get_group_size("gems"), 1);
}

TEST(SceneTreeWalk, FlushSaysSoWhenItRunsOutOfRounds) {
    SceneTree tree;
    int calls = 0;
    bool stop = false;
    // A named std::function, so that the body can queue itself again. Until stop is set, each run
    // leaves one more call waiting and the queue never empties.
    std::function<void()> again = [&] {
        ++calls;
        if (!stop) tree.call_deferred(again);
    };
    tree.call_deferred(again);
    LogCapture capture;
    tree.flush();
    // One call is waiting in each round, so the number of calls equals the number of rounds.
    EXPECT_EQ(calls, SceneTree::MAX_FLUSH_ROUNDS);
    // The number is written out here and not taken from MAX_FLUSH_ROUNDS, so the two have to
    // change together.
    EXPECT_TRUE(capture.contains("64 rounds", LogLevel::ERROR));
    // The rest is kept for the next flush, not lost.
    stop = true;
    tree.flush();
    // The one call left over runs, sees stop and queues nothing, which adds exactly one.
    EXPECT_EQ(calls, SceneTree::MAX_FLUSH_ROUNDS + 1);
}
