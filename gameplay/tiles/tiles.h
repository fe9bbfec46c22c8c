#pragma once
// Tiles: the level's map layer. Its cells carry "type", "direction",
// "buildable" and "enchant"; from them it numbers the enemy routes, turns the
// map a quarter for portrait screens, builds the wall polygons and creates the
// level's entities (turn markers, spawn points, and the plans of the build
// points and the core). Cell coordinates are never rotated: only what is
// placed in the world turns with the portrait flip.

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/object.h"
#include "engine/math/rect2.h"
#include "engine/math/vec2.h"
#include "engine/scene/node2d.h"
#include "engine/tiles/layer_properties.h"
#include "engine/tiles/tile_layer.h"
#include "gameplay/enchant/enchants.h"
#include "gameplay/level/level_world.h"
#include "utilities/collision_check.h"
#include "gameplay/tiles/wall_builder.h"
#include "levels/level_ids.h"

class SpawnPoint;
class TurnPoint;
class WallPolygons;

class Tiles : public engine::Node2D {
    ENGINE_CLASS(Tiles, engine::Node2D)

public:
    /// World units of a cell on each axis.
    static constexpr engine::Vec2 CELL_SIZE{128.0f, 128.0f};
    static constexpr int CELL_WIDTH = 128;
    /// Neighbour steps: up, right, down, left.
    static constexpr std::array<engine::Vec2i, 4> NEIGHBOR_COORDS = {
        engine::Vec2i{0, -1}, engine::Vec2i{1, 0}, engine::Vec2i{0, 1}, engine::Vec2i{-1, 0}};
    /// Radius of the rounded wall corners.
    static constexpr float CORNER_RADIUS = 16.0f;
    /// How far the wall edges and light occluders sit below the wall tops.
    static constexpr float WALL_EDGE_DROP = 18.0f;
    /// Route numbering limits: steps of one walk, and of all walks together.
    static constexpr int MAX_WALK_STEPS = 1000;
    static constexpr int MAX_TOTAL_STEPS = 10000;

    /// What a cell is, from its "type".
    enum class CellType { FLOOR, WALL, TURN_POINT, SPLIT_POINT, JUMP_POINT, SPAWN_POINT, LEAPER_SPAWN_POINT, CORE };
    static CellType cell_type_of(const engine::CellData& data);

    /// Header keys a map file may set on the layer: preview, level,
    /// forced_bank_cell_coords, tile_center_offset, portrait_flip_direction.
    static const engine::LayerSchema& layer_schema();

    /// Kinds of build point a wall cell gives.
    enum class BuildPointType { NORMAL, UNLOCKABLE };
    /// What a wall cell hands over for its build point (made by the build point's own code).
    struct BuildPointPlan {
        engine::Vec2i coords;
        engine::Vec2 position;  ///< relative to the map layer
        bool unlocked = true;
        BuildPointType build_point_type = BuildPointType::NORMAL;
        Enchants::Type enchant = Enchants::Type::NONE;
        bool preview = false;
    };
    /// What the core cell hands over for the core.
    struct CorePlan {
        engine::Vec2i coords;
        engine::Vec2 position;  ///< relative to the map layer
        bool preview = false;
    };
    /// Makers of the entities that live outside this layer's code. Each
    /// returns the new node (not yet in the tree) or null to make none.
    struct EntityMakers {
        std::function<std::unique_ptr<engine::Node2D>(const BuildPointPlan&)> build_point;
        std::function<std::unique_ptr<engine::Node2D>(const CorePlan&)> core;
    };
    /// What generate_entities made, in the layer's order of cells.
    struct Entities {
        std::vector<engine::Handle<SpawnPoint>> spawn_points;
        std::vector<engine::Handle<TurnPoint>> turn_points;
        std::vector<BuildPointPlan> build_points;
        std::optional<CorePlan> core;
    };
    /// Jump lengths (in cells) of a jump cell of a level; empty means the default [2].
    using JumpDistanceLookup = std::function<std::vector<int>(LevelType level, engine::Vec2i cell)>;

    Tiles();
    ~Tiles() override;

