/*
 * Holds one level's grid of cells and makes from it the wall nodes, the walls' collision body, the
 * route numbers and the entities. set_layer() supplies the grid and its properties; entering the
 * tree then runs set_up() once, which picks the portrait turn, numbers the route, builds and
 * places the walls and, unless this is a preview, adds the body. generate_entities() is a separate
 * call that uses the turn set_up() stored, so on a map that turns it has to come after it.
 */
#include "gameplay/tiles/tiles.h"

#include <cmath>
#include <deque>
#include <numbers>
#include <string>

#include "engine/core/log.h"
#include "engine/scene/camera.h"
#include "entities/spawn_point/spawn_point.h"
#include "entities/turn_point/turn_point.h"
#include "gameplay/tiles/wall_polygons.h"
#include "levels/levels.h"
#include "ui/project_colors.h"
#include "utilities/services.h"
#include "utilities/window_manager.h"
#include "utilities/z_index.h"

ENGINE_REGISTER_CLASS(Tiles)

using engine::Vec2;
using engine::Vec2i;

namespace {

constexpr float QUARTER_TURN = std::numbers::pi_v<float> / 2.0f;

// The match is exact and case-sensitive; any other text, the empty one included, is FLOOR.
Tiles::CellType type_from_text(const std::string& type) {
    using T = Tiles::CellType;
    if (type == "WALL") return T::WALL;
    if (type == "TURN_POINT") return T::TURN_POINT;
    if (type == "SPLIT_POINT") return T::SPLIT_POINT;
    if (type == "JUMP_POINT") return T::JUMP_POINT;
    if (type == "SPAWN_POINT") return T::SPAWN_POINT;
    if (type == "LEAPER_SPAWN_POINT") return T::LEAPER_SPAWN_POINT;
    if (type == "CORE") return T::CORE;
    return T::FLOOR;
}

std::string cell_text(Vec2i c) { return "(" + std::to_string(c.x) + ", " + std::to_string(c.y) + ")"; }

} // namespace

Tiles::Tiles() = default;
Tiles::~Tiles() = default;

Tiles::CellType Tiles::cell_type_of(const engine::CellData& data) { return type_from_text(data.get_string("type")); }

// Built on first use and kept, so the returned reference stays valid. Its names are the ones
// set_layer() looks up.
const engine::LayerSchema& Tiles::layer_schema() {
    using K = engine::LayerValueKind;
    static const engine::LayerSchema schema = {
        {"preview", K::FLAG},
        {"level", K::TEXT},
        {"forced_bank_cell_coords", K::CELL_LIST},
        {"tile_center_offset", K::VECTOR},
        {"portrait_flip_direction", K::WHOLE},
    };
    return schema;
}

// Only properties present in the layer overwrite the members; the rest keep the values they had.
void Tiles::set_layer(engine::TileLayer layer) {
    layer_ = std::move(layer);
    const engine::LayerProperties& props = layer_.properties();
    if (props.has("preview")) preview = props.get_flag("preview");
    if (props.has("level")) {
        std::string name = props.get_text("level");
        if (auto type = level_type_from_name(name)) level = *type;
        else engine::log_warning("Tiles: unknown level '" + name + "'; using " + std::string(level_type_name(level)));
    }
    if (props.has("forced_bank_cell_coords")) forced_bank_cell_coords = props.get_cells("forced_bank_cell_coords");
    if (props.has("tile_center_offset")) tile_center_offset = props.get_vector("tile_center_offset");
    if (props.has("portrait_flip_direction")) portrait_flip_direction = props.get_whole("portrait_flip_direction");
    // Shapes made from the earlier cells no longer fit, so set_up() must build them when it runs.
    walls_built_ = false;
}

Tiles::CellType Tiles::get_cell_type(Vec2i cell) const { return type_from_text(layer_.get_string(cell, "type")); }

Vec2i Tiles::get_cell_direction(Vec2i cell) const { return layer_.get_vec2i(cell, "direction"); }

