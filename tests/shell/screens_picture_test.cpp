// Every screen and dialog of the shell drawn by the real renderer into the
// hidden window: each picture must show more than its background (its texts
// and buttons drew), and is written to shell_screens/ of the build folder,
// where it can be looked at.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <set>

#include "effects/shader_cache.h"
#include "engine/platform/freetype_shaper.h"
#include "engine/platform/gl_backend.h"
#include "engine/platform/png_file.h"
#include "engine/platform/window.h"
#include "engine/render/canvas.h"
#include "engine/render/shader_registry.h"
#include "engine/scene/scene_drawer.h"
#include "engine/text/text_system.h"
#include "engine/widgets/text_system_measurer.h"
#include "gameplay/level/level.h"
#include "gameplay/level/level_player.h"
#include "gameplay/scenario_player/scenario_player.h"
#include "shell/shell_world.h"
#include "support/golden_image.h"
#include "support/golden_window.h"
#include "ui/main_theme.h"
#include "ui/project_colors.h"
#include "ui/shell/inline_pictures.h"
#include "utilities/save_system/save_system.h"

using shell_test::ShellWorld;
using Route = RouterService::Route;
using Type = ModalService::ModalType;

namespace {

// The name serves both as the trace of a failure and as the file name of the picture, so two shots
// must not share one.
struct Shot {
    const char* name;
    std::function<void(ShellWorld&)> pose;
};


// Settling matters for what follows: a picture taken earlier could show the cover, and a further
// navigation during it would be dropped.
void go(ShellWorld& w, Route route, const engine::VariantMap& props = {}) {
    w.router().navigate_to_route(route, props);
    w.settle();
    w.run_seconds(0.5);
}

// 0.6 s is longer than the time a dialog needs to spring up and darken its background, so the
// picture shows it at rest.
void dialog(ShellWorld& w, Type type, const engine::VariantMap& props = {}) {
    w.modal().open_panel(type, props);
    w.run_seconds(0.6);
}

}  // namespace