    // --- Properties the level content sets ---------------------------------------
    /// A level-select preview: no processing, no placement, entities made as previews.
    bool preview = false;
    /// The catalogue level whose per-cell settings apply to the jump cells.
    LevelType level = LevelType::LEVEL_1;
    /// Cells a neighbouring bank tower always chooses.
    std::vector<engine::Vec2i> forced_bank_cell_coords;
    /// The map point (in cells) moved to the level's origin.
    engine::Vec2 tile_center_offset;
    /// Quarter turns on portrait screens; 0 means none.
    int portrait_flip_direction = 0;

    /// Whether the screen uses the portrait layout; unset asks the window manager.
    std::optional<bool> portrait_layout;
    /// Where jump lengths come from; unset asks the level catalogue.
    JumpDistanceLookup jump_distance_lookup;
    /// Makers of build points and the core; unset ones make nothing (their plans are still listed).
    EntityMakers entity_makers;

    /// Takes the cells and the header properties of a parsed map; before the layer enters the tree.
    void set_layer(engine::TileLayer layer);
    const engine::TileLayer& layer() const { return layer_; }
    /// The cell's data, or nothing when it has no tile.
    std::optional<engine::CellData> get_cell(engine::Vec2i cell) const { return layer_.get_cell(cell); }
    CellType get_cell_type(engine::Vec2i cell) const;
    /// The cell's "direction" as a whole step; (0, 0) when it has none.
    engine::Vec2i get_cell_direction(engine::Vec2i cell) const;

    // --- Run-time fields -----------------------------------------------------------
    /// Route numbers by cell (unrotated); empty until the numbering ran.
    std::map<engine::Vec2i, int> cell_distance_from_spawn;
    /// The portrait rotation in radians (0 unless flipped).
    float flip_rotation = 0.0f;
    /// flip_rotation in quarter turns.
    int flip_quarter_turns() const { return flip_quarter_turns_; }

    /// The rotation on portrait screens: direction quarter turns, or none.
    static int portrait_quarter_turns(int portrait_flip_direction, bool portrait);
    /// `cell` turned by `quarter_turns` quarter turns (clockwise on screen).
    static engine::Vec2i rotate_cell(engine::Vec2i cell, int quarter_turns);

    /// Sets the flip, numbers the routes, builds and shows the walls and places
    /// the layer. Runs once, when the layer first enters the tree.
    void set_up();
    bool is_set_up() const { return set_up_done_; }
    /// The route numbering (run by set_up).
    void walk_level_points();

    /// Creates the entity of every used cell whose type yields one, in the layer's order.
    Entities generate_entities(Mode mode = Mode::NORMAL);

    // --- Bounds ----------------------------------------------------------------------
    /// World rectangle of the used cells, in the layer's unrotated frame.
    engine::Rect2 get_bounds() const;
    /// Smallest rectangle around every wall top point, turned by flip_rotation.
    engine::Rect2 get_visual_bounds() const;
    /// Cell rectangle: smallest used cell, and largest minus smallest (far row and column on its edges).
    engine::CellRect get_coordinate_bounds() const;

    /// The jump lengths of a jump cell: the lookup's, or the catalogue's, [2] by default.
    std::vector<int> get_jump_distances(engine::Vec2i cell) const;
    /// The wall polygons built at set-up (or by generate_polygons).
    const WallBuilder::Result& walls() const { return walls_; }
    /// Builds the wall, wall-edge, collision and light-occluder polygons from the cells.
    void generate_polygons();

    /// The walls' static body in the level's shape queries (layer "Wall"); null outside a level.
    CollisionCheck::BodyId wall_body() const { return wall_body_; }

    void _enter_tree() override;
    void _exit_tree() override;

private:
    void rebuild_wall_nodes();
    void add_wall_body();
    void remove_wall_body();

    engine::TileLayer layer_;
    WallBuilder::Result walls_;
    int flip_quarter_turns_ = 0;
    bool set_up_done_ = false;
    bool walls_built_ = false;
    engine::Handle<WallPolygons> wall_tops_;
    engine::Handle<WallPolygons> wall_edges_;
    engine::Handle<engine::Node2D> light_occluders_;
    engine::Handle<LevelWorld> wall_world_;
    CollisionCheck::BodyId wall_body_ = CollisionCheck::NULL_BODY;
};
