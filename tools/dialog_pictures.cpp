// dialog_pictures: draws the level end and level select dialogs, in the
// landscape and the portrait layout, into docs/dialogs/<name>.png with the
// real renderer (off screen), once their entrance animations have played:
//
//   level_end_win       a won level: reward rows, big tokens, damage bars
//   level_end_endless   an endless run with a new record
//   level_select_endless  LEVEL_3 in ENDLESS with its limits and the leaderboard
//   level_select_normal   LEVEL_5 early in the campaign: NORMAL alone, its goals
//   level_select_token_limit  LEVEL_1 in TOKEN_LIMIT with a limit overspent
//
// each as <name>_landscape.png and <name>_portrait.png.
//
//   SDL_VIDEODRIVER=offscreen build/debug/dialog_pictures [output folder]

#include <SDL2/SDL.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>

#include "effects/shader_cache.h"
#include "engine/core/task.h"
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
#include "engine/widgets/center_container.h"
#include "engine/widgets/gui_root.h"
#include "engine/widgets/panel.h"
#include "engine/widgets/text_system_measurer.h"
#include "levels/levels.h"
#include "ui/dialog_widgets.h"
#include "ui/leaderboard/leaderboard_rows_source.h"
#include "ui/level_end_panel/damage_meter_list.h"
#include "ui/level_end_panel/level_end_panel.h"
#include "ui/level_select_panel/level_select_panel.h"
#include "ui/project_colors.h"
#include "ui/shell/inline_pictures.h"
#include "utilities/game_main_loop.h"
#include "utilities/services.h"
#include "utilities/settings.h"
#include "utilities/tokens.h"
#include "utilities/user_preferences.h"

using namespace engine;