TEST(ScreensPictureTest, EveryScreenDrawsItsContent) {
    test_support::GoldenWindow golden(Router::DESIGN_SIZE);
    // The window comes first because the GL backend needs a current context, and nothing after
    // this can work without one.
    ASSERT_NE(golden.window(), nullptr) << golden.error();
    engine::FreeTypeShaper shaper;
    if (!shaper.ok()) GTEST_SKIP() << "no fonts on this machine";
    engine::GlBackend gl;
    ASSERT_TRUE(gl.ok()) << gl.error();
    test_support::GoldenWindow::prepare(gl);
    engine::TextureStore textures;
    InlinePictures::install(textures);
    engine::TextSystem text(shaper, textures);
    engine::ShaderRegistry shaders;
    // Registered before the warm-up, which works from this registry.
    ShaderCache::register_shaders(shaders);
    gl.warm_up(shaders);

    const std::filesystem::path out = std::filesystem::path(COREHOLD_BUILD_DIR) / "shell_screens";
    std::filesystem::create_directories(out);

    // Each pose starts in a world of its own, so the order does not matter and a pose has to build
    // all it needs. The main menu pose navigates nowhere: it shows the screen a new world starts
    // on.
    const std::vector<Shot> shots = {
        {"main_menu", [](ShellWorld& w) { w.run_seconds(1.0); }},
        {"settings_dialog", [](ShellWorld& w) { dialog(w, Type::SETTINGS_MENU); }},
        {"save_slot_picker",
         [](ShellWorld& w) {
             // Written before the picker opens, so that the picture has a filled slot beside the
             // empty ones.
             w.service<SaveSystem>().save_game();  // slot 0 holds a save
             go(w, Route::SAVE_SLOT_PICKER);
         }},
        {"intro_captions", [](ShellWorld& w) { go(w, Route::INTRO); w.run_seconds(7.5); }},
        {"credits_scrolling", [](ShellWorld& w) { go(w, Route::CREDITS, {{"next_route", std::int64_t(Route::MAIN_MENU)}}); w.run_seconds(3.0); }},
        {"credits_outro", [](ShellWorld& w) { go(w, Route::CREDITS, {{"show_outro", true}, {"closable", false}}); w.run_seconds(11.0); }},
        {"upgrade_tree", [](ShellWorld& w) { go(w, Route::UPGRADE_TREE); }},
        {"level", [](ShellWorld& w) { go(w, Route::LEVEL_PLAYER, {{"level_index", 1}}); }},
        {"in_game_menu_over_level",
         [](ShellWorld& w) {
             go(w, Route::LEVEL_PLAYER, {{"level_index", 1}});
             dialog(w, Type::IN_GAME_MENU);
             // Checked while posing, because a count of colours could not tell a dialog over a
             // darkened level from one without its background.
             EXPECT_NEAR(w.modal().background_opacity(), 1.0, 1e-6);
             // A missing child stays null through the cast and is caught by the next check, which
             // also fails if any parent is hidden.
             auto* bg = static_cast<engine::CanvasItem*>(w.modal().find_child("Background"));
             EXPECT_TRUE(bg && bg->is_visible_in_tree());
         }},
        {"in_game_menu_settings_tab",
         [](ShellWorld& w) {
             go(w, Route::UPGRADE_TREE);
             dialog(w, Type::IN_GAME_MENU);
             // The button is looked up inside the open dialog, so the dialog must have been opened
             // first.
             w.click(w.modal().active_panel(), "SettingsButton");
             w.run_seconds(0.2);
         }},
        {"level_end", [](ShellWorld& w) { dialog(w, Type::LEVEL_END, {{"did_win", true}}); w.run_seconds(2.0); }},
        {"level_select", [](ShellWorld& w) { go(w, Route::UPGRADE_TREE); dialog(w, Type::LEVEL_SELECT); }},
        {"end_of_demo", [](ShellWorld& w) { dialog(w, Type::END_OF_DEMO); }},
        {"endgame_unlocked", [](ShellWorld& w) { dialog(w, Type::ENDGAME_UNLOCKED); }},
        {"respec_onboarding", [](ShellWorld& w) { dialog(w, Type::RESPEC_ONBOARDING); }},
        {"confirm_new_game", [](ShellWorld& w) { dialog(w, Type::CONFIRM_NEW_GAME); }},
        {"import_web_save", [](ShellWorld& w) { dialog(w, Type::IMPORT_EXPORT_WEB_SAVE); }},
        {"demo_save_carried_over", [](ShellWorld& w) { dialog(w, Type::CONVERT_DEMO_SAVE_TO_FULL_GAME); }},
    };
    for (const Shot& shot : shots) {
        SCOPED_TRACE(shot.name);
        // A new world for each shot, while the GL backend, the textures and the text system are
        // shared by all of them.
        ShellWorld w;
        w.gui->set_theme(MainTheme::get());
        // Theme and measurer are set before the pose lays anything out. Measuring uses the same
        // text system that draws, so the sizes of controls fit the glyphs in the picture.
        w.gui->set_text_measurer(std::make_shared<engine::TextSystemMeasurer>(text));
        shot.pose(w);
        engine::Canvas canvas(textures, &text);
        engine::SceneDrawer drawer;
        canvas.begin_frame(Router::DESIGN_SIZE);
        // Has to be set before the tree is drawn, since it governs how the layers recorded after
        // it are treated.
        canvas.set_effects_layer_limit(Modal::MODAL_LAYER);
        canvas.set_clear_color(ProjectColors::BACKGROUND);
        drawer.draw(w.tree(), canvas, Router::DESIGN_SIZE);
        // Finishing the canvas closes the recorded frame and hands it to the backend; the screen
        // can be read back only after this.
        ASSERT_TRUE(gl.render(canvas.finish(), textures));
        text.end_frame();
        engine::Image img = gl.read_screen();
        // Written before the check, so a picture that fails it can still be looked at.
        engine::PngFile::write((out / (std::string(shot.name) + ".png")).string(), img);
        // A plain background gives very few distinct colours, while drawn text adds many through
        // its smoothed edges.
        EXPECT_GT(test_support::distinct_colours(img), 3u) << "only a background drew";
    }
}
