// map_pictures: draws every level's map into docs/maps/<LEVEL>.png with the
// real renderer (off screen): ground, the walls' shadows toward the lower
// right, wall edges and tops, the enemy paths of every spawn point
// (rounded in their spawn point's colour, leaper paths thin and light, level
// 7's leaper boss path in the boss's colour, jump cells ringed), the build points (enchanted ones in their element's colour),
// the core and the spawn points (a dot per index, 0 has one).
//
//   SDL_VIDEODRIVER=offscreen build/debug/map_pictures [output folder]

#include <SDL2/SDL.h>

#include <cstdio>
#include <filesystem>
#include <memory>

#include "engine/core/log.h"
#include "engine/core/task.h"
#include "engine/platform/gl_backend.h"
#include "engine/platform/png_file.h"
#include "engine/platform/window.h"
#include "engine/render/canvas.h"
#include "engine/render/shader_registry.h"
#include "engine/render/texture_store.h"
#include "engine/scene/camera.h"
#include "engine/scene/scene_drawer.h"
#include "engine/scene/scene_tree.h"
#include "engine/tiles/tile_map_parser.h"
#include "entities/spawn_point/spawn_point.h"
#include "gameplay/tiles/level_maps.h"
#include "gameplay/tiles/tiles.h"
#include "gameplay/tiles/wall_polygons.h"
#include "levels/levels.h"
#include "ui/project_colors.h"
#include "utilities/z_index.h"

using namespace engine;

namespace {

// Turns the map file of each level in the level order into a PNG, without running a game.
// draw_level() builds a small scene for one level: a Tiles node made from the parsed layer, with
// the ground behind it and two helpers as its children, Markers for paths and points and a
// WallPolygons for the shadow. It then scales and centres the whole scene, runs one tick, renders
// and reads the frame back. The scene goes away when draw_level() returns, while the GL backend,
// canvas and textures are kept by main for the next level.
constexpr Vec2i PICTURE{1280, 880};

// Build points without one of the five elements fall through to the plain centre colour.
Color enchant_color(Enchants::Type type) {
    switch (type) {
        case Enchants::Type::FIRE: return ProjectColors::FIRE_ENCHANT;
        case Enchants::Type::LIGHT: return ProjectColors::LIGHT_ENCHANT;
        case Enchants::Type::ICE: return ProjectColors::ICE_ENCHANT;
        case Enchants::Type::EARTH: return ProjectColors::EARTH_ENCHANT;
        case Enchants::Type::WIND: return ProjectColors::WIND_ENCHANT;
        default: return ProjectColors::BUILD_POINT_CENTER;
    }
}

// Picked by index modulo 4, so a fifth spawn point would get the first colour again and only its
// dots would tell the two apart.
const Color SPAWN_COLORS[] = {ProjectColors::ENEMY_GRUNT, ProjectColors::ENEMY_RUNNER, ProjectColors::ENEMY_SHIELDER,
                              ProjectColors::ENEMY_TWIN_BOSS};

// Everything that is not wall, drawn over the map layer in its own coordinates.
class Markers : public Node2D {
public:
    Tiles::Entities entities;
    Rect2 ground;

