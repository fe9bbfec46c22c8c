// The display as the game shows it: the router opens the first level in the
// shell's design view (2560x1440 at 16:9), where the display must be drawn at
// twice its layout's size with the wallet above the start button, take the
// pointer where it is drawn, and show in a picture written to hud_screens/ of
// the build folder, where it can be looked at.

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "effects/shader_cache.h"
#include "engine/core/log.h"
#include "engine/platform/freetype_shaper.h"
#include "engine/platform/gl_backend.h"
#include "engine/platform/png_file.h"
#include "engine/platform/window.h"
#include "engine/render/canvas.h"
#include "engine/render/shader_registry.h"
#include "engine/scene/scene_drawer.h"
#include "engine/text/text_system.h"
#include "engine/widgets/button.h"
#include "engine/widgets/text_system_measurer.h"
#include "entities/gem_stash/gem_stash.h"
#include "entities/gem_stash/gem_stash_look.h"
#include "gameplay/level/level.h"
#include "gameplay/level/level_player.h"
#include "gameplay/scenario_player/scenario_player.h"
#include "hud_fixture.h"
#include "shell/shell_world.h"
#include "support/golden_image.h"
#include "support/golden_window.h"
#include "ui/hud/level_hud.h"
#include "ui/hud/start_wave_button.h"
#include "ui/main_theme.h"
#include "ui/project_colors.h"
#include "utilities/settings.h"

namespace {

using engine::Rect2;
using engine::Vec2;
using Route = RouterService::Route;

// Maps both corners of the control's own box through its global transform and then its canvas's
// transform, and takes their difference as the size. A display drawn at scale 2 therefore yields
// doubled sizes: a box 10 units tall in the layout comes back 20 tall. The result is an upright
// box only while those transforms just move and scale.
Rect2 on_view(const engine::GuiRoot& gui, const engine::Control& c) {
    const engine::Transform2D t = gui.canvas_to_viewport(&c) * c.get_global_transform();
    const Vec2 a = t.xform({0, 0});
    return {a, t.xform(c.get_size()) - a};
}


// Takes the route a player takes: navigate, let the router settle, then run half a second of game
// time before looking for the display. The result is null when the level screen or its level is
// absent, so each caller asserts on it before going on. The pointer belongs to the running level
// and must not outlive `w`.
LevelHud* open_first_level(shell_test::ShellWorld& w) {
    w.router().navigate_to_route(Route::LEVEL_PLAYER, {{"level_index", 1}});
    w.settle();
    w.run_seconds(0.5);
    auto* player = w.screen<LevelPlayer>();
    Level* level = player ? player->get_level() : nullptr;
    return level ? engine::object_cast<LevelHud>(level->find_child("LevelHud")) : nullptr;
}

}  // namespace

TEST(HudInTheGame, FillsTheShellsDesignViewAndTakesThePointerWhereItIsDrawn) {
    shell_test::ShellWorld w;
    // Starts capturing before the level opens, so that lines logged while the display is being
    // built are among those checked below.
    engine::LogCapture log;
    LevelHud* hud = open_first_level(w);
    ASSERT_NE(hud, nullptr);
    for (const engine::LogCapture::Line& line : log.lines())
        EXPECT_EQ(line.text.find("Tooltip"), std::string::npos) << line.text;
    // The boxes below are read from the laid-out controls, so the layout is brought up to date
    // first.
    w.gui->update_layout();
    // The scale is how often the 1280x720 layout fits the view: min(2560 / 1280, 1440 / 720) = 2.
    // The factors of 2 in the checks below are this number.
    EXPECT_FLOAT_EQ(hud->get_display_scale(), 2.0f);
    const Rect2 screen = on_view(*w.gui, *hud->get_named("Screen"));
    EXPECT_EQ(screen.size, Router::DESIGN_SIZE);
    const Rect2 start = on_view(*w.gui, *hud->get_start_wave_button());
    EXPECT_NEAR(start.end().x, 2560 - 2 * LevelHud::SCREEN_MARGIN, 0.5f);
    EXPECT_NEAR(start.size.y, 2 * StartWaveButton::HEIGHT, 0.5f);
    // The wallet above the button's right end, far from the map's middle.
    GemStash* wallet = Level::get_active_level()->get_gem_stash();
    ASSERT_NE(wallet, nullptr);
    ASSERT_NE(wallet->get_look(), nullptr);
    // The wallet's position is in layout units, so it is scaled and shifted by the display's
    // offset to compare with boxes in view units. A wallet at (1150, 466) in the layout with no
    // offset lands at (2300, 932) here.
    const Vec2 stash = hud->offset + wallet->get_look()->get_position() * hud->get_display_scale();
    EXPECT_NEAR(stash.x, start.end().x + 2 * LevelHud::LANDSCAPE_STASH_OFFSET.x, 0.5f);
    EXPECT_NEAR(stash.y, start.position.y + 2 * LevelHud::LANDSCAPE_STASH_OFFSET.y, 0.5f);

    // A click at the menu button as drawn opens the in-game menu.
    const Rect2 menu = on_view(*w.gui, *hud->get_named("MenuButton"));
    // The click point comes from the drawn box, not from the layout's numbers. If the pointer were
    // mapped without the display's scale, the click would miss the button and the menu would stay
    // closed.
    const Vec2 p = menu.position + menu.size * 0.5f;
    // The pointer moves onto the button before the press, as a real mouse would, and press and
    // release share one point so that they count as a click on the same control.
    w.tree().push_input(engine::InputEvent::mouse_motion_event(p));
    w.tree().push_input(engine::InputEvent::mouse_button_event(engine::MouseButton::LEFT, true, p));
    w.tree().push_input(engine::InputEvent::mouse_button_event(engine::MouseButton::LEFT, false, p));
    // The menu is given game time to open before the modal service is asked about it.
    w.run_seconds(0.6);
    EXPECT_TRUE(w.modal().is_open());
    EXPECT_EQ(w.modal().current_modal_type(), ModalService::ModalType::IN_GAME_MENU);

    // With the in-game menu open, nothing else takes the display's layer index.
    EXPECT_EQ(hud_test::layers_drawn_off_the_displays_scale(w.tree(), *hud), std::vector<std::string>{});
}

