// screen_pictures: draws the main menu, the heads-up display during a wave and
// the upgrade tree (with a tile's tooltip open) in one language, with the real
// renderer (off screen), into PNG files, to check that every text fits its box:
//
//   main_menu.png     the main menu, once its cover has faded
//   hud_wave.png      LEVEL_2 replayed from content/scenarios, during its first wave,
//                     the pointer over a tower so that its stats panel shows
//   upgrade_tree.png  a part-bought tree with the tooltip of a tile open
//
//   SDL_VIDEODRIVER=offscreen build/debug/screen_pictures LANGUAGE [output folder]
//
// LANGUAGE is a code of the settings' language list (de, ja, ru, ...); the
// folder defaults to docs/languages/<LANGUAGE>. A data folder of its own is
// used, so no save or preference of a player is touched.

#include <SDL2/SDL.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "effects/shader_cache.h"
#include "engine/core/log.h"
#include "engine/core/task.h"
#include "engine/io/content_folder.h"
#include "engine/io/user_files.h"
#include "engine/platform/freetype_shaper.h"
#include "engine/platform/gl_backend.h"
#include "engine/platform/png_file.h"
#include "engine/platform/window.h"
#include "engine/render/canvas.h"
#include "engine/render/shader_registry.h"
#include "engine/render/texture_store.h"
#include "engine/scene/scene_drawer.h"
#include "engine/scene/scene_tree.h"
#include "engine/scene/world_picker.h"
#include "engine/text/text_system.h"
#include "engine/text/translation.h"
#include "engine/widgets/gui_root.h"
#include "engine/widgets/text_system_measurer.h"
#include "gameplay/level/level.h"
#include "gameplay/level/level_player.h"
#include "gameplay/scenario_loader/scenario_loader.h"
#include "gameplay/scenario_player/scenario_player.h"
#include "gameplay/upgrade_tree/upgrade_node.h"
#include "gameplay/upgrade_tree/upgrade_tree.h"
#include "ui/main_theme.h"
#include "ui/tooltip.h"
#include "ui/project_colors.h"
#include "ui/shell/inline_pictures.h"
#include "utilities/game_main_loop.h"
#include "utilities/modal.h"
#include "utilities/router.h"
#include "utilities/services.h"
#include "utilities/settings.h"
#include "utilities/upgrades.h"

using namespace engine;

namespace {

constexpr Vec2i PICTURE{1920, 1080};
constexpr const char* SCENARIO = "level_2_arrow_towers";

// Upgrades beyond the scenario's own, so the wave controls and toggles show.
const std::pair<const char*, int> HUD_UPGRADES[] = {
    {"EARLY_SPAWN", 1}, {"AUTO_START_WAVE", 1}, {"TOWER_UPGRADE_AUTO", 1}, {"GEM_CANNON", 1},
    {"GEM_CANNON_AUTO_SHOOT", 1}, {"LEVEL_CHALLENGE_UNLOCK", 1},
};

// A spread of the tree: flat, raised and maxed tiles, and a milestone.
const std::pair<UpgradeId, int> TREE_BUYS[] = {
    {UpgradeId::ARROW_TOWER_UNLOCK, 1},    {UpgradeId::STARTING_GEMS, 5},    {UpgradeId::CORE_HEALTH, 2},
    {UpgradeId::ARROW_TOWER_DAMAGE, 4},    {UpgradeId::ARROW_TOWER_FIRE_RATE, 1}, {UpgradeId::TOWER_UPGRADE_UNLOCK, 1},
    {UpgradeId::TOWER_DEMOLISH_UNLOCK, 1}, {UpgradeId::EARLY_SPAWN, 1},      {UpgradeId::SLOW_TOWER_UNLOCK, 1},
    {UpgradeId::ARROW_TOWER_CRIT_CHANCE, 1},
};

// The tile whose tooltip is shown: near the middle, with a long description.
constexpr UpgradeId TOOLTIP_TILE = UpgradeId::TOWER_DEMOLISH_UNLOCK;

class Shooter {
public:
    Shooter(GameMainLoop& game, GlBackend& gl, TextSystem& text, TextureStore& textures, Vec2 design)
        : game_(game), gl_(gl), text_(text), textures_(textures), canvas_(textures, &text), design_(design) {}

    void run(int frames) {
        for (int i = 0; i < frames; ++i) {
            game_.iterate(1.0 / 60.0);
            // Drawn now and then, so fonts and caches settle as in play without
            // paying for every frame of a debug build.
            if (++frame_ % DRAW_EVERY == 0) draw();
        }
    }

