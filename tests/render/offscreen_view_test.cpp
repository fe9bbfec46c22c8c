#include <gtest/gtest.h>

#include <algorithm>

#include "effects/gradient_shadow_texture.h"
#include "effects/offscreen_view.h"
#include "effects/shadow_canvas.h"
#include "engine/core/task.h"
#include "engine/render/canvas.h"
#include "engine/render/texture_store.h"
#include "engine/scene/camera.h"
#include "engine/scene/scene_drawer.h"
#include "engine/scene/scene_tree.h"

using namespace engine;

namespace {

struct World {
    SceneTree tree;
    TextureStore textures;
    Canvas canvas{textures};
    SceneDrawer drawer;
    ~World() { detail::TaskRegistry::destroy_all(); }
    const DrawData& draw() {
        canvas.begin_frame({1280, 720});
        drawer.draw(tree, canvas, {1280, 720});
        return canvas.finish();
    }
    ShadowCanvas* add_shadow_canvas() {
        return static_cast<ShadowCanvas*>(tree.get_root()->add_child(ShadowCanvas::Scene::instantiate()));
    }
};

const DrawPass* pass_of(const DrawData& d, TextureId target) {
    for (const DrawPass& p : d.passes)
        if (p.target == target) return &p;
    return nullptr;
}

// Centre of all vertices a pass draws.
Vec2 pass_centre(const DrawData& d, const DrawPass& p) {
    Vec2 sum;
    int n = 0;
    for (const DrawBatch& b : p.batches)
        for (std::uint32_t i = b.first_index; i < b.first_index + b.index_count; ++i, ++n)
            sum += d.vertices[d.indices[i]].position;
    return n ? sum * (1.0f / float(n)) : Vec2{};
}

}  // namespace

TEST(OffscreenView, AnEmptyViewGetsAPictureAndIsClearedEveryFrame) {
    World w;
    auto* view = w.tree.get_root()->make_child<OffscreenView>();
    view->set_size({64, 32});
    TextureId announced = NO_TEXTURE;
    view->offscreen_texture_changed.connect([&](TextureId t) { announced = t; });
    EXPECT_EQ(view->get_texture(), NO_TEXTURE);  // nothing before the first frame

    const DrawData& d = w.draw();
    const TextureId tex = view->get_texture();
    ASSERT_NE(tex, NO_TEXTURE);
    EXPECT_EQ(announced, tex);
    const TextureStore::Texture* t = w.textures.get(tex);
    ASSERT_NE(t, nullptr);
    EXPECT_TRUE(t->render_target);
    EXPECT_EQ(t->width, 64);
    EXPECT_EQ(t->height, 32);
    ASSERT_EQ(d.passes.size(), 2u);
    EXPECT_EQ(d.passes[0].target, tex);  // off-screen first, even with nothing in it
    EXPECT_EQ(d.passes[1].target, SCREEN_TARGET);

    // Redrawn frames keep the picture; a new size makes a new one and frees the old.
    w.draw();
    EXPECT_EQ(view->get_texture(), tex);
    view->set_size({128, 32});
    w.draw();
    EXPECT_NE(view->get_texture(), tex);
    EXPECT_EQ(w.textures.get(tex), nullptr);
    EXPECT_EQ(announced, view->get_texture());

    // A freed view takes its picture with it.
    const TextureId last = view->get_texture();
    view->queue_free();
    w.tree.run_ticks(1);
    w.draw();
    EXPECT_EQ(w.textures.get(last), nullptr);
}

TEST(ShadowCanvas, OccludersDrawIntoTheViewWhosePictureIsShownOnScreen) {
    World w;
    auto* cam = w.tree.get_root()->make_child<Camera>();
    cam->set_position({500, 500});  // the view ignores the world camera
    ShadowCanvas* canvas = w.add_shadow_canvas();
    canvas->setup({-100, -50}, {256, 128});
    auto* tower = w.tree.get_root()->make_child<Node2D>("Tower");
    tower->set_position({20, 10});
    canvas->create_occluder({{-5, -5}, {5, -5}, {5, 5}, {-5, 5}}, tower);
    EXPECT_EQ(canvas->get_viewport_texture(), NO_TEXTURE);

    const DrawData& d = w.draw();
    const TextureId tex = canvas->get_viewport_texture();
    ASSERT_NE(tex, NO_TEXTURE);
    EXPECT_EQ(canvas->get_shadow_texture()->texture, tex);

    // The tower's occluder lies in the picture at its place from the canvas's corner.
    const DrawPass* view = pass_of(d, tex);
    ASSERT_NE(view, nullptr);
    ASSERT_FALSE(view->batches.empty());
    const Vec2 c = pass_centre(d, *view);
    EXPECT_NEAR(c.x, 120, 1e-3);
    EXPECT_NEAR(c.y, 60, 1e-3);

    // On screen: the shadow picture is drawn, and the view's occluder blocks no screen light
    // (only the two dummy occluders are there).
    const DrawPass& screen = d.passes.back();
    EXPECT_TRUE(std::any_of(screen.batches.begin(), screen.batches.end(),
                            [&](const DrawBatch& b) { return b.texture == tex; }));
    EXPECT_EQ(screen.occluders.size(), 2u);

    // A new set-up size hands the shadow picture the new texture.
    canvas->setup({0, 0}, {64, 64});
    w.draw();
    EXPECT_NE(canvas->get_viewport_texture(), tex);
    EXPECT_EQ(canvas->get_shadow_texture()->texture, canvas->get_viewport_texture());
    canvas->destroy();
}
