// A replay ends the same with the heads-up display shown as headless (how CI
// checks the campaign), whatever the size of the view the display fills and
// the camera's zoom: the display only shows the level, it decides nothing.

#include <gtest/gtest.h>

#include "engine/widgets/gui_root.h"
#include "entities/combat_kinds.h"
#include "entities/tower/tower_kinds.h"
#include "entities/tower/towers.h"
#include "foundation_services/test_world.h"
#include "gameplay/level/headless_level_run.h"
#include "gameplay/level/level.h"
#include "gameplay/scenario_loader/scenario_loader.h"

namespace {

struct Showing {
    const char* what;
    bool hud;
    engine::Vec2 view;
    double zoom;  // the camera's, set once the level runs (1: left alone)
};

std::string replay_line(const ScenarioRecord& record, std::uint64_t seed, const Showing& showing) {
    register_combat_kinds();
    TestWorld world;
    register_tower_kinds(world.services->get<Towers>());
    if (showing.hud) world.tree->get_root()->make_child<engine::GuiRoot>()->set_viewport_size(showing.view);
    HeadlessLevelRun::Options options;
    options.level = record.level_type().value_or(LevelType::LEVEL_1);
    options.mode = record.mode;
    options.scenario = record;
    options.seed = seed;
    options.show_hud = showing.hud;
    options.after_tick = [&](std::int64_t tick) {
        if (tick != 1 || showing.zoom == 1.0) return;
        if (Level* level = Level::get_active_level())
            if (LevelCamera* camera = level->get_camera()) camera->zoom_to(showing.zoom);
    };
    return HeadlessLevelRun::run(*world.tree, options).line();
}

} // namespace

TEST(DrawnReplay, TheLastLevelsScenarioEndsAsHeadlessWithTheDisplayInAnyViewAndZoom) {
    const std::string file = std::string(COREHOLD_CONTENT_DIR) + "/scenarios/level_10_four_kinds.json";
    std::optional<ScenarioRecord> record = ScenarioLoader::load_scenario_file(file);
    ASSERT_TRUE(record) << file;
    const std::string headless = replay_line(*record, 7, {"headless", false, {}, 1.0});
    EXPECT_TRUE(headless.starts_with("won ")) << headless;
    const Showing drawn[] = {
        {"drawn at 1280 x 720", true, {1280, 720}, 1.0},
        {"drawn at 2560 x 1080, zoomed in", true, {2560, 1080}, 1.6},
    };
    for (const Showing& showing : drawn) EXPECT_EQ(replay_line(*record, 7, showing), headless) << showing.what;
}
