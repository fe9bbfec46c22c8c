// The heads-up display in landscape and in portrait, drawn during a wave
// with a boss: the boss bar, the early start with its reward, both challenge
// panels, the toggles and a tower in the stats panel.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "engine/core/log.h"
#include "engine/input/input_event.h"
#include "engine/platform/freetype_shaper.h"
#include "engine/platform/gl_backend.h"
#include "engine/platform/png_file.h"
#include "engine/platform/window.h"
#include "engine/render/canvas.h"
#include "engine/render/shader_registry.h"
#include "engine/scene/scene_drawer.h"
#include "engine/text/text_system.h"
#include "engine/widgets/text_system_measurer.h"
#include "effects/shader_cache.h"
#include "entities/tower/arrow_tower/arrow_tower.h"
#include "gameplay/tiles/tiles.h"
#include "hud_fixture.h"
#include "support/golden_image.h"
#include "support/golden_window.h"
#include "ui/hud/boss_health_bar.h"
#include "ui/hud/level_hud.h"
#include "ui/hud/start_wave_button.h"
#include "ui/hud/tower_stats.h"
#include "ui/project_colors.h"
#include "ui/tooltip.h"

namespace {

using namespace engine;
using hud_test::HudFixture;
using test_support::LevelFixture;

/// The level a few seconds into its first wave, drawn once in a view of `view` (the layout's
/// own size when none is given) into a window of `window` pixels.
Image draw_hud(bool portrait, Vec2 view = {}, Vec2i window = {}) {
    // No replay button in the picture, whatever runs the scenario folder holds.
    LevelHud::LastPlayedScenario kept = LevelHud::last_played_scenario();
    LevelHud::last_played_scenario() = [](LevelType, Mode) -> std::optional<ScenarioRecord> { return std::nullopt; };
    struct Restore {
        LevelHud::LastPlayedScenario kept;
        ~Restore() { LevelHud::last_played_scenario() = std::move(kept); }
    } restore{std::move(kept)};
    const Vec2 layout = portrait ? HudFixture::PORTRAIT : HudFixture::LANDSCAPE;
    const Vec2 design = view.x > 0.0f ? view : layout;
    if (window.x <= 0)
        window = portrait ? Vec2i{test_support::GoldenWindow::HEIGHT, test_support::GoldenWindow::WIDTH}
                          : Vec2i{test_support::GoldenWindow::WIDTH, test_support::GoldenWindow::HEIGHT};
    test_support::GoldenWindow golden(design, window);
    EXPECT_TRUE(golden.window()) << golden.error();
    if (!golden.window()) return {};
    FreeTypeShaper shaper;
    if (!shaper.ok()) return {};
    auto gl = std::make_unique<GlBackend>();
    EXPECT_TRUE(gl->ok()) << gl->error();
    if (!gl->ok()) return {};
    test_support::GoldenWindow::prepare(*gl, window);
    TextureStore textures;
    TextSystem text{shaper, textures};
    ShaderRegistry shaders;
    ShaderCache::register_shaders(shaders);
    gl->warm_up(shaders);
    RenderSettings settings;
    settings.bloom = false;
    settings.lights = false;
    gl->set_settings(settings);
    Canvas canvas{textures, &text};

    Tooltip::tooltip_layers.clear();
    LogCapture log;
    HudFixture h(hud_test::boss_wave_row(), portrait, {}, portrait ? hud_test::TALL_ROUTE : hud_test::WIDE_ROUTE);
    h.gui->set_text_measurer(std::make_shared<TextSystemMeasurer>(text));
    h.gui->set_viewport_size(design);
    hud_test::buy_display_upgrades(h.f);
    // Drawn as a player sees it: the enemies' hops and springs run.
    h.f.tree->note_drawn();
    Level& level = h.start();
    // A tower beside the route, shown in the stats panel.
    auto tower = ArrowTower::Scene::instantiate();
    const Vec2i cell = portrait ? Vec2i{1, 3} : Vec2i{4, 1};
    tower->set_position(level.to_local(level.get_tiles()->to_global((cell.to_vec2() + Vec2{0.5f, 0.5f}) * Tiles::CELL_SIZE)));
    tower->coords = cell;
    auto* placed = static_cast<ArrowTower*>(level.add_child(std::move(tower)));
    level._on_start_wave_button_pressed();
    h.f.seconds(3.0);
    h.hud->get_tower_stats()->appear(*placed);
    // The pointer rests over the map, away from the display.
    const Vec2 rest = portrait ? Vec2{600, 640} : Vec2{1000, 300};
    h.f.tree->push_input(InputEvent::mouse_motion_event(rest * (design.y / layout.y)));
    h.f.seconds(1.0);

    SceneDrawer drawer;
    canvas.begin_frame(design);
    canvas.set_clear_color(ProjectColors::BACKGROUND);
    drawer.draw(*h.f.tree, canvas, design);
    EXPECT_TRUE(gl->render(canvas.finish(), textures));
    Image picture = gl->read_screen();

    // What the picture must show.
    EXPECT_TRUE(h.hud->get_boss_health_bar()->is_visible());
    EXPECT_TRUE(h.hud->get_start_wave_button()->get_progress_strip()->is_visible());
    EXPECT_NE(h.hud->get_level_challenge_panel(), nullptr);
    EXPECT_NE(h.hud->get_time_challenge_panel(), nullptr);
    for (const LogCapture::Line& line : log.lines())
        EXPECT_LT(int(line.level), int(LogLevel::WARNING)) << line.text;
    Tooltip::tooltip_layers.clear();
    return picture;
}

TEST(HudGolden, LandscapeDuringABossWave) {
    Image picture = draw_hud(false);
    if (picture.width == 0) GTEST_SKIP() << "no window or fonts on this machine";
    test_support::GoldenResult r = test_support::compare_with_golden(picture, "hud_landscape");
    EXPECT_TRUE(r.ok) << r.message;
}

TEST(HudGolden, PortraitDuringABossWave) {
    Image picture = draw_hud(true);
    if (picture.width == 0) GTEST_SKIP() << "no window or fonts on this machine";
    test_support::GoldenResult r = test_support::compare_with_golden(picture, "hud_portrait");
    EXPECT_TRUE(r.ok) << r.message;
}

// The same moment at the game's design view and in a phone's portrait view, written to
// hud_screens/ of the build folder to be looked at: the display at the same size to the
// view as in the pictures above (the map, framed by the camera, shows smaller).
TEST(HudGolden, DrawnAtTheGamesDesignViewAndAPhonesView) {
    const std::filesystem::path out = std::filesystem::path(COREHOLD_BUILD_DIR) / "hud_screens";
    std::filesystem::create_directories(out);
    struct Shot {
        const char* file;
        bool portrait;
        Vec2 view;
        Vec2i window;
    };
    for (const Shot& shot : {Shot{"hud_landscape_2560x1440.png", false, {2560, 1440}, {1280, 720}},
                             Shot{"hud_portrait_1080x1920.png", true, {1080, 1920}, {540, 960}}}) {
        SCOPED_TRACE(shot.file);
        Image picture = draw_hud(shot.portrait, shot.view, shot.window);
        if (picture.width == 0) GTEST_SKIP() << "no window or fonts on this machine";
        EXPECT_TRUE(PngFile::write((out / shot.file).string(), picture));
    }
}

} // namespace