    void _draw(Canvas& canvas) override {
        for (const auto& plan : entities.build_points) {
            // The point's position is the centre of the square. The inner square is inset by 10 on
            // each side, 92 - 2 * 10 = 72, which leaves an even rim in the edge colour.
            Rect2 square(plan.position - Vec2(46, 46), Vec2(92, 92));
            canvas.draw_rounded_rect(square, 14, ProjectColors::BUILD_POINT_EDGE);
            canvas.draw_rounded_rect(Rect2(square.position + Vec2(10, 10), Vec2(72, 72)), 10,
                                     enchant_color(plan.enchant));
        }
        int index = 0;
        for (const auto& handle : entities.spawn_points) {
            SpawnPoint* sp = handle.get();
            // A handle that no longer resolves is skipped before index goes up, so it uses neither
            // a colour nor a dot count.
            if (!sp) continue;
            Color color = SPAWN_COLORS[index % 4];
            Vec2 base = sp->get_position();
            // Paths are in world coordinates; the layer sits at the origin here.
            Vec2 shift = -get_parent_item_position();
            // Drawn first so that the wide rounded paths, and the boss path after them, lie on top
            // where they share cells.
            for (const auto& path : sp->leaper_paths) {
                std::vector<Vec2> local;
                for (Vec2 p : path) local.push_back(p + shift);
                canvas.draw_polyline(local, Color(1, 1, 1, 0.35f), {.width = 6});
            }
            for (const auto& path : sp->rounded_paths) {
                std::vector<Vec2> local;
                for (Vec2 p : path) local.push_back(p + shift);
                canvas.draw_polyline(local, color, {.width = 14, .joint = LineJoint::ROUND, .cap = LineCap::ROUND});
            }
            if (!sp->leaper_boss_path.empty()) {
                std::vector<Vec2> local;
                for (Vec2 p : sp->leaper_boss_path) local.push_back(p + shift);
                canvas.draw_polyline(local, ProjectColors::ENEMY_LEAPER_BOSS, {.width = 8, .joint = LineJoint::ROUND});
            }
            for (Vec2 jump : sp->jump_world_coords) canvas.draw_circle_outline(jump + shift, 40, Color(1, 1, 1, 0.8f), 8);
            // The spawn point: a triangle along its heading, and one dot per index.
            Vec2 d = sp->direction, n = d.orthogonal();
            // With the spawn point at the origin and a heading of (1, 0), the tip is at (52, 0)
            // and the back corners are at x = -40, 46 to either side.
            std::vector<Vec2> arrow{base + d * 52, base - d * 40 + n * 46, base - d * 40 - n * 46};
            canvas.draw_polygon(arrow, sp->is_leaper_spawn_point ? ProjectColors::ENEMY_LEAPER : color);
            // The row of dots is centred across the heading. Index 1 gives offsets of -11 and 11,
            // index 2 gives -22, 0 and 22. Dividing by 2.0f matters: a whole-number division would
            // push the row off centre for odd indices.
            for (int k = 0; k <= index; ++k) canvas.draw_circle(base - d * 10 + n * (float(k) - index / 2.0f) * 22, 8, ProjectColors::DARK_BACKGROUND);
            ++index;
        }
        if (entities.core) {
            Vec2 c = entities.core->position;
            canvas.draw_circle(c, 58, ProjectColors::CORE);
            canvas.draw_circle(c, 34, ProjectColors::HIGHLIGHTED_FOREGROUND);
        }
    }

private:
    // The cast is unchecked, so the parent must be a Node2D; under a Tiles node it is.
    Vec2 get_parent_item_position() const {
        auto* parent = static_cast<const Node2D*>(get_parent());
        return parent ? parent->get_position() : Vec2();
    }
};

// The ground under the map and the light whose shadows the walls throw.
class Ground : public Node2D {
public:
    Rect2 rect;
    void _draw(Canvas& canvas) override { canvas.draw_rect(rect, ProjectColors::BACKGROUND); }
};

// Returns false when the map cannot be loaded, rendered or written, and main counts that as one
// failure.
bool draw_level(const LevelConfig& row, LevelMaps& maps, GlBackend& gl, Canvas& canvas, TextureStore& textures,
                const std::filesystem::path& out) {
    bool preview = false;
    std::string file = maps.file_for(row.scene_path, preview);
    auto layer = TileMapParser::load_file(file, Tiles::layer_schema());
    if (!layer) return false;

    SceneTree tree;
    auto* world = tree.get_root()->make_child<Node2D>();
    auto node = std::make_unique<Tiles>();
    node->portrait_layout = false;
    // Looks up the level's own table by a text key, so cell (4, 7) is found under "4,7"; a cell
    // without an entry gives an empty list. The level argument is ignored because row already is
    // one level. row is held by reference, which works as the tree with this node ends before
    // draw_level() does.
    node->jump_distance_lookup = [&row](LevelType, Vec2i cell) {
        std::vector<int> out;
        auto it = row.tile_config.find(std::to_string(cell.x) + "," + std::to_string(cell.y));
        if (it != row.tile_config.end())
            for (auto d : it->second.jump_distances()) out.push_back(int(d));
        return out;
    };
    node->set_layer(std::move(*layer));
    // Read while node still owns the tiles; after the move below only the tiles pointer may be
    // used.
    Rect2 bounds = node->get_bounds();
    auto* ground = world->make_child<Ground>();
    // A margin of 64 on each side, hence 128 on the size. It must match view further down, or the
    // clear colour would show inside the margin.
    ground->rect = Rect2(bounds.position - Vec2(64, 64), bounds.size + Vec2(128, 128));
    ZIndex::set_layer(*ground, ZIndex::BACKGROUND);
    auto* tiles = static_cast<Tiles*>(world->add_child(std::move(node)));
    // The picture shows the map as drawn: no centring offset.
    tiles->set_position({});
    // Called after the layer's offset is cleared and before the world is scaled and moved, so that
    // world coordinates worked out here equal the layer's own.
    Tiles::Entities entities = tiles->generate_entities(Mode::NORMAL);
    auto* markers = tiles->make_child<Markers>();
    markers->entities = entities;
    ZIndex::set_layer(*markers, ZIndex::BUILD_POINT);

    // The walls' shadow: their tops again, down and to the right, under the edges.
    auto* shadow = tiles->make_child<WallPolygons>();
    Color shade = ProjectColors::SHADOW;
    shade.a = 0.45f;
    // Uses the same regions as the wall tops, so the shadow follows any change to the map's walls.
    shadow->set_regions(tiles->walls().tops, shade);
    // In map units, so the shadow's length shrinks and grows with the map.
    shadow->set_position({26, 40});
    ZIndex::set_layer(*shadow, ZIndex::WALL, -2);

    // Fit the map with its margin into the picture.
    Rect2 view(bounds.position - Vec2(64, 64), bounds.size + Vec2(128, 128));
    // The smaller ratio keeps both sides inside the picture. A view of 1128 by 928 gives 1280 /
    // 1128 = 1.13 and 880 / 928 = 0.95, so the height decides.
    float scale = std::min(PICTURE.x / view.size.x, PICTURE.y / view.size.y);
    world->set_scale({scale, scale});
    Vec2 used = view.size * scale;
    // Half of the unused space goes on each side, and the scaled view position is taken off
    // because the view starts at the margin and not at the origin. In the example above the map is
    // about 1070 wide, which leaves some 105 pixels left and right.
    world->set_position((Vec2(float(PICTURE.x), float(PICTURE.y)) - used) * 0.5f - view.position * scale);

    // Comes after all nodes are added and placed, so the tick works on the finished scene.
    tree.run_ticks(1);
    canvas.begin_frame(Vec2(float(PICTURE.x), float(PICTURE.y)));
    canvas.set_clear_color(ProjectColors::DARK_BACKGROUND);
    SceneDrawer drawer;
    drawer.draw(tree, canvas, Vec2(float(PICTURE.x), float(PICTURE.y)));
    if (!gl.render(canvas.finish(), textures)) return false;
    Image picture = gl.read_screen();
    std::filesystem::path path = out / (std::string(level_type_name(row.level)) + ".png");
    bool ok = PngFile::write(path.string(), picture);
    std::printf("%s %s\n", ok ? "wrote" : "could not write", path.string().c_str());
    return ok;
}

} // namespace

