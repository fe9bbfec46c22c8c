// upgrade_tree_pictures: draws the upgrade tree screen with the real renderer
// (off screen) into PNG files: a part-bought tree at camera zoom 1.0, 0.5 and
// 0.25 (the token panel shows in each), one with the STAR filter of the
// token panel on and a tile's tooltip open, the token panel's legend, and the
// whole tree bought.
//
//   SDL_VIDEODRIVER=offscreen build/debug/upgrade_tree_pictures [output folder]

#include <SDL2/SDL.h>

#include <cstdio>
#include <filesystem>
#include <memory>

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
#include "engine/text/text_system.h"
#include "engine/widgets/gui_root.h"
#include "engine/widgets/text_system_measurer.h"
#include "gameplay/level/level_camera.h"
#include "gameplay/upgrade_tree/upgrade_node.h"
#include "gameplay/upgrade_tree/upgrade_tree.h"
#include "ui/tooltip.h"
#include "ui/project_colors.h"
#include "ui/token_list/token_list_item.h"
#include "utilities/game_main_loop.h"
#include "utilities/services.h"
#include "utilities/upgrades.h"

using namespace engine;

namespace {

// The window and the PNG files share this size in pixels. VIEW is the same extent in design units,
// so one unit covers one pixel in the pictures.
constexpr Vec2i PICTURE{1920, 1080};
constexpr Vec2 VIEW{1920, 1080};

/// Buys a spread of the tree so every look shows: flat, raised, maxed, milestones.
void buy_a_part(Services& s) {
    // Tokens are granted before the first purchase, so the purse is already filled when the
    // upgrades are asked for.
    Tokens& tokens = s.get<Tokens>();
    Upgrades& ups = s.get<Upgrades>();
    tokens.gain_tokens(Tokens::Types::BASIC, 2600);
    tokens.gain_tokens(Tokens::Types::ADVANCED, 600);
    tokens.gain_tokens(Tokens::Types::STAR, 4);
    tokens.gain_tokens(Tokens::Types::TIME, 2);
    // Each pair is an upgrade and the number of levels to ask for. The list runs in order, with
    // the arrow tower's unlock ahead of its damage, fire rate and crit chance.
    const std::pair<UpgradeId, int> buys[] = {
        {UpgradeId::ARROW_TOWER_UNLOCK, 1}, {UpgradeId::STARTING_GEMS, 5},       {UpgradeId::CORE_HEALTH, 2},
        {UpgradeId::ARROW_TOWER_DAMAGE, 4}, {UpgradeId::ARROW_TOWER_FIRE_RATE, 1}, {UpgradeId::TOWER_UPGRADE_UNLOCK, 1},
        {UpgradeId::TOWER_DEMOLISH_UNLOCK, 1}, {UpgradeId::EARLY_SPAWN, 1},    {UpgradeId::SLOW_TOWER_UNLOCK, 1},
        {UpgradeId::ARROW_TOWER_CRIT_CHANCE, 1}, {UpgradeId::BUILD_PRESETS_UNLOCK, 1},
    };
    // One call raises one level, so STARTING_GEMS with 5 makes five calls.
    for (auto [u, n] : buys)
        for (int i = 0; i < n; ++i) ups.increase_level(u);
}

// The time step is fixed at 1/60 s and does not follow the clock, so a frame count stands for game
// time: 90 frames are 1.5 s, 20 frames a third of a second.
void run(GameMainLoop& game, int frames) {
    for (int i = 0; i < frames; ++i) game.iterate(1.0 / 60.0);
}

// Records the scene into the canvas, renders the finished frame, then reads the pixels back for
// the PNG. The result is false when either the render or the write fails, and main() counts those.
bool shoot(GameMainLoop& game, GlBackend& gl, Canvas& canvas, TextureStore& textures, TextSystem& text,
           const std::filesystem::path& file) {
    SceneDrawer drawer;
    canvas.begin_frame(VIEW);
    canvas.set_clear_color(ProjectColors::BACKGROUND);
    drawer.draw(game.tree(), canvas, VIEW);
    if (!gl.render(canvas.finish(), textures)) return false;
    text.end_frame();
    // The pixels exist only after gl.render() above, so the read-back has to follow it.
    const bool ok = PngFile::write(file.string(), gl.read_screen());
    std::printf("%s %s\n", ok ? "wrote" : "could not write", file.string().c_str());
    return ok;
}

} // namespace

