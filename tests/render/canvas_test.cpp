/*
 * Checks how a canvas turns draw calls into the passes, batches, vertices and indices of a frame,
 * without opening a window. A test calls begin_frame with a size, then set_item for the state the
 * next draws inherit, then the draw calls, and reads the result from finish. Sorting and merging
 * show only in that finished data, so the expectations look there.
 */
#include <gtest/gtest.h>

#include <vector>
#include "engine/core/log.h"
#include "engine/render/canvas.h"
#include "engine/render/recording_backend.h"

using namespace engine;

namespace {

// Each item draws a square whose colour's red channel tags the item, so the
// order of the merged indices tells the draw order.
struct Fixture {
    // Declared before canvas, which is built from it: members are initialised in declaration
    // order.
    TextureStore textures;
    Canvas canvas{textures};

    void item(float tag, int layer, int z, std::uint32_t tree) {
        ItemState s;
        s.layer = layer;
        s.z = z;
        s.tree_order = tree;
        canvas.set_item(s);
        canvas.draw_rect(Rect2(0, 0, 10, 10), Color(tag, 0, 0, 1));
    }
    // Follows the indices, since they and not the vertices give the draw order. A rectangle is two
    // triangles, so a step of 6 indices reads one tag per rectangle; another shape in the frame
    // would break the count.
    static std::vector<float> order(const DrawData& d) {
        std::vector<float> tags;
        for (const DrawPass& p : d.passes)
            for (const DrawBatch& b : p.batches)
                for (std::uint32_t i = b.first_index; i < b.first_index + b.index_count; i += 6)
                    tags.push_back(d.vertices[d.indices[i]].color.r);
        return tags;
    }
};

} // namespace

TEST(Canvas, SortsByLayerThenZThenTreeOrderThenCallOrder) {
    Fixture f;
    f.canvas.begin_frame({100, 100});
    f.item(0.7f, 1, 0, 0);   // higher layer beats any z
    f.item(0.3f, 0, 5, 1);
    f.item(0.1f, 0, -2, 9);  // lowest z first, whatever the tree order
    f.item(0.4f, 0, 5, 2);
    f.item(0.2f, 0, 5, 0);
    f.item(0.5f, 0, 5, 2);   // same keys as 0.4: call order keeps it after
    f.item(0.6f, 0, 30, 0);
    const DrawData& d = f.canvas.finish();
    std::vector<float> want = {0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f};
    EXPECT_EQ(Fixture::order(d), want);
}

TEST(Canvas, MergesCompatibleCommandsIntoOneBatch) {
    Fixture f;
    f.canvas.begin_frame({100, 100});
    for (int i = 0; i < 50; ++i) {
        ItemState s;
        s.z = i % 7;
        s.tree_order = std::uint32_t(i);
        f.canvas.set_item(s);
        const Vec2 tri[3] = {{0, 0}, {10, 0}, {0, 10}};
        f.canvas.draw_polygon(tri, Color(1, 1, 1, 1));
        f.canvas.draw_line({0, 0}, {5, 5}, Color(1, 0, 0, 1), 3);
        f.canvas.draw_circle({5, 5}, 4, Color(0, 1, 0, 1));
    }
    const DrawData& d = f.canvas.finish();
    RecordingBackend rec;
    rec.render(d, f.textures);
    EXPECT_EQ(rec.last_draw_calls(), 1u);
    // 50 items with three shapes each give 50 commands, not 150: the shapes drawn under one item
    // state are joined.
    EXPECT_EQ(rec.last_frame().passes.back().batches[0].command_count, 50u);
}

