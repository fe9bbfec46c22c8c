/*
 * Draws small scenes through SceneDrawer into a Canvas and reads the vertices that come out, so
 * order and placement are checked as numbers. Square counts its _draw calls, which tells a fresh
 * drawing from a replayed one. Frame keeps one drawer and one canvas over several draws, as
 * replaying needs what an earlier draw recorded.
 */
#include <gtest/gtest.h>

#include "engine/render/canvas.h"
#include "engine/render/texture_store.h"
#include "engine/scene/camera.h"
#include "engine/scene/node2d.h"
#include "engine/scene/scene_drawer.h"
#include "engine/scene/scene_tree.h"

using namespace engine;

namespace {
class Square : public Node2D {
public:
    int draws = 0;
    Color color{1, 1, 1, 1};
    void _draw(Canvas& canvas) override {
        ++draws;
        canvas.draw_rect(Rect2(-5, -5, 10, 10), color);
    }
};

struct Frame {
    // Must stay above the canvas, which is constructed from it: members are initialised in the
    // order they are declared.
    TextureStore textures;
    Canvas canvas{textures};
    SceneDrawer drawer;
    DrawData draw(SceneTree& tree) {
        canvas.begin_frame({1920, 1080});
        drawer.draw(tree, canvas, {1920, 1080});
        return canvas.finish();
    }
};

// x of the first vertex of each batch's first quad, to read the draw order.
std::vector<float> first_xs(const DrawData& data) {
    std::vector<float> xs;
    // A quad is two triangles, hence six indices, so each step of 6 lands on the next quad's first
    // index.
    for (size_t i = 0; i < data.indices.size(); i += 6) xs.push_back(data.vertices[data.indices[i]].position.x);
    return xs;
}
} // namespace

TEST(SceneDrawer, RedrawsOnlyWhenAskedAndReplaysRecordings) {
    SceneTree tree;
    auto* sq = tree.get_root()->make_child<Square>();
    Frame f;
    DrawData first = f.draw(tree);
    EXPECT_EQ(sq->draws, 1);
    EXPECT_EQ(first.indices.size(), 6u);
    DrawData second = f.draw(tree);
    EXPECT_EQ(sq->draws, 1);  // replayed, not drawn again
    EXPECT_EQ(second.indices.size(), 6u);
    sq->queue_redraw();
    f.draw(tree);
    EXPECT_EQ(sq->draws, 2);
}

TEST(SceneDrawer, OrdersByLayerThenZThenTreeOrder) {
    SceneTree tree;
    Node* root = tree.get_root();
    // The UI layer is created first and the square with z -1 last, so plain creation order would
    // give a different result from the one expected below.
    auto* ui = root->make_child<CanvasLayer>("UI");
    ui->layer = 5;
    auto* hud = ui->make_child<Square>();
    hud->set_position({1000, 0});
    auto* a = root->make_child<Square>();
    a->set_position({100, 0});
    auto* b = root->make_child<Square>();
    b->set_position({200, 0});
    auto* top = root->make_child<Square>();
    top->set_position({300, 0});
    top->set_z_index(-1);
    b->hide();
    Frame f;
    DrawData data = f.draw(tree);
    // z -1 first, then a (b is hidden), and the UI layer last.
    std::vector<float> xs = first_xs(data);
    ASSERT_EQ(xs.size(), 3u);
    // A square's first vertex is 5 left of its position, so 300, 100 and 1000 read as 295, 95 and
    // 995.
    EXPECT_FLOAT_EQ(xs[0], 295);
    EXPECT_FLOAT_EQ(xs[1], 95);
    EXPECT_FLOAT_EQ(xs[2], 995);
}

TEST(SceneDrawer, CurrentCameraCentresTheWorldLayer) {
    SceneTree tree;
    auto* cam = tree.get_root()->make_child<Camera>();
    // The camera and the square share a position, which puts the square at the view centre: 1920 /
    // 2 = 960, less 5 for its corner.
    cam->set_position({500, 500});
    auto* sq = tree.get_root()->make_child<Square>();
    sq->set_position({500, 500});
    Frame f;
    DrawData data = f.draw(tree);
    ASSERT_EQ(data.indices.size(), 6u);
    // The square's corner lands 5 px left of the view centre.
    EXPECT_NEAR(data.vertices[data.indices[0]].position.x, 955, 0.01);
}