int main(int argc, char** argv) {
    std::filesystem::path out = argc > 1 ? argv[1] : std::filesystem::path(COREHOLD_SOURCE_DIR) / "docs/maps";
    std::filesystem::create_directories(out);
    SDL_Init(SDL_INIT_VIDEO);
    WindowOptions options;
    options.size = PICTURE;
    options.hidden = true;
    options.vsync = false;
    options.design_size = Vec2(float(PICTURE.x), float(PICTURE.y));
    std::string error;
    auto window = Window::create(options, error);
    if (!window) {
        std::fprintf(stderr, "map_pictures: %s\n", error.c_str());
        return 1;
    }
    int failures = 0;
    {
        GlBackend gl;
        if (!gl.ok()) {
            std::fprintf(stderr, "map_pictures: %s\n", gl.error().c_str());
            return 1;
        }
        // Set once, as all maps share one picture size.
        gl.set_output(PICTURE, Rect2(0, 0, float(PICTURE.x), float(PICTURE.y)), false);
        gl.set_shader_time(0.0f);
        TextureStore textures;
        ShaderRegistry shaders;
        // There is no text system, so the scene may only draw shapes; spawn points are numbered
        // with dots.
        Canvas canvas{textures, nullptr};
        gl.warm_up(shaders);
        RenderSettings settings;
        // With bloom and lights off, the colours in the file stay close to the ones the nodes draw
        // with.
        settings.bloom = false;
        settings.lights = false;
        gl.set_settings(settings);
        Levels levels;
        LevelMaps maps;
        // A level that fails is counted and the rest are still drawn.
        for (LevelType level : Levels::level_order)
            if (!draw_level(levels.get_level_config(level), maps, gl, canvas, textures, out)) ++failures;
    }
    // By now each level's tree is gone; this clears tasks still registered before the window and
    // SDL are shut down.
    detail::TaskRegistry::destroy_all();
    window.reset();
    SDL_Quit();
    return failures == 0 ? 0 : 1;
}