int Tiles::portrait_quarter_turns(int direction, bool portrait) { return direction != 0 && portrait ? direction : 0; }

Vec2i Tiles::rotate_cell(Vec2i cell, int quarter_turns) {
    // The remainder of a negative number is negative in C++, so 4 is added: -1 becomes 3, three
    // turns forward instead of one back.
    int k = ((quarter_turns % 4) + 4) % 4;
    // One turn takes (2, 1) to (-1, 2), and a second takes it to (-2, -1).
    for (int i = 0; i < k; ++i) cell = {-cell.y, cell.x};
    return cell;
}

void Tiles::_enter_tree() {
    if (!set_up_done_) set_up();
}

void Tiles::_exit_tree() { remove_wall_body(); }

void Tiles::add_wall_body() {
    // Makes a repeated call replace the body instead of leaving two.
    remove_wall_body();
    LevelWorld* world = LevelWorld::of(this);
    if (!world || walls_.collision_pieces.empty()) return;
    // In the level's frame, placed and turned like the wall groups.
    const engine::Transform2D to_world = get_global_transform();
    std::vector<std::vector<Vec2>> pieces;
    for (const Shapes::Points& piece : walls_.collision_pieces) {
        std::vector<Vec2> placed;
        for (Vec2 p : piece) {
            // The same turn and shift that set_up() gives the wall groups. Turning moves a cell's
            // square off the cell that rotate_cell() names: after one quarter turn the square of
            // (2, 1) spans x from -2 to -1, while its new cell (-1, 2) spans -1 to 0. One cell to
            // the right brings them together.
            Vec2 local = flip_quarter_turns_ != 0 ? p.rotated(flip_rotation) + Vec2(float(CELL_WIDTH), 0.0f) : p;
            placed.push_back(to_world.xform(local));
        }
        pieces.push_back(std::move(placed));
    }
    wall_body_ = world->collision().add_polygons(get_instance_id(), {}, pieces, "Wall");
    wall_world_ = engine::Handle<LevelWorld>(world);
}

void Tiles::remove_wall_body() {
    if (wall_body_ == CollisionCheck::NULL_BODY) return;
    // The world may be gone before this node; then only the stored id is cleared.
    if (LevelWorld* world = wall_world_.get()) world->collision().remove_body(wall_body_);
    wall_body_ = CollisionCheck::NULL_BODY;
    wall_world_ = {};
}

void Tiles::set_up() {
    if (set_up_done_) return;
    set_up_done_ = true;

    bool portrait = false;
    // An explicit layout wins over the window. With neither a setting nor a window manager the map
    // stays in landscape.
    if (portrait_layout) portrait = *portrait_layout;
    else if (Services* s = Services::current())
        if (auto* window = s->find<WindowManager>()) portrait = window->is_portrait();
    flip_quarter_turns_ = portrait_quarter_turns(portrait_flip_direction, portrait);
    flip_rotation = float(flip_quarter_turns_) * QUARTER_TURN;

    walk_level_points();
    // The shapes must exist before rebuild_wall_nodes(), which copies them into the nodes.
    if (!walls_built_) generate_polygons();
    rebuild_wall_nodes();

    // The offset counts in cells: (0.5, 0) moves the layer half a cell to the left, turned along
    // with the map. This has to precede the portrait shift, which set_position() would overwrite.
    if (!preview) set_position((tile_center_offset * -float(CELL_WIDTH)).rotated(flip_rotation));
    if (flip_quarter_turns_ != 0) {
        // The groups turn with the map; the layer's shift and theirs put the walls
        // back on the entities' cells. The edges' and occluders' drop lives in their
        // own position, which does not turn, so the walls' foot stays on the screen's
        // lower side.
        translate({-float(CELL_WIDTH), 0.0f});
        for (auto* group : {static_cast<engine::Node2D*>(wall_tops_.get()), static_cast<engine::Node2D*>(wall_edges_.get()),
                            light_occluders_.get()}) {
            if (!group) continue;
            group->set_rotation(flip_rotation);
            group->translate({float(CELL_WIDTH), 0.0f});
            // Placed, not moved: they must not glide into place.
            group->reset_physics_interpolation();
        }
    }
    // The body takes its points through the global transform, so it is added only after the layer
    // has its final position.
    if (preview) set_process_mode(engine::Node::ProcessMode::DISABLED);
    else add_wall_body();
}