namespace {

// Draws dialogs filled with made-up results, once in the wide and once in the tall layout, and
// saves each as a PNG. pictures() lists what to show, and draw() starts a separate game for each
// drawing, so services are set up anew each time. Within a drawing the entry's functions run in a
// fixed order: prepare changes the services, make builds the dialog from them, and after_ready
// fills in what needs the dialog to be in the tree. The tree then runs without drawing, and a
// single frame is rendered and read back. main owns the window, GL backend, fonts and textures
// that the drawings share, and turns the number of failed ones into the exit code.
constexpr Vec2 LANDSCAPE{2560, 1440};
// Dialogs are laid out in these units, while the files have half as many pixels a side: 1440 by
// 2560 is saved as 720 by 1280.
constexpr Vec2 PORTRAIT{1440, 2560};

// Rows a board might hold, answered at once; the player is at rank 57.
class PictureRows : public LeaderboardRowsSource {
public:
    bool is_available() const override { return true; }
    // The body awaits nothing, so once it runs it goes straight to its result. Around the player,
    // integer division gives ranks 56, 57 and 58 the same score: 40 - 56 / 4 = 26, and 57 / 4 and
    // 58 / 4 are 14 as well. The top list falls by one per rank, from 63 at rank 1 to 54 at rank
    // 10.
    Task<LeaderboardResult> get_leaderboard(LevelType, DataRequest request, Mode, int amount) override {
        LeaderboardResult r;
        r.this_handle = 1;
        if (request == DataRequest::GLOBAL_AROUND_USER) {
            for (int rank : {56, 57, 58}) r.leaderboard_entries.push_back({rank, std::uint64_t(rank), 40 - rank / 4});
        } else {
            for (int rank = 1; rank <= amount; ++rank)
                r.leaderboard_entries.push_back({rank, std::uint64_t(rank), 64 - rank});
        }
        co_return r;
    }
    // Ids are the ranks handed out above, so a name can be worked out from the id alone: 56 % 8 =
    // 0 gives Ada56 and 58 % 8 = 2 gives Cleo58. The number keeps names apart when the eight
    // repeat.
    std::string get_persona_name(std::uint64_t id) override {
        static const char* names[] = {"Ada", "Bram", "Cleo", "Dov", "Esme", "Finn", "Gia", "Hugo"};
        return id == 57 ? "You" : std::string(names[id % 8]) + std::to_string(id);
    }
    // Must stay the id that get_persona_name() calls "You" and one of the ranks returned around
    // the user, or the player's own row disappears from the board.
    std::uint64_t get_own_steam_id() override { return 57; }
};

struct Picture {
    std::string name;
    bool mobile = false;
    // Called once per layout, so it must build a new dialog each time and hand over ownership. It
    // runs after prepare and may still change the services before constructing the panel.
    std::function<std::unique_ptr<Control>(Services&, bool portrait)> make;
    // May be empty, in which case the services stay as the game started them. It runs before the
    // GuiRoot exists, so it can only touch services.
    std::function<void(Services&)> prepare;
    // May be empty. It gets the dialog after it has joined the tree but before any tick, so what
    // it adds is there while the entrance animations play.
    std::function<void(Control&)> after_ready;
};

LevelRewards won_rewards() {
    LevelRewards r;
    // A null enemy leaves out both the enemy name in the title data and the icon, for rows such as
    // converted gems that are not about an enemy. The count is text, so it can be empty for rows
    // without a number.
    auto row = [](const char* title, const char* enemy, const char* count, engine::Color tint, int tokens,
                  Tokens::Types kind) {
        RewardItem item;
        item.title = title;
        if (enemy) item.title_data["enemy_type"] = enemy;
        item.input_text = count;
        if (enemy) item.input_icon = "enemies/grunt.png";
        item.input_modulate = tint;
        item.token_count = tokens;
        item.token_type = kind;
        return item;
    };
    r.reward_items = {row("ENEMIES_DEFEATED", "GRUNT_ENEMY_PLURAL", "84", ProjectColors::ENEMY_GRUNT, 84, Tokens::Types::BASIC),
                      row("ENEMIES_DEFEATED", "RUNNER_ENEMY_PLURAL", "36", ProjectColors::ENEMY_RUNNER, 54, Tokens::Types::BASIC),
                      row("ENEMIES_DEFEATED", "ELITE_ENEMY_PLURAL", "6", ProjectColors::ENEMY_GRUNT_ELITE, 12, Tokens::Types::ADVANCED),
                      row("GEMS_CONVERTED", nullptr, "412", ProjectColors::HIGHLIGHTED_FOREGROUND, 41, Tokens::Types::BASIC),
                      row("LEVEL_COMPLETED_REWARD", nullptr, "", ProjectColors::FOREGROUND, 1, Tokens::Types::STAR),
                      row("TIME_CHALLENGE_COMPLETED", nullptr, "", ProjectColors::FOREGROUND, 1, Tokens::Types::TIME)};
    // Totals are set by hand and not summed from the rows, so a changed row needs its total
    // changed too. For BASIC the rows give 84 + 54 + 41 = 179.
    r.set_total(Tokens::Types::BASIC, 179);
    r.set_total(Tokens::Types::ADVANCED, 12);
    r.set_total(Tokens::Types::STAR, 1);
    r.set_total(Tokens::Types::TIME, 1);
    return r;
}

// Serves as after_ready for both level end pictures. The cast makes it do nothing for a dialog of
// another type.
void add_bars(Control& panel) {
    using R = DamageComponent::DamageReportType;
    // The last argument is the sum of the five bars: 48210 + 30110 + 12345 + 6400 + 2950 = 100015.
    // Keep it in step when a bar changes.
    if (auto* end = dynamic_cast<LevelEndPanel*>(&panel))
        end->get_damage_list()->build_bars({{R::ARROW_TOWER, 48210}, {R::LIGHTNING_TOWER, 30110}, {R::BURN, 12345},
                                            {R::EXPLOSION, 6400}, {R::GEM_CANNON, 2950}},
                                           100015);
}

std::vector<Picture> pictures() {
    std::vector<Picture> out;
    out.push_back({"level_end_win", false,
                   [](Services& s, bool portrait) {
                       auto p = std::make_unique<LevelEndPanel>(s, portrait);
                       p->did_win = true;
                       p->rewards = won_rewards();
                       LevelEndPanel::Outcome o;
                       o.level = LevelType::LEVEL_4;
                       p->outcome = o;
                       return std::unique_ptr<Control>(std::move(p));
                   },
                   {}, add_bars});
    out.push_back({"level_end_endless", false,
                   [](Services& s, bool portrait) {
                       auto p = std::make_unique<LevelEndPanel>(s, portrait);
                       LevelRewards r;
                       RewardItem grunts;
                       grunts.title = "ENEMIES_DEFEATED";
                       grunts.title_data["enemy_type"] = "GRUNT_ENEMY_PLURAL";
                       grunts.input_text = "311";
                       grunts.input_icon = "enemies/grunt.png";
                       grunts.input_modulate = ProjectColors::ENEMY_GRUNT;
                       // This row earns nothing, so the only total set below is the 2 TIME tokens
                       // of the goal row.
                       grunts.token_count = 0;
                       grunts.token_type = Tokens::Types::BASIC;
                       RewardItem goal;
                       goal.title = "ENDLESS_LEVEL_COMPLETED";
                       goal.token_count = 2;
                       goal.token_type = Tokens::Types::TIME;
                       goal.input_only = false;
                       r.reward_items = {grunts, goal};
                       r.set_total(Tokens::Types::TIME, 2);
                       p->rewards = r;
                       LevelEndPanel::Outcome o;
                       o.level = LevelType::LEVEL_3;
                       o.mode = Mode::ENDLESS;
                       o.waves_completed = 23;
                       o.got_new_endless_highscore = true;
                       p->outcome = o;
                       return std::unique_ptr<Control>(std::move(p));
                   },
                   {}, add_bars});
    // Shared by the endless and the token limit picture. It captures nothing, so each entry can
    // keep its own copy after this function has returned.
    auto campaign = [](Services& s) {
        CampaignProgress& p = s.get<Levels>().progress();
        p.completed_levels = 10;
        p.completed_hard_levels = 2;
        p.register_endless_results(LevelType::LEVEL_3, 23);
        // Challenges are keyed by the level's name as text, unlike the endless results above,
        // which take a LevelType.
        p.completed_time_challenges["LEVEL_1"] = true;
        Tokens& t = s.get<Tokens>();
        // Added to whatever the game started with, not set, so the amounts shown depend on the
        // starting totals as well.
        t.entry(Tokens::Types::BASIC).total += 900;
        t.entry(Tokens::Types::ADVANCED).total += 2;
        t.entry(Tokens::Types::STAR).total += 1;
    };
    out.push_back({"level_select_endless", false,
                   [](Services& s, bool portrait) {
                       // Written to the progress before the panel is constructed, as the panel is
                       // handed no mode here. It sits in make and not in campaign because the two
                       // entries sharing campaign need different modes.
                       s.get<Levels>().progress().last_played_mode = Mode::ENDLESS;
                       auto p = std::make_unique<LevelSelectPanel>(s, portrait, std::make_shared<PictureRows>());
                       p->current_level_index = 3;
                       return std::unique_ptr<Control>(std::move(p));
                   },
                   campaign, {}});
    out.push_back({"level_select_normal", false,
                   [](Services& s, bool portrait) {
                       auto p = std::make_unique<LevelSelectPanel>(s, portrait, std::make_shared<PictureRows>());
                       p->current_level_index = 5;
                       return std::unique_ptr<Control>(std::move(p));
                   },
                   [](Services& s) {
                       // A smaller campaign than the shared one: four levels done, with the panel
                       // opened at index 5. The last played mode is left as the game has it.
                       CampaignProgress& p = s.get<Levels>().progress();
                       p.completed_levels = 4;
                       p.completed_time_challenges["LEVEL_5"] = true;
                   },
                   {}});
    out.push_back({"level_select_token_limit", false,
                   [](Services& s, bool portrait) {
                       s.get<Levels>().progress().last_played_mode = Mode::TOKEN_LIMIT;
                       auto p = std::make_unique<LevelSelectPanel>(s, portrait, std::make_shared<PictureRows>());
                       p->current_level_index = 1;
                       return std::unique_ptr<Control>(std::move(p));
                   },
                   campaign, {}});
    return out;
}

bool draw(const Picture& picture, bool portrait, GlBackend& gl, TextSystem& text, TextureStore& textures,
          const std::filesystem::path& out) {
    const Vec2 design = portrait ? PORTRAIT : LANDSCAPE;
    // Half the design size, so the aspect ratio stays the same and the frame is scaled evenly:
    // 2560 by 1440 becomes 1280 by 720.
    const Vec2i pixels{int(design.x / 2), int(design.y / 2)};
    BuildFlags flags = BuildFlags::compiled();
    // The build flag follows the layout, so the services and the dialog agree on which one is
    // being drawn. It has to be set before the game is constructed from the flags.
    flags.mobile = portrait;
    auto game = std::make_unique<GameMainLoop>(flags, ServicesConfig{});
    game->start();
    // Emptied before the first tick, so the ticks below run without an analytics host.
    if (Settings* settings = game->services().find<Settings>()) settings->analytics_host.clear();
    Services& services = game->services();
    if (picture.prepare) picture.prepare(services);

    auto* gui = game->tree().get_root()->make_child<GuiRoot>();
    // Takes design units and not pixels; the reduction to the file's size happens when the canvas
    // is rendered.
    gui->set_viewport_size(design);
    gui->set_text_measurer(std::make_shared<TextSystemMeasurer>(text));
    auto* layer = gui;
    auto* shade = DialogWidgets::named<Panel>(layer, "Shade");
    shade->add_theme_stylebox_override("panel", DialogWidgets::flat(ProjectColors::BACKGROUND, 0, 0));
    shade->set_anchors_and_offsets_preset(Control::LayoutPreset::FULL_RECT);
    auto* center = DialogWidgets::named<CenterContainer>(layer, "Center");
    center->set_anchors_and_offsets_preset(Control::LayoutPreset::FULL_RECT);
    // The container takes ownership and this pointer only borrows, so it is valid until the game
    // is reset. The cast holds because make returns a Control.
    Control* dialog = static_cast<Control*>(center->add_child(picture.make(services, portrait)));
    if (picture.after_ready) picture.after_ready(*dialog);
    // Nothing is drawn during these ticks; they only carry the entrance animations to their end.
    // An animation that outlasts them would be caught halfway in the picture.
    game->tree().run_ticks(240);

    Canvas canvas(textures, &text);
    // Set for each drawing, because the two layouts differ in width and height.
    gl.set_output(pixels, Rect2(0, 0, float(pixels.x), float(pixels.y)), false);
    canvas.begin_frame(design);
    canvas.set_clear_color(ProjectColors::BACKGROUND);
    SceneDrawer drawer;
    drawer.draw(game->tree(), canvas, design);
    const bool rendered = gl.render(canvas.finish(), textures);
    // Has to follow render() and come before the next drawing, which reuses the same backend.
    // After a failed render the image is still read, but not written.
    Image image = gl.read_screen();
    const std::filesystem::path path = out / (picture.name + (portrait ? "_portrait.png" : "_landscape.png"));
    const bool ok = rendered && PngFile::write(path.string(), image);
    std::printf("%s %s (dialog %.0fx%.0f)\n", ok ? "wrote" : "could not write", path.string().c_str(),
                dialog->get_size().x, dialog->get_size().y);
    // Comes after the last use of dialog, which dies with the game. Tasks still registered are
    // destroyed next, so that none carries over into the game of the next picture.
    game.reset();
    detail::TaskRegistry::destroy_all();
    return ok;
}

} // namespace