TEST(Canvas, BreaksBatchesOnTextureMaterialClipAndEffectsLimit) {
    Fixture f;
    Image img(8, 8, Color(1, 0, 0, 1));
    TextureRegion big = f.textures.add_image(img, false); // own texture
    f.canvas.begin_frame({100, 100});
    f.canvas.set_effects_layer_limit(5);
    // Tree orders rise from here, z stays 0 and layers never fall, so sorting keeps the call order
    // and the batches can be counted line by line.
    f.item(0.1f, 0, 0, 0);
    f.canvas.draw_texture_rect(big, Rect2(0, 0, 8, 8));                  // texture change: 2
    f.item(0.2f, 0, 0, 1);                                               // back to the atlas: 3
    ItemState clipped;
    clipped.tree_order = 2;
    clipped.clip = Rect2(0, 0, 50, 50);
    f.canvas.set_item(clipped);
    f.canvas.draw_rect(Rect2(0, 0, 4, 4), Color());                      // clip: 4
    ItemState mat;
    mat.tree_order = 3;
    f.canvas.set_item(mat);
    f.canvas.set_material(0, MaterialParams().set_float("u_amount", 0.5f));
    f.canvas.draw_rect(Rect2(0, 0, 4, 4), Color());                      // material: 5
    f.item(0.3f, 5, 0, 4);                                               // above the effects limit: 6
    f.item(0.4f, 6, 0, 5);                                               // merges with the one before
    const DrawData& d = f.canvas.finish();
    ASSERT_EQ(d.passes.size(), 1u);
    EXPECT_EQ(d.draw_calls(), 6u);
    // Batches 0 to 4 lie below the limit, so the end is the index of the first batch past it. A
    // layer equal to the limit, 5 here, is already outside.
    EXPECT_EQ(d.passes[0].effects_end, 5u);
    EXPECT_EQ(d.passes[0].batches[4].params, 0);
}

TEST(Canvas, AppliesItemTransformModulateLayerCameraAndLayerTint) {
    Fixture f;
    f.canvas.begin_frame({200, 100});
    Camera2D cam;
    cam.position = {50, 0};
    cam.zoom = {2, 2};
    f.canvas.set_layer_camera(1, cam);
    f.canvas.set_layer_modulate(1, Color(2, 1, 1, 1));
    ItemState s;
    s.layer = 1;
    s.transform = Transform2D::make({10, 0}, 0.0f);
    s.modulate = Color(0.5f, 1, 1, 0.5f);
    f.canvas.set_item(s);
    // A pushed transform applies inside the item's own: (0,0) becomes (0,5), which the item moves
    // to (10,5).
    f.canvas.push_transform(Transform2D::make({0, 5}, 0.0f));
    f.canvas.draw_rect(Rect2(0, 0, 1, 1), Color(1, 1, 1, 1));
    f.canvas.pop_transform();
    const DrawData& d = f.canvas.finish();
    ASSERT_FALSE(d.vertices.empty());
    // item (0,0) -> layer (10,5) -> view: centre (100,50) + 2 * ((10,5) - (50,0))
    EXPECT_TRUE(d.vertices[0].position.is_equal_approx({20, 60}));
    // Drawn, item and layer red multiply: 1 * 0.5 * 2 = 1. Clamping the layer's 2 to 1 first would
    // give 0.5.
    EXPECT_FLOAT_EQ(d.vertices[0].color.r, 1.0f);
    EXPECT_FLOAT_EQ(d.vertices[0].color.a, 0.5f);
}

TEST(Canvas, OffscreenTargetsComeBeforeTheScreen) {
    Fixture f;
    TextureId rt = f.textures.create_render_target(64, 64);
    f.canvas.begin_frame({100, 100});
    // Submitted first but expected in the last pass, because the screen may sample the target and
    // so needs it finished.
    f.item(0.1f, 0, 0, 0);
    ItemState s;
    s.target = rt;
    f.canvas.set_item(s);
    f.canvas.draw_rect(Rect2(0, 0, 4, 4), Color());
    PointLight2D light;
    f.canvas.add_light(0, light);
    const Vec2 occ[3] = {{0, 0}, {4, 0}, {0, 4}};
    f.canvas.add_occluder(0, occ, Transform2D::make({1, 1}, 0));
    const DrawData& d = f.canvas.finish();
    ASSERT_EQ(d.passes.size(), 2u);
    EXPECT_EQ(d.passes[0].target, rt);
    // An offscreen pass takes its size from its texture, not from begin_frame.
    EXPECT_EQ(d.passes[0].size, Vec2(64, 64));
    EXPECT_EQ(d.passes[1].target, SCREEN_TARGET);
    EXPECT_EQ(d.passes[1].lights.size(), 1u);
    ASSERT_EQ(d.passes[1].occluders.size(), 1u);
    // Occluder points are stored transformed: (4,0) shifted by (1,1) is (5,1).
    EXPECT_EQ(d.passes[1].occluders[0].polygon[1], Vec2(5, 1));
}

