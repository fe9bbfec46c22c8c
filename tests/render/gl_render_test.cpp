/*
 * Renders through a real OpenGL context in a hidden window and checks pixels read back from the
 * screen. A typical test records draws on a canvas, passes the finished data to the backend with
 * chosen settings, then samples a few places or compares the whole picture with a stored one. The
 * window is shared by the suite, while the backend, textures, shaders and canvas are made anew for
 * each test.
 */
#include <gtest/gtest.h>

#include <memory>
#include "effects/gradient_shadow_texture.h"
#include "effects/offscreen_view.h"
#include "effects/shadow_canvas.h"
#include "engine/core/log.h"
#include "engine/core/task.h"
#include "engine/platform/freetype_shaper.h"
#include "engine/platform/gl_backend.h"
#include "engine/platform/window.h"
#include "engine/render/canvas.h"
#include "engine/scene/scene_drawer.h"
#include "engine/scene/scene_tree.h"
#include "engine/text/text_system.h"
#include "support/golden_image.h"
#include "support/golden_window.h"
#include "sandbox/render_demo.h"

using namespace engine;

namespace {

// One hidden window and context for the whole program (offscreen driver in ctest).
class GlRender : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        golden_ = new test_support::GoldenWindow(RenderDemo::DESIGN_SIZE);
        window_ = golden_->window();
    }
    static void TearDownTestSuite() {
        // window_ only borrows from golden_, so it is cleared before its owner is deleted.
        window_ = nullptr;
        delete golden_;
        golden_ = nullptr;
    }
    void SetUp() override {
        // A fatal failure here keeps the test body from running, so tests may use gl and window_
        // without checking them.
        ASSERT_NE(window_, nullptr) << golden_->error();
        gl = std::make_unique<GlBackend>();
        ASSERT_TRUE(gl->ok()) << gl->error();
        test_support::GoldenWindow::prepare(*gl);
    }
    // gl is the first of the non-static members and would be destroyed last; the reset ends it
    // while the textures and shaders still exist and the shared window is open.
    void TearDown() override { gl.reset(); }

    // Draws the demo at time 0, so equal settings give an equal picture. The canvas stays finished
    // afterwards, and a caller can get the same data by calling finish again.
    Image render_demo(const RenderSettings& settings) {
        gl->set_settings(settings);
        canvas.begin_frame(RenderDemo::DESIGN_SIZE);
        demo.draw(canvas, 0.0f);
        const DrawData& d = canvas.finish();
        EXPECT_TRUE(gl->render(d, textures));
        return gl->read_screen();
    }
    // Mean of red, green and blue over the area, from 0 to 255. The area is in screen pixels, its
    // end is exclusive and it must lie inside the image: 20 x 20 pixels give a divisor of 1200. An
    // area without pixels gives 0.
    static float brightness(const Image& img, Rect2 area_px) {
        double sum = 0;
        int n = 0;
        for (int y = int(area_px.position.y); y < int(area_px.end().y); ++y)
            for (int x = int(area_px.position.x); x < int(area_px.end().x); ++x, ++n)
                sum += img.pixel(x, y)[0] + img.pixel(x, y)[1] + img.pixel(x, y)[2];
        return float(sum / (3.0 * std::max(n, 1)));
    }

    static inline test_support::GoldenWindow* golden_ = nullptr;
    static inline Window* window_ = nullptr;
    std::unique_ptr<GlBackend> gl;
    // Order matters from here: text is built from shaper and textures, canvas from textures and
    // text, demo from textures and shaders.
    FreeTypeShaper shaper;
    TextureStore textures;
    TextSystem text{shaper, textures};
    ShaderRegistry shaders;
    Canvas canvas{textures, &text};
    RenderDemo demo{textures, shaders};
};

} // namespace

TEST_F(GlRender, SandboxSceneMatchesItsGolden) {
    gl->warm_up(shaders);
    Image img = render_demo(RenderSettings{});
    ASSERT_EQ(img.width, 640);
    ASSERT_EQ(img.height, 360);
    test_support::GoldenResult r = test_support::compare_with_golden(img, "render_demo");
    EXPECT_TRUE(r.ok) << r.message;
}

