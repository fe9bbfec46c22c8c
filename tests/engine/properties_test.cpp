/*
 * Exercises properties set by name on Walker, a Node2D subclass that registers its own fields, and
 * the transform, colour, z index and visibility that a Node2D child takes from its parent. Name
 * lookup covers the base classes too, so the same set() call reaches Walker's speed and Node2D's
 * position. A set() that fails answers false and logs a warning, which LogCapture makes visible to
 * the tests.
 */
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/scene/node2d.h"
#include "engine/scene/scene_tree.h"

using namespace engine;

namespace {
class Walker : public Node2D {
    ENGINE_CLASS_WITH_PROPERTIES(Walker, Node2D)
public:
    double speed = 100.0;
    int gems = 1;
    bool is_boss = false;
    std::string label;
};
ENGINE_REGISTER_CLASS_WITH_PROPERTIES(Walker)
void Walker::bind_properties(ClassBuilder<Walker>& b) {
    b.property("speed", &Walker::speed).property("gems", &Walker::gems).property("is_boss", &Walker::is_boss);
    b.property("label", &Walker::label);
}
} // namespace

TEST(Properties, SetByNameThroughTheClassChain) {
    Walker w;
    EXPECT_TRUE(w.set("speed", 150));  // an int fits a float field
    EXPECT_TRUE(w.set("position", Vec2{3, 4}));
    // The part after the colon picks a component inside the value, here the alpha of modulate.
    EXPECT_TRUE(w.set("modulate:a", 0.5));
    w.set_properties({{"gems", 4}, {"is_boss", true}, {"label", "Boss"}});
    EXPECT_DOUBLE_EQ(w.speed, 150.0);
    EXPECT_EQ(w.gems, 4);
    EXPECT_TRUE(w.is_boss);
    EXPECT_EQ(w.label, "Boss");
    EXPECT_EQ(w.get_position(), (Vec2{3, 4}));
    EXPECT_FLOAT_EQ(w.get_modulate().a, 0.5f);
    EXPECT_EQ(w.get("gems").to_int(), 4);
    EXPECT_TRUE(w.is_class("Node2D"));
    EXPECT_FALSE(w.is_class("Control"));
}

TEST(Properties, UnknownNamesAndWrongKindsAreIgnoredWithAWarning) {
    Walker w;
    LogCapture capture;
    EXPECT_FALSE(w.set("flying", true));
    EXPECT_TRUE(capture.contains("Walker has no property 'flying'"));
    // The text can't become an int, so the field keeps its default of 1.
    EXPECT_FALSE(w.set("gems", "many"));
    EXPECT_TRUE(capture.contains("gems"));
    EXPECT_EQ(w.gems, 1);
}

TEST(Properties, PackedSceneSetsPropertiesBeforeEnteringTheTree) {
    SceneTree tree;
    auto w = PackedScene<Walker>::instantiate({{"speed", 42.0}});
    EXPECT_DOUBLE_EQ(w->speed, 42.0);
    EXPECT_FALSE(w->is_inside_tree());
}

TEST(Node2D, GlobalTransformsAndInheritedModulateAndZ) {
    SceneTree tree;
    auto* parent = tree.get_root()->make_child<Node2D>("P");
    parent->set_position({100, 0});
    parent->set_scale({2, 2});
    parent->set_z_index(10);
    parent->set_modulate({1, 1, 1, 0.5f});
    auto* child = parent->make_child<Node2D>("C");
    child->set_position({10, 5});
    child->set_z_index(3);
    // The parent's scale applies before its position: 100 + 10 * 2 = 120 and 0 + 5 * 2 = 10.
    EXPECT_TRUE(child->get_global_position().is_equal_approx({120, 10}));
    // Setting a global position works the parent's transform backwards: (100 - 100) / 2 = 0 and
    // (100 - 0) / 2 = 50.
    child->set_global_position({100, 100});
    EXPECT_TRUE(child->get_position().is_equal_approx({0, 50}));
    EXPECT_EQ(child->get_absolute_z_index(), 13);
    EXPECT_FLOAT_EQ(child->get_inherited_modulate().a, 0.5f);
    // Only the parent is hidden; the child's answer changes because the check looks at its
    // ancestors.
    parent->hide();
    EXPECT_FALSE(child->is_visible_in_tree());
}

TEST(Properties, ObjectCastFollowsRegisteredClasses) {
    Walker w;
    Node plain;
    EXPECT_EQ(object_cast<Walker>(&w), &w);
    EXPECT_EQ(object_cast<Node2D>(&w), &w);
    EXPECT_EQ(object_cast<Walker>(&plain), nullptr);
    // The static_cast gives the null pointer a type for the template to work with.
    EXPECT_EQ(object_cast<Walker>(static_cast<Object*>(nullptr)), nullptr);
}