void Tiles::generate_polygons() {
    walls_ = WallBuilder::build(layer_, float(CELL_WIDTH), CORNER_RADIUS, WALL_EDGE_DROP);
    walls_built_ = true;
}

void Tiles::rebuild_wall_nodes() {
    // On the first run the handles are empty and nothing is freed.
    for (auto* group : {static_cast<engine::Node*>(wall_tops_.get()), static_cast<engine::Node*>(wall_edges_.get()),
                        static_cast<engine::Node*>(light_occluders_.get())})
        if (group) group->queue_free();

    auto* tops = make_child<WallPolygons>();
    tops->set_name("Walls");
    tops->set_regions(walls_.tops, ProjectColors::WALL_TOP);
    ZIndex::set_layer(*tops, ZIndex::WALL);
    wall_tops_ = engine::Handle<WallPolygons>(tops);

    // The edges are the tops' outlines drawn lower, under the tops.
    auto* edges = make_child<WallPolygons>();
    edges->set_name("WallEdges");
    std::vector<Shapes::Region> edge_regions = walls_.tops;
    edges->set_regions(std::move(edge_regions), ProjectColors::WALL_EDGE);
    edges->set_position({0.0f, WALL_EDGE_DROP});
    ZIndex::set_layer(*edges, ZIndex::WALL, -1);
    wall_edges_ = engine::Handle<WallPolygons>(edges);

    // Occluders stand at the walls' foot, where the edges are.
    auto* occluders = make_child<engine::Node2D>();
    occluders->set_name("LightOccluders");
    occluders->set_position({0.0f, WALL_EDGE_DROP});
    for (const Shapes::Region& region : walls_.tops) {
        // Each outline gets its own occluder: a region with two holes makes three.
        occluders->make_child<engine::LightOccluder>()->polygon = region.outer;
        for (const auto& hole : region.holes) occluders->make_child<engine::LightOccluder>()->polygon = hole;
    }
    light_occluders_ = engine::Handle<engine::Node2D>(occluders);
}

