#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/render/canvas.h"
#include "engine/render/texture_store.h"
#include "engine/scene/camera.h"
#include "engine/scene/node2d.h"
#include "engine/scene/scene_drawer.h"
#include "engine/scene/scene_tree.h"

using namespace engine;

namespace {

constexpr double STEP = SceneTree::PHYSICS_STEP;

// A 10 x 10 square centred on its node, moved by `velocity` each physics step.
class Mover : public Node2D {
public:
    Vec2 velocity{10, 0};
    float spin = 0.0f;
    Mover() { set_physics_process(true); }
    void _draw(Canvas& canvas) override { canvas.draw_rect(Rect2(-5, -5, 10, 10), Color(1, 1, 1, 1)); }

protected:
    void _physics_process(double) override {
        translate(velocity);
        if (spin != 0.0f) set_rotation(get_rotation() + spin);
    }
};

struct Frame {
    TextureStore textures;
    Canvas canvas{textures};
    SceneDrawer drawer;
    Frame() { drawer.set_physics_interpolation(true); }
    const DrawData& draw(SceneTree& tree) {
        canvas.begin_frame({1920, 1080});
        drawer.draw(tree, canvas, {1920, 1080});
        return canvas.finish();
    }
};

// Centre of the n-th drawn quad (in draw order) of the last pass.
Vec2 quad_centre(const DrawData& d, size_t n = 0) {
    const DrawPass& pass = d.passes.back();
    const std::uint32_t first = pass.batches.front().first_index + std::uint32_t(n * 6);
    Vec2 sum;
    for (std::uint32_t i = 0; i < 6; ++i) sum += d.vertices[d.indices[first + i]].position;
    return sum * (1.0f / 6.0f);
}

// Angle of the first edge of the first quad: the drawn rotation.
float quad_angle(const DrawData& d) {
    const DrawBatch& b = d.passes.back().batches.front();
    const Vec2 a = d.vertices[d.indices[b.first_index]].position;
    const Vec2 c = d.vertices[d.indices[b.first_index + 1]].position;
    return (c - a).angle();
}

void expect_near(Vec2 a, Vec2 b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
}

}  // namespace

TEST(SceneSmoothing, DrawsMovingNodesThatFarIntoTheNextStep) {
    struct Case {
        double run_steps;  // real time handed to advance, in steps
        bool smoothing;
        float expected_x;
    };
    // The first step moves the square from 0 to 10; later frames blend 10 -> 20 and so on.
    for (const Case c : {Case{1.5, true, 5.0f}, Case{1.25, true, 2.5f}, Case{1.0, true, 0.0f}, Case{1.5, false, 10.0f},
                         Case{2.75, true, 17.5f}}) {
        SceneTree tree;
        tree.get_root()->make_child<Mover>();
        Frame f;
        f.drawer.set_physics_interpolation(c.smoothing);
        tree.advance(c.run_steps * STEP);
        expect_near(quad_centre(f.draw(tree)), {c.expected_x, 0});
    }
}

TEST(SceneSmoothing, ChildrenCamerasAndTurnsFollowTheBlend) {
    SceneTree tree;
    auto* mover = tree.get_root()->make_child<Mover>();
    mover->set_position({100, 100});
    mover->set_rotation(3.0f);
    mover->spin = -6.0f;  // 3.0 -> -3.0: the short way is +0.283 across pi, not -6.0
    auto* rider = mover->make_child<Mover>();
    rider->velocity = {};
    rider->set_position({0, 0});
    Frame f;
    tree.advance(1.5 * STEP);
    const DrawData& d = f.draw(tree);
    ASSERT_EQ(d.passes.back().batches.front().index_count, 12u);
    // Half of the step's turn, the short way round, not half of the long way.
    float drawn = quad_angle(d);
    EXPECT_NEAR(std::remainder(drawn - (3.0f + 0.1415926f), 6.2831853f), 0.0f, 1e-3f);
    expect_near(quad_centre(d, 1), {105, 100});  // the child rides on its smoothed parent

    // A camera on a moving node glides with it, so the node holds still on screen.
    SceneTree tree2;
    auto* carrier = tree2.get_root()->make_child<Mover>();
    carrier->make_child<Camera>();
    Frame f2;
    tree2.advance(1.5 * STEP);
    expect_near(quad_centre(f2.draw(tree2)), {960, 540});
}

TEST(SceneSmoothing, TeleportsSpawnsAndStillNodesNeverSmear) {
    SceneTree tree;
    auto* mover = tree.get_root()->make_child<Mover>();
    Frame f;
    tree.advance(1.0 * STEP);

    // Teleported in a step, then told to forget the glide: drawn where it landed.
    struct Teleport : Node2D {
        Handle<Mover> target;
        bool reset = true;
        Teleport() { set_physics_process(true); }
        void _physics_process(double) override {
            target->set_position({1000, 0});
            if (reset) target->reset_physics_interpolation();
            set_physics_process(false);
        }
    };
    auto* tp = tree.get_root()->make_child<Teleport>();
    tp->target = mover;
    mover->velocity = {};
    tree.advance(1.5 * STEP);
    expect_near(quad_centre(f.draw(tree)), {1000, 0});

    // Without the reset, the same jump would glide (half way at 0.5).
    SceneTree tree_b;
    auto* mover_b = tree_b.get_root()->make_child<Mover>();
    mover_b->velocity = {};
    auto* tp_b = tree_b.get_root()->make_child<Teleport>();
    tp_b->target = mover_b;
    tp_b->reset = false;
    Frame fb;
    tree_b.advance(1.5 * STEP);
    expect_near(quad_centre(fb.draw(tree_b)), {500, 0});

    // A step later nothing moves: the node is drawn where it is, not between old steps.
    tree_b.advance(1.0 * STEP);
    expect_near(quad_centre(fb.draw(tree_b)), {1000, 0});

    // Placed before it enters the tree during a step, or outside any step: no glide from the origin.
    SceneTree tree_c;
    struct Spawner : Node2D {
        Spawner() { set_physics_process(true); }
        void _physics_process(double) override {
            auto m = std::make_unique<Mover>();
            m->velocity = {};
            m->set_position({300, 300});
            get_parent()->add_child(std::move(m));
            // Added first and placed after, in the same step: set-up too, not motion from the origin.
            auto* late = get_parent()->make_child<Mover>();
            late->velocity = {};
            late->set_position({-50, 400});
            set_physics_process(false);
        }
    };
    tree_c.get_root()->make_child<Spawner>();
    auto* placed = tree_c.get_root()->make_child<Mover>();
    placed->velocity = {};
    Frame fc;
    tree_c.advance(0.4 * STEP);
    placed->set_position({-200, 0});  // set between steps, as set-up code does
    tree_c.advance(1.1 * STEP);
    const DrawData& d = fc.draw(tree_c);
    expect_near(quad_centre(d, 0), {-200, 0});
    expect_near(quad_centre(d, 1), {300, 300});
    expect_near(quad_centre(d, 2), {-50, 400});
}

TEST(SceneSmoothing, ItemsSwitchedOffDrawTheirStepPlace) {
    SceneTree tree;
    auto* mover = tree.get_root()->make_child<Mover>();
    mover->set_physics_interpolated(false);
    Frame f;
    tree.advance(1.5 * STEP);
    expect_near(quad_centre(f.draw(tree)), {10, 0});
    mover->set_physics_interpolated(true);
    expect_near(quad_centre(f.draw(tree)), {5, 0});
}