TEST_F(GlRender, EffectsSwitchOffAtRunTime) {
    gl->warm_up(shaders);
    RenderSettings all;
    const Image on = render_demo(all);
    // Bloom: the halo just outside the cyan orb (design 900,520; radius 60 ring) fades without it.
    RenderSettings no_bloom = all;
    no_bloom.bloom = false;
    const Image b = render_demo(no_bloom);
    // Screen pixels are half the design units: the orb's centre is at (450,260) with radius 30,
    // its top near y = 230. This strip covers y 220 to 223, just above it.
    const Rect2 halo(440, 260 - 40, 20, 4);
    EXPECT_GT(brightness(on, halo), brightness(b, halo) + 3.0f);
    // Shadows: the ground behind the occluder (lower right of it) gets the light back.
    RenderSettings no_shadows = all;
    no_shadows.shadows = false;
    const Image s = render_demo(no_shadows);
    const Rect2 shadowed(250, 300, 20, 20);
    EXPECT_GT(brightness(s, shadowed), brightness(on, shadowed) + 3.0f);
    // Lights off: the lit ground near the light is back to unlit colours (darker than lit, brighter than ambient).
    RenderSettings no_lights = all;
    no_lights.lights = false;
    const Image l = render_demo(no_lights);
    // With lights on, this corner is darker than its unlit colours, so switching them off must
    // raise it.
    const Rect2 far_corner(600, 340, 30, 15);
    EXPECT_GT(brightness(l, far_corner), brightness(on, far_corner) + 3.0f);
    // Multisampling off still draws the same scene.
    RenderSettings no_msaa = all;
    no_msaa.msaa = false;
    const Image m = render_demo(no_msaa);
    EXPECT_NEAR(brightness(m, Rect2(0, 0, 640, 360)), brightness(on, Rect2(0, 0, 640, 360)), 1.0f);
}

TEST_F(GlRender, SceneDrawsInFewCallsAndShadersCompileAsGlslEs) {
    gl->warm_up(shaders);
    RenderSettings plain;
    plain.bloom = plain.lights = false;
    plain.msaa = false;
    render_demo(plain);
    const DrawData& d = canvas.finish();
    // The stripes material and the interface layer each need their own batch.
    EXPECT_LE(d.draw_calls(), 4u);
    EXPECT_LE(gl->last_draw_calls(), d.draw_calls() + 1);
    std::string err;
    bool skipped = false;
    EXPECT_TRUE(gl->check_es_dialect(err, skipped)) << err;
}

TEST_F(GlRender, RenderTargetsAreDrawnBeforeTheScreenAndSampled) {
    TextureId rt = textures.create_render_target(64, 64);
    canvas.begin_frame({640, 360});
    ItemState off;
    off.target = rt;
    canvas.set_item(off);
    canvas.draw_rect(Rect2(0, 0, 32, 64), Color(1, 0, 0, 1));
    canvas.set_item(ItemState{});
    canvas.draw_texture_rect({rt, Rect2(0, 0, 1, 1), {64, 64}}, Rect2(100, 100, 128, 128));
    RenderSettings plain;
    plain.bloom = false;
    gl->set_settings(plain);
    ASSERT_TRUE(gl->render(canvas.finish(), textures));
    Image img = gl->read_screen();
    // The target's left half is red, and its 64 pixels are stretched to 128 from x = 100. Red
    // therefore covers x 100 to 164: 130 is inside it, 200 in the unpainted half.
    const std::uint8_t* left = img.pixel(130, 160);
    const std::uint8_t* right = img.pixel(200, 160);
    EXPECT_GT(left[0], 200);
    EXPECT_LT(right[0], 30);
}

TEST_F(GlRender, ShadowCanvasShowsItsOffscreenViewsPicture) {
    SceneTree tree;
    auto* shadows = static_cast<ShadowCanvas*>(tree.get_root()->add_child(ShadowCanvas::Scene::instantiate()));
    shadows->setup({0, 0}, {640, 360});
    auto* tower = tree.get_root()->make_child<Node2D>("Tower");
    tower->set_position({200, 100});
    shadows->create_occluder({{-20, -20}, {20, -20}, {20, 20}, {-20, 20}}, tower);
    SceneDrawer drawer;
    RenderSettings plain;
    plain.bloom = false;
    plain.lights = false;
    gl->set_settings(plain);
    canvas.begin_frame({640, 360});
    drawer.draw(tree, canvas, {640, 360});
    ASSERT_TRUE(gl->render(canvas.finish(), textures));
    Image img = gl->read_screen();
    EXPECT_GT(img.pixel(200, 100)[0], 200) << "the occluder, drawn into the view, shows through its picture";
    EXPECT_LT(img.pixel(400, 250)[0], 30);
    // A picture flipped top to bottom would show the tower at y = 360 - 100 = 260.
    EXPECT_LT(img.pixel(200, 260)[0], 30) << "the picture is upright, not mirrored";
    shadows->destroy();
    tree.run_ticks(1);
    // Tasks are ended before the local tree they may refer to goes out of scope.
    detail::TaskRegistry::destroy_all();
}