// Numbers the cells along the routes by walking from each regular spawn point towards the core,
// turning where the cells say so. Leaper spawn points start no walk, and jump cells are crossed
// like floor. With one spawn point, three floor cells and the core, the spawn gets 0, the floor
// cells 0, 1 and 2, and the core 3.
void Tiles::walk_level_points() {
    cell_distance_from_spawn.clear();
    struct Walk {
        Vec2i position;
        Vec2i heading;
        int next;
    };
    std::deque<Walk> queue;
    std::map<Vec2i, int> numbers;
    std::optional<Vec2i> core;
    int spawn_count = 0;
    layer_.for_each_cell([&](Vec2i cell, const engine::CellData& data) {
        CellType type = cell_type_of(data);
        if (type == CellType::SPAWN_POINT) {
            numbers.emplace(cell, spawn_count);
            queue.push_back({cell, data.get_vec2i("direction"), spawn_count});
            ++spawn_count;
        } else if (type == CellType::CORE) {
            core = cell;
        }
    });
    // The old numbers were cleared above, so without a core the table stays empty.
    if (!core) {
        engine::log_warning("Could not find spawn point or core");
        return;
    }
    int next_start = spawn_count;
    int total = 0;
    // Turns can lead a walk in a circle, so both a single walk and the sum are capped. The sum is
    // tested between walks only, so the last one may carry it past the limit.
    while (!queue.empty() && total < MAX_TOTAL_STEPS) {
        Walk walk = queue.front();
        queue.pop_front();
        int steps = 0;
        while (walk.position != *core && steps < MAX_WALK_STEPS) {
            ++steps;
            ++total;
            Vec2i q = walk.position + walk.heading;
            auto data = layer_.get_cell(q);
            // A cell missing from the layer counts as open ground: it is numbered, and the walk
            // goes straight on.
            if (!data) {
                walk.position = q;
                // A cell keeps the first number it gets, and the count advances only when a cell
                // is new, so crossing a numbered cell uses up no number.
                if (numbers.emplace(q, walk.next).second) ++walk.next;
                continue;
            }
            CellType type = cell_type_of(*data);
            if (type == CellType::WALL) break;
            walk.position = q;
            if (type != CellType::CORE && numbers.emplace(q, walk.next).second) ++walk.next;
            if (type == CellType::TURN_POINT) {
                walk.heading = data->get_vec2i("direction");
            } else if (type == CellType::SPLIT_POINT) {
                walk.heading = data->get_vec2i("direction");
                // The walk itself follows the split's direction, and a second one is queued from
                // the same cell the opposite way. With one spawn point and a first split numbered
                // 4, that branch starts at 2; next_start then rises to 6, so the next split's
                // branch starts at 7.
                queue.push_back({q, walk.heading * -1, next_start + 1});
                next_start = std::max(next_start, walk.next + 1);
            } else if (type == CellType::CORE) {
                numbers.emplace(q, walk.next);
                break;
            }
        }
        if (steps >= MAX_WALK_STEPS && walk.position != *core)
            engine::log_warning("Warning: Maximum path iterations reached for a single path");
    }
    if (total >= MAX_TOTAL_STEPS) engine::log_warning("Warning: Maximum total iterations reached, path walk stopped");
    cell_distance_from_spawn = std::move(numbers);
}

// Turn and spawn points are created as children of this node, and the result refers to them. Build
// points and the core are returned as plans, and get nodes only where entity_makers has a function
// for them.
Tiles::Entities Tiles::generate_entities(Mode mode) {
    Entities made;
    const bool endless = Levels::is_any_endless_mode(mode);
    layer_.for_each_cell([&](Vec2i cell, const engine::CellData& data) {
        const CellType type = cell_type_of(data);
        // The centre of the cell after the portrait turn. The direction is turned the same way,
        // while coords keeps the unturned cell, so it still matches the layer and the jump
        // settings.
        const Vec2 position = rotate_cell(cell, flip_quarter_turns_).to_vec2() * float(CELL_WIDTH) +
                              Vec2(CELL_SIZE.x, CELL_SIZE.y) * 0.5f;
        const Vec2 direction = rotate_cell(data.get_vec2i("direction"), flip_quarter_turns_).to_vec2();
        switch (type) {
            case CellType::TURN_POINT:
            case CellType::SPLIT_POINT:
            case CellType::JUMP_POINT: {
                auto marker = std::make_unique<TurnPoint>();
                marker->set_position(position);
                marker->direction = direction;
                if (type == CellType::TURN_POINT) marker->coords = cell;
                marker->split_point = type == CellType::SPLIT_POINT;
                marker->jump_point = type == CellType::JUMP_POINT;
                if (marker->jump_point) marker->cycled_jump_tile_distances = get_jump_distances(cell);
                made.turn_points.emplace_back(static_cast<TurnPoint*>(add_child(std::move(marker))));
                break;
            }
            case CellType::SPAWN_POINT:
            case CellType::LEAPER_SPAWN_POINT: {
                auto point = std::make_unique<SpawnPoint>();
                point->set_position(position);
                point->direction = direction;
                point->preview = preview;
                point->coords = cell;
                point->is_leaper_spawn_point = type == CellType::LEAPER_SPAWN_POINT;
                point->map_layer = engine::Handle<Tiles>(this);
                made.spawn_points.emplace_back(static_cast<SpawnPoint*>(add_child(std::move(point))));
                break;
            }
            case CellType::WALL: {
                const bool buildable = data.get_bool("buildable");
                // Outside the endless modes a wall that is not buildable gives nothing; in them it
                // becomes a locked point that can be unlocked.
                if (!endless && !buildable) break;
                BuildPointPlan plan;
                plan.coords = cell;
                plan.position = position;
                plan.preview = preview;
                if (!buildable) {
                    plan.unlocked = false;
                    plan.build_point_type = BuildPointType::UNLOCKABLE;
                }
                std::string enchant = data.get_string("enchant");
                if (!enchant.empty()) {
                    plan.enchant = Enchants::get_enchant_by_string_id(enchant);
                    if (plan.enchant == Enchants::Type::NONE)
                        engine::log_warning("Tiles: cell " + cell_text(cell) + " names no enchant kind: '" + enchant +
                                            "'; the build point stays plain");
                }
                // The plan is listed whether or not a node is made from it.
                made.build_points.push_back(plan);
                if (entity_makers.build_point)
                    if (auto node = entity_makers.build_point(plan)) add_child(std::move(node));
                break;
            }
            case CellType::CORE: {
                CorePlan plan{cell, position, preview};
                made.core = plan;
                if (entity_makers.core)
                    if (auto node = entity_makers.core(plan)) add_child(std::move(node));
                break;
            }
            case CellType::FLOOR:
                break;
        }
    });
    return made;
}