// Sets up folders, window and renderer, then takes six pictures from one running game, each
// building on the state the last one left. The exit code is 0 only when all six were written.
int main(int argc, char** argv) {
    std::filesystem::path out = argc > 1 ? argv[1] : std::filesystem::path(COREHOLD_SOURCE_DIR) / "docs/upgrade_tree";
    std::filesystem::create_directories(out);
    ContentFolder::set(COREHOLD_CONTENT_DIR);
    // A data folder of its own: the pictures never touch a player's save or preferences.
    const std::filesystem::path data = std::filesystem::temp_directory_path() / "upgrade_tree_pictures";
    // Leftovers of an earlier run would change what the tree shows, so the folder is emptied
    // before the game can read it.
    std::filesystem::remove_all(data);
    user_files::set_user_data_root(data);
    SDL_Init(SDL_INIT_VIDEO);
    WindowOptions options;
    options.size = PICTURE;
    options.hidden = true;
    options.vsync = false;
    options.design_size = VIEW;
    std::string error;
    auto window = Window::create(options, error);
    if (!window) {
        std::fprintf(stderr, "upgrade_tree_pictures: %s\n", error.c_str());
        return 1;
    }
    int failures = 0;
    {
        // The renderer objects live in this inner block so that they are destroyed before
        // window.reset() further down.
        GlBackend gl;
        if (!gl.ok()) {
            std::fprintf(stderr, "upgrade_tree_pictures: %s\n", gl.error().c_str());
            return 1;
        }
        gl.set_output(PICTURE, Rect2(0, 0, VIEW.x, VIEW.y), false);
        FreeTypeShaper shaper;
        TextureStore textures;
        TextSystem text(shaper, textures);
        ShaderRegistry shaders;
        ShaderCache::register_shaders(shaders);
        gl.set_shaders(shaders);
        gl.warm_up(shaders);
        Canvas canvas(textures, &text);

        auto game = std::make_unique<GameMainLoop>(BuildFlags::compiled(), ServicesConfig{});
        game->start();
        auto* gui = game->tree().get_root()->make_child<GuiRoot>();
        gui->set_viewport_size(VIEW);
        // Layout measures text with the same TextSystem that draws it, so the measured widths fit
        // the drawn glyphs.
        gui->set_text_measurer(std::make_shared<TextSystemMeasurer>(text));
        // The purchases come before the tree node is created, so it is built with these levels
        // already in place.
        buy_a_part(game->services());
        auto* tree = static_cast<UpgradeTree*>(game->tree().get_root()->add_child(UpgradeTree::create()));
        // A second and a half of game time lets the opening settle before the first picture.
        run(*game, 90);
        LevelCamera* cam = tree->camera();
        const std::pair<double, const char*> zooms[] = {{1.0, "zoom_1.00.png"}, {0.5, "zoom_0.50.png"}, {0.25, "zoom_0.25.png"}};
        for (auto [zoom, name] : zooms) {
            cam->zoom_to(zoom);
            cam->pan_to({-150, 150});
            // The camera gets a third of a second to reach the new zoom and position before the
            // shot.
            run(*game, 20);
            if (!shoot(*game, gl, canvas, textures, text, out / name)) ++failures;
        }
        // The STAR filter, and the tooltip of a revealed tile.
        cam->zoom_to(0.8);
        cam->pan_to({-150, 150});
        // Sends the signal of a hovered token entry directly, so no pointer has to be placed on
        // it.
        TokenListItem::static_signals().token_list_hovered.emit(Tokens::Types::STAR);
        if (UpgradeNode* tile = tree->node(UpgradeId::CORE_HEALTH)) tile->hover_start();
        run(*game, 60);
        if (!shoot(*game, gl, canvas, textures, text, out / "filter_and_tooltip.png")) ++failures;
        // The token panel's legend, with the pointer over the panel.
        if (UpgradeNode* tile = tree->node(UpgradeId::CORE_HEALTH)) {
            // The hover was started by a direct call, so it is ended the same way, for the tile
            // and for its tooltip.
            tile->hover_end();
            tile->tooltip()->_on_mouse_exited();
        }
        // Ends the STAR filter, which would otherwise still mark the tiles in the next pictures.
        TokenListItem::static_signals().token_list_unhovered.emit(Tokens::Types::STAR);
        game->tree().push_input(InputEvent::mouse_motion_event({300, 60}));
        run(*game, 60);
        if (!shoot(*game, gl, canvas, textures, text, out / "token_panel.png")) ++failures;
        // The whole tree, every upgrade bought, from farthest out.
        game->tree().push_input(InputEvent::mouse_motion_event({1900, 1000}));
        Upgrades& ups = game->services().get<Upgrades>();
        // Each row is raised until it reaches its maximum. The break on a refused level keeps the
        // while loop from running forever.
        for (const UpgradeDefinition& row : ups.upgrades())
            while (ups.get_current_level(row.id) < ups.get_max_level(row.id))
                if (!ups.increase_level(row.id, true)) break;
        cam->zoom_to(0.25);
        cam->pan_to({-300, 370});
        run(*game, 90);
        if (!shoot(*game, gl, canvas, textures, text, out / "whole_tree.png")) ++failures;
        // queue_free() defers the deletion, so two more frames run while the game still exists to
        // carry it out.
        tree->queue_free();
        run(*game, 2);
        // The game goes before the text system, because the measurer given to its GuiRoot refers
        // to that object.
        game.reset();
    }
    detail::TaskRegistry::destroy_all();
    window.reset();
    SDL_Quit();
    return failures == 0 ? 0 : 1;
}