TEST(Canvas, BadInputDrawsNothingAndNeverCrashes) {
    Fixture f;
    f.canvas.begin_frame({100, 100});
    const Vec2 two[2] = {{0, 0}, {1, 1}};
    f.canvas.draw_polygon(two, Color());
    f.canvas.draw_polyline(std::span<const Vec2>(two, 1), Color());
    f.canvas.draw_circle({0, 0}, -3, Color());
    f.canvas.draw_texture_rect(TextureRegion{}, Rect2(0, 0, 1, 1));
    const Vertex v[3] = {};
    // Index 7 is past the three vertices; the whole mesh is dropped, not just the bad corner.
    const std::uint32_t bad[3] = {0, 1, 7};
    f.canvas.draw_mesh(v, bad);
    f.canvas.pop_transform();
    const DrawData& d = f.canvas.finish();
    EXPECT_EQ(d.draw_calls(), 0u);
    EXPECT_TRUE(d.indices.empty());
}

TEST(Canvas, FinishTwiceGivesTheSameFrameAndDrawingAfterwardsStartsANewOne) {
    Fixture f;
    f.canvas.begin_frame({100, 100});
    f.item(0.5f, 0, 0, 0);
    const DrawData& a = f.canvas.finish();
    // Copied as a number because a refers to the canvas's own data, which a second finish could
    // change.
    const size_t indices = a.indices.size();
    EXPECT_EQ(&f.canvas.finish(), &a);
    EXPECT_EQ(a.indices.size(), indices);
    LogCapture log;
    f.canvas.draw_rect(Rect2(0, 0, 1, 1), Color());
    EXPECT_TRUE(log.contains("after finish"));
    EXPECT_EQ(f.canvas.finish().draw_calls(), 1u);
}

TEST(Canvas, RecordingsReplayWithEachFramesItemState) {
    Fixture f;
    DrawRecording rec;
    f.canvas.begin_frame({100, 100});
    f.canvas.begin_recording(rec);
    f.canvas.push_transform(Transform2D::make({1, 0}, 0));
    f.canvas.draw_rect(Rect2(0, 0, 2, 2), Color(1, 0, 0, 1));
    f.canvas.pop_transform();
    f.canvas.set_material(0, MaterialParams().set_float("u_k", 2));
    f.canvas.draw_circle({0, 0}, 3, Color(0, 1, 0, 1));
    f.canvas.end_recording();
    // While recording, draws go to rec and leave the frame empty. The material change splits them
    // into two pieces.
    ASSERT_EQ(rec.pieces().size(), 2u);
    EXPECT_EQ(f.canvas.command_count(), 0u);
    // The pushed shift is already in the recorded vertices, while the item state is applied at
    // replay.
    EXPECT_TRUE(rec.mesh().vertices[0].position.is_equal_approx({1, 0}));

    // Two frames with different shifts show that a replay leaves the recording unchanged: the
    // first corner lands at 10 + 1 = 11, then at 20 + 1 = 21.
    for (float x : {10.0f, 20.0f}) {
        f.canvas.begin_frame({100, 100});
        ItemState s;
        s.transform = Transform2D::make({x, 0}, 0);
        s.modulate = Color(0.5f, 1, 1, 1);
        f.canvas.set_item(s);
        f.canvas.draw_recording(rec);
        f.canvas.draw_rect(Rect2(0, 0, 1, 1), Color()); // after the replay: default material again
        const DrawData& d = f.canvas.finish();
        // The first and last batches share the default material but cannot merge, because the
        // circle's batch must be drawn between them.
        ASSERT_EQ(d.draw_calls(), 3u);
        EXPECT_EQ(d.passes[0].batches[1].material, 0);
        EXPECT_EQ(d.passes[0].batches[2].material, NO_MATERIAL);
        const Vertex& v = d.vertices[d.indices[0]];
        EXPECT_NEAR(v.position.x, x + 1, 1e-4f);
        EXPECT_FLOAT_EQ(v.color.r, 0.5f);
    }
}

TEST(Canvas, LayerTransformAppliesAfterTheCamera) {
    Fixture f;
    f.canvas.begin_frame({200, 100});
    Camera2D cam;
    cam.position = {100, 50}; // centred: the camera alone changes nothing
    f.canvas.set_layer_camera(2, cam);
    // (0,0) is scaled by 2 and then shifted, which puts the rectangle's corner at (5,7).
    f.canvas.set_layer_transform(2, Transform2D::make({5, 7}, 0.0f, {2, 2}));
    f.item(0.1f, 2, 0, 0);
    const DrawData& d = f.canvas.finish();
    EXPECT_TRUE(d.vertices[d.indices[0]].position.is_equal_approx({5, 7}));
    f.canvas.clear_layer_camera(2);
}
