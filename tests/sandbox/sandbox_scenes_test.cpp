// Sandbox scenes open by name in development builds only, and the scene
// reloader can rebuild them.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "foundation_services/test_world.h"
#include "sandbox/sandbox_scenes.h"
#include "utilities/scene_reloader.h"

// Opens sandbox scenes by name through SandboxScenes and watches the result through the tree and
// the SceneReloader. The reloader is added before the scene is opened, and afterwards it knows the
// scene and can build a new one of the same class. Refusals are checked by the return value, the
// log and an unchanged child count under the root.
TEST(SandboxScenes, OpensByNameAndHandsTheReloaderItsRecipe) {
    for (const std::string& name : SandboxScenes::names()) EXPECT_NE(SandboxScenes::make(name), nullptr) << name;
    EXPECT_EQ(SandboxScenes::make("no_such_sandbox"), nullptr);

    TestWorld world;
    engine::Node& root = *world.tree->get_root();
    auto* reloader = root.make_child<SceneReloader>(true);
    ASSERT_TRUE(SandboxScenes::open(*world.tree, *world.services, "empty_sandbox"));
    engine::Node* opened = reloader->get_current_scene();
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(opened->class_info().name(), "EmptySandbox");
    // The id is copied now because the reload replaces the scene, after which the old pointer must
    // not be read.
    const engine::ObjectId opened_id = opened->get_instance_id();
    EXPECT_TRUE(reloader->reload());
    // Gives the tree two ticks to finish the swap before the new scene is looked up.
    world.run_ticks(2);
    ASSERT_NE(reloader->get_current_scene(), nullptr);
    EXPECT_NE(reloader->get_current_scene()->get_instance_id(), opened_id);
    EXPECT_EQ(reloader->get_current_scene()->class_info().name(), "EmptySandbox");

    engine::LogCapture log;
    const int children = root.get_child_count();
    EXPECT_FALSE(SandboxScenes::open(*world.tree, *world.services, "no_such_sandbox"));
    // The error for an unknown name also lists the names that do exist.
    EXPECT_TRUE(log.contains("there are: color_sandbox", engine::LogLevel::ERROR));
    EXPECT_EQ(root.get_child_count(), children);
}

TEST(SandboxScenes, AReleaseBuildOpensNone) {
    BuildFlags flags;
    flags.release = true;
    TestWorld world(flags);
    engine::LogCapture log;
    const int children = world.tree->get_root()->get_child_count();
    // This same name opens in the test above, so the refusal comes from the release flag.
    EXPECT_FALSE(SandboxScenes::open(*world.tree, *world.services, "empty_sandbox"));
    EXPECT_EQ(world.tree->get_root()->get_child_count(), children);
    EXPECT_TRUE(log.contains("release build", engine::LogLevel::ERROR));
}
