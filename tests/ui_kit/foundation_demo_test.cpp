/*
 * Draws the foundation demo through the real OpenGL backend and compares the pixels with a stored
 * golden image, then checks that the warmed shaders compile for desktop GL and for the ES dialect.
 * Both tests share one golden window, opened once for the suite, and stop early if it could not be
 * made. Within a test the order is backend, shader registration, warm-up, then a canvas frame that
 * the scene drawer fills and the backend renders.
 */
#include <gtest/gtest.h>

#include <memory>

#include "effects/shader_cache.h"
#include "engine/core/log.h"
#include "engine/platform/freetype_shaper.h"
#include "engine/platform/gl_backend.h"
#include "engine/platform/window.h"
#include "engine/render/canvas.h"
#include "engine/render/shader_registry.h"
#include "engine/scene/scene_drawer.h"
#include "engine/text/text_system.h"
#include "engine/widgets/gui_root.h"
#include "engine/widgets/text_system_measurer.h"
#include "support/golden_image.h"
#include "support/golden_window.h"
#include "sandbox/foundation_demo.h"
#include "ui/project_colors.h"
#include "ui/tooltip.h"
#include "ui_world.h"

using namespace engine;

namespace {

class FoundationDemoTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // One window serves the whole suite; window() gives null when it could not be opened, and
        // error_ keeps the reason for the tests' first assertion.
        golden_ = new test_support::GoldenWindow(FoundationDemo::DESIGN_SIZE);
        window_ = golden_->window();
        error_ = golden_->error();
    }
    static void TearDownTestSuite() {
        window_ = nullptr;
        delete golden_;
        golden_ = nullptr;
    }
    void SetUp() override { Tooltip::tooltip_layers.clear(); }
    void TearDown() override { Tooltip::tooltip_layers.clear(); }

    static inline test_support::GoldenWindow* golden_ = nullptr;
    static inline Window* window_ = nullptr;
    static inline std::string error_;
};

} // namespace

TEST_F(FoundationDemoTest, SceneMatchesItsGolden) {
    ASSERT_NE(window_, nullptr) << error_;
    FreeTypeShaper shaper;
    if (!shaper.ok()) GTEST_SKIP() << "no fonts on this machine";
    GlBackend gl;
    ASSERT_TRUE(gl.ok()) << gl.error();
    test_support::GoldenWindow::prepare(gl);
    TextureStore textures;
    TextSystem text(shaper, textures);
    ShaderRegistry shaders;
    ShaderCache::register_shaders(shaders);
    gl.warm_up(shaders);
    Canvas canvas(textures, &text);

    UiWorld w;
    // The measurer goes in before the demo is built, so layout measures text with the same
    // TextSystem that the canvas draws with.
    w.gui->set_text_measurer(std::make_shared<TextSystemMeasurer>(text));
    w.gui->set_viewport_size(FoundationDemo::DESIGN_SIZE);
    FoundationDemo demo(*w.root(), &shaper);
    demo.pose(w.tree());

    SceneDrawer drawer;
    canvas.begin_frame(FoundationDemo::DESIGN_SIZE);
    canvas.set_clear_color(ProjectColors::BACKGROUND);
    drawer.draw(w.tree(), canvas, FoundationDemo::DESIGN_SIZE);
    ASSERT_TRUE(gl.render(canvas.finish(), textures));
    Image img = gl.read_screen();
    ASSERT_EQ(img.width, 640);
    test_support::GoldenResult r = test_support::compare_with_golden(img, "foundation_demo");
    EXPECT_TRUE(r.ok) << r.message;
}

TEST_F(FoundationDemoTest, TheWarmedShadersCompileInBothDialects) {
    ASSERT_NE(window_, nullptr) << error_;
    GlBackend gl;
    ASSERT_TRUE(gl.ok()) << gl.error();
    ShaderRegistry shaders;
    const std::vector<MaterialId> ids = ShaderCache::register_shaders(shaders);
    // Capturing starts before the warm-up so that compile messages land in it; the same capture
    // serves the final check for GL messages.
    LogCapture log;
    gl.warm_up(shaders);
    EXPECT_FALSE(log.contains("failed to compile")) << (log.lines().empty() ? "" : log.lines().front().text);
    std::string error;
    bool skipped = false;
    EXPECT_TRUE(gl.check_es_dialect(error, skipped)) << error;

    // One frame of the warm-up node draws with every material.
    UiWorld w;
    w.root()->add_child(std::make_unique<ShaderCache>(ids));
    TextureStore textures;
    Canvas canvas(textures);
    SceneDrawer drawer;
    gl.set_output({640, 360}, Rect2(0, 0, 640, 360), false);
    canvas.begin_frame(FoundationDemo::DESIGN_SIZE);
    drawer.draw(w.tree(), canvas, FoundationDemo::DESIGN_SIZE);
    EXPECT_TRUE(gl.render(canvas.finish(), textures));
    // Nine materials are registered and the warm-up node draws one rectangle with each, so fewer
    // than nine draw calls would mean some material was not used.
    EXPECT_GE(gl.last_draw_calls(), 9u);
    EXPECT_FALSE(log.contains("GL"));
}