    /// Runs frames until `done` holds or `limit` frames have gone; false when it never held.
    template <class Done>
    bool run_until(Done done, int limit) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            run(1);
        }
        return done();
    }

    bool shoot(const std::filesystem::path& file) {
        const bool rendered = draw();
        const bool ok = rendered && PngFile::write(file.string(), gl_.read_screen());
        std::printf("%s %s\n", ok ? "wrote" : "could not write", file.string().c_str());
        return ok;
    }

private:
    bool draw() {
        canvas_.begin_frame(design_);
        canvas_.set_clear_color(ProjectColors::BACKGROUND);
        canvas_.set_effects_layer_limit(Modal::MODAL_LAYER);
        drawer_.draw(game_.tree(), canvas_, design_);
        const bool ok = gl_.render(canvas_.finish(), textures_);
        text_.end_frame();
        return ok;
    }

    GameMainLoop& game_;
    GlBackend& gl_;
    TextSystem& text_;
    TextureStore& textures_;
    Canvas canvas_;
    SceneDrawer drawer_;
    Vec2 design_;
    int frame_ = 0;
    static constexpr int DRAW_EVERY = 8;
};

bool navigate(Shooter& shooter, Router& router, RouterService::Route route, const VariantMap& props = {}) {
    router.navigate_to_route(route, props);
    const bool arrived = shooter.run_until(
        [&] { return !router.is_navigating() && router.active_route() == route && router.cover_opacity() <= 0.0; }, 900);
    if (!arrived) std::fprintf(stderr, "screen_pictures: the screen %d never showed\n", int(route));
    return arrived;
}

