// Shift+R rebuilds the current scene from its recipe, in debug builds only.

#include <gtest/gtest.h>

#include "engine/input/input_event.h"
#include "foundation_services/test_world.h"
#include "sandbox/empty_sandbox.h"
#include "utilities/scene_reloader.h"

namespace {

// Looks at the direct children of the root only and compares class names, so the old scene and its
// replacement count alike.
int count_sandboxes(engine::Node& root) {
    int n = 0;
    for (int i = 0; i < root.get_child_count(); ++i) n += root.get_child(i)->class_info().name() == "EmptySandbox" ? 1 : 0;
    return n;
}

} // namespace

TEST(SceneReloader, RebuildsASceneWithARecipeAndLeavesOthersAlone) {
    // The build kind is a constructor argument of the reloader, so one test binary can check both
    // behaviours.
    for (bool debug_build : {true, false}) {
        TestWorld world;
        engine::Node& root = *world.tree->get_root();
        auto* reloader = root.make_child<SceneReloader>(debug_build);
        reloader->register_scene("EmptySandbox", [] { return std::make_unique<EmptySandbox>(); });
        auto* scene = root.make_child<EmptySandbox>();
        // The handle turns false once the node is freed, where a raw pointer would dangle.
        engine::Handle<engine::Node> old(scene);
        world.run_ticks(1);
        reloader->set_current_scene(scene);
        // R alone is not the shortcut.
        world.tree->push_input(engine::InputEvent::key_event(engine::key_of('r'), true));
        world.run_ticks(3);
        EXPECT_TRUE(old);
        engine::InputEvent press = engine::InputEvent::key_event(engine::key_of('r'), true);
        press.shift = true;
        world.tree->push_input(press);
        // The swap is spread over ticks, so the test gives it three before looking.
        world.run_ticks(3);
        EXPECT_EQ(count_sandboxes(root), 1) << debug_build;
        // One sandbox is left in both builds, so the count cannot show whether a reload took
        // place. The handle to the old scene can.
        EXPECT_EQ(bool(old), !debug_build) << "the old scene goes only in debug builds";
        ASSERT_NE(reloader->get_current_scene(), nullptr);

        // A scene made in code, without a recipe, is left alone.
        auto* plain = root.make_child<engine::Node>("Plain");
        engine::Handle<engine::Node> kept(plain);
        reloader->set_current_scene(plain);
        // No recipe was registered for this node. The reloader reports false and must not free a
        // scene it could not build again.
        EXPECT_FALSE(reloader->reload());
        world.run_ticks(2);
        EXPECT_TRUE(kept);
    }
}