// Draws the real first level without a golden picture to compare with: the test passes if the
// frame renders, the file is written and more than a background shows.
TEST(HudInTheGame, PictureOfTheFirstLevelAtTheDesignSize) {
    const engine::Vec2i window{1280, 720};
    // The window comes first because the OpenGL backend needs a current context when it is built.
    // A missing window fails the test here, while missing fonts below only skip it.
    test_support::GoldenWindow golden(Router::DESIGN_SIZE, window);
    ASSERT_NE(golden.window(), nullptr) << golden.error();
    engine::FreeTypeShaper shaper;
    if (!shaper.ok()) GTEST_SKIP() << "no fonts on this machine";
    engine::GlBackend gl;
    ASSERT_TRUE(gl.ok()) << gl.error();
    test_support::GoldenWindow::prepare(gl, window);
    engine::TextureStore textures;
    engine::TextSystem text(shaper, textures);
    engine::ShaderRegistry shaders;
    ShaderCache::register_shaders(shaders);
    gl.warm_up(shaders);

    // Declared after the text system, so it is destroyed before it: the world's gui is handed a
    // measurer built on `text`.
    shell_test::ShellWorld w;
    // Theme and measurer are set before the level opens, so the display is laid out from the start
    // with the sizes of the glyphs that will be drawn.
    w.gui->set_theme(MainTheme::get());
    w.gui->set_text_measurer(std::make_shared<engine::TextSystemMeasurer>(text));
    LevelHud* hud = open_first_level(w);
    ASSERT_NE(hud, nullptr);
    EXPECT_FLOAT_EQ(hud->get_display_scale(), 2.0f);

    engine::Canvas canvas(textures, &text);
    engine::SceneDrawer drawer;
    // The frame is described in 2560x1440 view units but lands in a 1280x720 window, half the size
    // each way. With the display at scale 2, one layout unit is one pixel in the picture.
    canvas.begin_frame(Router::DESIGN_SIZE);
    canvas.set_effects_layer_limit(Modal::MODAL_LAYER);
    canvas.set_clear_color(ProjectColors::BACKGROUND);
    drawer.draw(w.tree(), canvas, Router::DESIGN_SIZE);
    ASSERT_TRUE(gl.render(canvas.finish(), textures));
    text.end_frame();
    // Reads the pixels back only after the render has succeeded; the assert above ends the test
    // otherwise, so no empty picture is written.
    const engine::Image img = gl.read_screen();
    const std::filesystem::path out = std::filesystem::path(COREHOLD_BUILD_DIR) / "hud_screens";
    std::filesystem::create_directories(out);
    EXPECT_TRUE(engine::PngFile::write((out / "level_1_design_size.png").string(), img));
    EXPECT_GT(test_support::distinct_colours(img), 3u) << "only a background drew";
}

// Switches the language while the display is open and never reopens the level, so the buttons
// themselves have to take up the new texts.
TEST(HudInTheGame, ItsButtonsFollowALanguageSwitchMadeDuringTheLevel) {
    shell_test::ShellWorld w;
    LevelHud* hud = open_first_level(w);
    ASSERT_NE(hud, nullptr);
    auto* menu = engine::object_cast<engine::Button>(hud->get_named("MenuButton"));
    auto* toggle = engine::object_cast<engine::Button>(hud->get_named("AutoUpgradeToggle"));
    ASSERT_TRUE(menu && toggle);
    // Copies, not references, since the switch changes the text the buttons hold.
    const std::string menu_before = menu->get_text(), toggle_before = toggle->get_text();
    w.service<Settings>().switch_language("de");
    EXPECT_NE(menu->get_text(), menu_before);
    EXPECT_NE(toggle->get_text(), toggle_before);
    // Switching back must restore the exact first texts, which also relies on the world having
    // started in English.
    w.service<Settings>().switch_language("en");
    EXPECT_EQ(menu->get_text(), menu_before);
    EXPECT_EQ(toggle->get_text(), toggle_before);
}