TEST_F(GlRender, BrokenMaterialIsReportedAndFallsBackToThePlainShader) {
    MaterialId broken = shaders.add("broken", "vec4 material(vec4 c, vec2 uv, vec2 s) { return nonsense; }");
    LogCapture log;
    gl->warm_up(shaders);
    EXPECT_TRUE(log.contains("broken"));
    canvas.begin_frame({640, 360});
    canvas.set_item(ItemState{});
    canvas.set_material(broken);
    canvas.draw_rect(Rect2(0, 0, 640, 360), Color(0, 1, 0, 1));
    RenderSettings plain;
    plain.bloom = false;
    gl->set_settings(plain);
    ASSERT_TRUE(gl->render(canvas.finish(), textures));
    // A skipped draw would leave the centre without this green, so the pixel proves that the plain
    // shader took over.
    EXPECT_GT(gl->read_screen().pixel(320, 180)[1], 250);
}

TEST_F(GlRender, ClipRectanglesLimitDrawing) {
    canvas.begin_frame({640, 360});
    ItemState s;
    s.clip = Rect2(100, 100, 50, 50);
    canvas.set_item(s);
    canvas.draw_rect(Rect2(0, 0, 640, 360), Color(1, 1, 1, 1));
    RenderSettings plain;
    plain.bloom = false;
    gl->set_settings(plain);
    ASSERT_TRUE(gl->render(canvas.finish(), textures));
    Image img = gl->read_screen();
    // OpenGL scissor boxes count y from the bottom. Without a flip the clip would cover y 210 to
    // 260, and the point at 125 would stay dark.
    EXPECT_GT(img.pixel(125, 125)[0], 250);
    EXPECT_LT(img.pixel(95, 125)[0], 5);
    EXPECT_LT(img.pixel(125, 155)[0], 5);
}

TEST_F(GlRender, WindowReportsItsSizeAndMapsPointsToDesignCoordinates) {
    window_->set_size({1280, 720});
    window_->pump_events();
    EXPECT_EQ(window_->size(), Vec2i(1280, 720));
    EXPECT_EQ(window_->mode(), WindowMode::WINDOWED);
    EXPECT_TRUE(window_->to_design({640, 360}).is_equal_approx(RenderDemo::DESIGN_SIZE * 0.5f));
    float scale = 0;
    Vec2 offset;
    window_->design_mapping(scale, offset);
    // The mapping is window = design * scale + offset; undoing it must agree with to_design.
    EXPECT_TRUE(((Vec2{320, 90} - offset) / scale).is_equal_approx(window_->to_design({320, 90}), 1e-3f));
    LogCapture log;
    window_->set_size({0, 5});
    EXPECT_TRUE(log.contains("positive"));
    EXPECT_EQ(window_->size(), Vec2i(1280, 720));
    // Other tests share this window and read pixels of a 640 x 360 screen, so the size is put
    // back.
    window_->set_size({640, 360});
}

TEST_F(GlRender, MaterialsLeftToTheirFirstUseDrawTheSamePicture) {
    // A material no frame draws with is not compiled before the first frame:
    // a broken one says so only when the warm-up after it reaches it.
    shaders.add("broken", "vec4 material(vec4 color, vec2 uv, vec2 screen_uv) { return nope; }");
    LogCapture log;
    gl->set_shaders(shaders);
    Image img = render_demo(RenderSettings{});
    EXPECT_FALSE(log.contains("failed to compile"));
    test_support::GoldenResult r = test_support::compare_with_golden(img, "render_demo");
    EXPECT_TRUE(r.ok) << r.message; // the stripes material compiled when the frame drew it
    gl->warm_up(shaders);
    gl->warm_up(shaders);
    // Two warm-ups but one warning: a material that failed is not reported a second time.
    EXPECT_EQ(log.count(LogLevel::WARNING), 1);
    EXPECT_TRUE(log.contains("'broken' failed to compile"));
}