int take_pictures(const std::string& language, const std::filesystem::path& out, GlBackend& gl, TextSystem& text,
                  TextureStore& textures) {
    int failures = 0;
    ServicesConfig config;
    config.show_main_menu = true;
    auto game = std::make_unique<GameMainLoop>(BuildFlags::compiled(), std::move(config));
    game->start();
    Services& services = game->services();
    if (Settings* settings = services.find<Settings>()) settings->analytics_host.clear();
    game->tree().set_language_follower([&text](const std::string& code) { text.set_language(code); });
    text.set_language(services.translation().language());
    services.settings().switch_language(language);

    Router& router = services.get<Router>();
    const Vec2 design = router.scaled_design_size();
    auto* gui = game->tree().get_root()->make_child<GuiRoot>();
    gui->set_theme(MainTheme::get());
    gui->set_text_measurer(std::make_shared<TextSystemMeasurer>(text));
    gui->set_viewport_size(design);
    auto* picker = game->tree().get_root()->make_child<WorldPicker>();
    picker->set_view_size(design);
    Shooter shooter(*game, gl, text, textures, design);

    // The main menu, made anew in the language once the start-up cover is gone
    // (the first one was built in the language of the preferences).
    shooter.run_until([&] { return router.cover_opacity() <= 0.0 && !router.is_navigating(); }, 600);
    if (navigate(shooter, router, RouterService::Route::MAIN_MENU)) {
        shooter.run(60);
        if (!shooter.shoot(out / "main_menu.png")) ++failures;
    } else {
        ++failures;
    }

    // The upgrade tree, part bought, with a tile's tooltip open.
    Tokens& tokens = services.get<Tokens>();
    tokens.gain_tokens(Tokens::Types::BASIC, 2600);
    tokens.gain_tokens(Tokens::Types::ADVANCED, 600);
    tokens.gain_tokens(Tokens::Types::STAR, 4);
    tokens.gain_tokens(Tokens::Types::TIME, 2);
    Upgrades& upgrades = services.get<Upgrades>();
    for (auto [u, n] : TREE_BUYS)
        for (int i = 0; i < n; ++i) upgrades.increase_level(u);
    if (navigate(shooter, router, RouterService::Route::UPGRADE_TREE)) {
        auto* tree = object_cast<UpgradeTree>(router.active_scene());
        UpgradeNode* tile = tree ? tree->node(TOOLTIP_TILE) : nullptr;
        if (tile) tile->hover_start();
        shooter.run(150);
        if (!shooter.shoot(out / "upgrade_tree.png")) ++failures;
        if (tile) {
            tile->hover_end();
            if (Tooltip* tooltip = tile->tooltip()) tooltip->_on_mouse_exited();
        }
    } else {
        ++failures;
    }

    // A level replayed from its scenario at play speed, during its first wave.
    std::optional<ScenarioRecord> record =
        ScenarioLoader::load_scenario_file((ContentFolder::path() / "scenarios" / (std::string(SCENARIO) + ".json")).string());
    if (!record) {
        std::fprintf(stderr, "screen_pictures: no scenario %s\n", SCENARIO);
        return failures + 1;
    }
    for (auto [name, level] : HUD_UPGRADES) record->upgrades.set(name, level);
    upgrades.import_build(record->upgrades);
    const ScenarioRecord scenario = *record;
    router.set_route_scene(RouterService::Route::LEVEL_PLAYER,
                           {.make = [scenario] {
                                auto player = std::make_unique<LevelPlayer>();
                                player->scenario = scenario;
                                player->scenario_time_scale = 1.0;
                                return std::unique_ptr<Node>(std::move(player));
                            },
                            .destroy = [](Node& scene) {
                                if (auto* player = object_cast<LevelPlayer>(&scene)) player->destroy();
                                else scene.queue_free();
                            }});
    const std::optional<LevelType> level_type = record->level_type();
    VariantMap props;
    props.set("level_type", std::int64_t(level_type.value_or(LevelType::LEVEL_2)));
    VariantMap level_props;
    level_props.set("mode", std::int64_t(record->mode));
    props.set("level_props", level_props);
    if (navigate(shooter, router, RouterService::Route::LEVEL_PLAYER, props)) {
        auto* player = object_cast<LevelPlayer>(router.active_scene());
        auto level = [player] { return player ? player->get_level() : nullptr; };
        const bool wave = shooter.run_until([&] { return level() && level()->is_any_wave_in_progress(); }, 1200);
        if (!wave) std::fprintf(stderr, "screen_pictures: no wave started\n");
        game->tree().set_time_scale(1.0);
        shooter.run(420);  // the first enemies walk in
        // The pointer over the first tower, so its stats panel shows too.
        Level* running = level();
        auto* tower = running && !running->built_towers.empty()
                          ? object_cast<Node2D>(object_from_id(running->built_towers.front()))
                          : nullptr;
        if (tower) {
            game->tree().push_input(InputEvent::mouse_motion_event(picker->world_to_screen(tower->get_global_position())));
            shooter.run(60);
        }
        if (!shooter.shoot(out / "hud_wave.png")) ++failures;
    } else {
        ++failures;
    }

    game->tree().set_language_follower({});
    game.reset();
    detail::TaskRegistry::destroy_all();
    return failures;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2 || !Settings::find_language(argv[1])) {
        std::fprintf(stderr, "usage: screen_pictures LANGUAGE [output folder]\nLANGUAGE is one of:");
        for (const auto& language : Settings::LANGUAGES()) std::fprintf(stderr, " %s", language.code);
        std::fprintf(stderr, "\n");
        return 2;
    }
    const std::string language = argv[1];
    std::filesystem::path out =
        argc > 2 ? std::filesystem::path(argv[2]) : std::filesystem::path(COREHOLD_SOURCE_DIR) / "docs/languages" / language;
    std::filesystem::create_directories(out);
    ContentFolder::set(COREHOLD_CONTENT_DIR);
    const std::filesystem::path data = std::filesystem::temp_directory_path() / ("screen_pictures_" + language);
    std::filesystem::remove_all(data);
    user_files::set_user_data_root(data);

    SDL_Init(SDL_INIT_VIDEO);
    WindowOptions options;
    options.size = PICTURE;
    options.hidden = true;
    options.vsync = false;
    options.design_size = Router::DESIGN_SIZE;
    std::string error;
    auto window = Window::create(options, error);
    if (!window) {
        std::fprintf(stderr, "screen_pictures: %s\n", error.c_str());
        return 1;
    }
    int failures = 0;
    {
        GlBackend gl;
        if (!gl.ok()) {
            std::fprintf(stderr, "screen_pictures: %s\n", gl.error().c_str());
            return 1;
        }
        gl.set_output(PICTURE, Rect2(0, 0, float(PICTURE.x), float(PICTURE.y)), false);
        FreeTypeShaper shaper;
        TextureStore textures;
        TextSystem text(shaper, textures);
        InlinePictures::install_with_icons_folder(textures, &PngFile::read);
        ShaderRegistry shaders;
        ShaderCache::register_shaders(shaders);
        gl.set_shaders(shaders);
        gl.warm_up(shaders);
        failures = take_pictures(language, out, gl, text, textures);
    }
    window.reset();
    SDL_Quit();
    return failures == 0 ? 0 : 1;
}