int main(int argc, char** argv) {
    std::filesystem::path out = argc > 1 ? argv[1] : std::filesystem::path(COREHOLD_SOURCE_DIR) / "docs/dialogs";
    // Makes missing parent folders too and accepts a folder that already exists; a real failure
    // throws and ends the program.
    std::filesystem::create_directories(out);
    SDL_Init(SDL_INIT_VIDEO);
    WindowOptions options;
    // Square, so that both outputs fit: 1280 by 720 and 720 by 1280.
    options.size = {1280, 1280};
    options.hidden = true;
    options.vsync = false;
    options.design_size = LANDSCAPE;
    std::string error;
    auto window = Window::create(options, error);
    if (!window) {
        std::fprintf(stderr, "dialog_pictures: %s\n", error.c_str());
        return 1;
    }
    int failures = 0;
    {
        // The block around this makes the backend, fonts and textures end before window.reset(),
        // while the window they were created under still exists.
        GlBackend gl;
        if (!gl.ok()) {
            std::fprintf(stderr, "dialog_pictures: %s\n", gl.error().c_str());
            return 1;
        }
        // A fixed time makes shaders that move with time look the same in each run.
        gl.set_shader_time(0.0f);
        FreeTypeShaper shaper;
        TextureStore textures;
        InlinePictures::install(textures);
        // Constructed after the shaper and the texture store it is given, and therefore destroyed
        // before them.
        TextSystem text(shaper, textures);
        ShaderRegistry shaders;
        ShaderCache::register_shaders(shaders);
        gl.warm_up(shaders);
        // Five entries in two layouts make ten files. A failed one is counted and the loop goes
        // on, so one run shows all the failures.
        for (const Picture& picture : pictures())
            for (bool portrait : {false, true})
                if (!draw(picture, portrait, gl, text, textures, out)) ++failures;
    }
    window.reset();
    SDL_Quit();
    return failures == 0 ? 0 : 1;
}