// In the layer's own frame, without the portrait turn.
engine::Rect2 Tiles::get_bounds() const {
    engine::CellRect used = layer_.used_rect();
    return {used.position.to_vec2() * float(CELL_WIDTH), used.size.to_vec2() * float(CELL_WIDTH)};
}

// Measures the wall tops after the turn, but without the position shifts of set_up(). Holes lie
// inside their outer outline and cannot widen the box. The first point sets both corners, so the
// box does not stretch to the origin; without walls it is empty.
engine::Rect2 Tiles::get_visual_bounds() const {
    bool any = false;
    Vec2 lo, hi;
    for (const Shapes::Region& region : walls_.tops) {
        for (Vec2 p : region.outer) {
            Vec2 r = p.rotated(flip_rotation);
            if (!any) lo = hi = r;
            lo = {std::min(lo.x, r.x), std::min(lo.y, r.y)};
            hi = {std::max(hi.x, r.x), std::max(hi.y, r.y)};
            any = true;
        }
    }
    return any ? engine::Rect2(lo, hi - lo) : engine::Rect2();
}

engine::CellRect Tiles::get_coordinate_bounds() const {
    engine::CellRect used = layer_.used_rect();
    if (layer_.empty()) return used;
    // Position plus size gives the last used cell: cells from (1, 1) with a size of 4 by 3 end at
    // (4, 3), so the size returned is (3, 2). An empty layer returns earlier, or its size would
    // turn negative.
    return {used.position, used.size - Vec2i{1, 1}};
}

// A set lookup replaces the Levels service altogether, even when it returns nothing. The result is
// never empty, since the default distance fills in.
std::vector<int> Tiles::get_jump_distances(Vec2i cell) const {
    std::vector<int> distances;
    if (jump_distance_lookup) {
        distances = jump_distance_lookup(level, cell);
    } else if (Services* s = Services::current()) {
        if (auto* levels = s->find<Levels>())
            for (std::int64_t d : levels->get_tile_config(level, cell).jump_distances()) distances.push_back(int(d));
    }
    // A jump of less than one cell would land on the jump cell itself.
    std::vector<int> kept;
    for (int d : distances) {
        // Dropping a value moves the later ones up: 3, 0, 5 becomes 3, 5, so an index into the
        // result counts the kept distances only.
        if (d >= 1 && d <= MAX_WALK_STEPS) kept.push_back(d);
        else engine::log_warning("Tiles: jump of " + std::to_string(d) + " cells at " + cell_text(cell) + " ignored");
    }
    if (kept.empty()) kept.push_back(int(LevelConfig::CellSettings::DEFAULT_JUMP_DISTANCE));
    return kept;
}
