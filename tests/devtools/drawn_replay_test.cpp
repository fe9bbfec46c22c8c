// A replay ends the same with the heads-up display shown as headless (how CI
// checks the campaign), whatever the size of the view the display fills and
// the camera's zoom: the display only shows the level, it decides nothing.
// Also with the gem cannon firing by itself, whose shots start at the wallet.

#include <gtest/gtest.h>

#include "engine/widgets/gui_root.h"
#include "entities/combat_kinds.h"
#include "entities/gem_stash/gem_stash.h"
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

std::string replay_line(const ScenarioRecord& record, std::uint64_t seed, const Showing& showing, bool cannon = false) {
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
        Level* level = tick == 1 ? Level::get_active_level() : nullptr;
        if (!level) return;
        if (LevelCamera* camera = level->get_camera(); camera && showing.zoom != 1.0) camera->zoom_to(showing.zoom);
        if (GemStash* wallet = level->get_gem_stash(); wallet && cannon) wallet->auto_shooting = true;
    };
    return HeadlessLevelRun::run(*world.tree, options).line();
}

const Showing HEADLESS{"headless", false, {}, 1.0};
const Showing DRAWN[] = {
    {"drawn at 1280 x 720", true, {1280, 720}, 1.0},
    {"drawn at 2560 x 1080, zoomed in", true, {2560, 1080}, 1.6},
};

std::optional<ScenarioRecord> scenario(const std::string& name) {
    return ScenarioLoader::load_scenario_file(std::string(COREHOLD_CONTENT_DIR) + "/scenarios/" + name);
}

} // namespace

TEST(DrawnReplay, TheLastLevelsScenarioEndsAsHeadlessWithTheDisplayInAnyViewAndZoom) {
    std::optional<ScenarioRecord> record = scenario("level_10_four_kinds.json");
    ASSERT_TRUE(record);
    const std::string headless = replay_line(*record, 7, HEADLESS);
    EXPECT_TRUE(headless.starts_with("won ")) << headless;
    for (const Showing& showing : DRAWN) EXPECT_EQ(replay_line(*record, 7, showing), headless) << showing.what;
}

TEST(DrawnReplay, ALevelWithTheCannonFiringByItselfEndsAsHeadlessWithTheDisplay) {
    std::optional<ScenarioRecord> record = scenario("level_1_arrow_towers.json");
    ASSERT_TRUE(record);
    const std::string without_cannon = replay_line(*record, 7, HEADLESS);
    record->upgrades.set("GEM_CANNON", 1);
    const std::string headless = replay_line(*record, 7, HEADLESS, true);
    EXPECT_NE(headless, without_cannon);  // the cannon fired (and spent gems)
    for (const Showing& showing : DRAWN) EXPECT_EQ(replay_line(*record, 7, showing, true), headless) << showing.what;
}
