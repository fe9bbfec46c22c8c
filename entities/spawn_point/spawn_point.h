#pragma once
// SpawnPoint: where a route starts. When it joins a running level it walks the
// map's cells to the core once and keeps three lists of world paths: sharp
// (runners), rounded (most kinds) and leaper paths that follow the jump cells.
// Every enemy released here takes a running number and a path from it.

#include <map>
#include <optional>
#include <vector>

#include "engine/core/object.h"
#include "engine/math/vec2.h"
#include "engine/scene/node2d.h"
#include "gameplay/level/level_interface.h"

class Tiles;

class SpawnPoint : public engine::Node2D, public LevelInterface::SpawnPointInterface {
    ENGINE_CLASS(SpawnPoint, engine::Node2D)

public:
    using Path = std::vector<engine::Vec2>;

    static constexpr float PATH_CORNER_RADIUS_FACTOR = 0.35f;
    /// Points per corner arc.
    static constexpr int PATH_CORNER_SEGMENTS = 3;
    static constexpr float PATH_EPSILON = 0.001f;
    /// Steps one walk may take before it is given up.
    static constexpr int MAX_WALK_STEPS = 1000;
    /// Paths end this far before the core cell's centre (a quarter cell).
    static constexpr float PATH_END_SHORTENING = 32.0f;
    /// LEVEL_7's leaper boss turns here onto its own route.
    static constexpr engine::Vec2i LEAPER_BOSS_TURN_CELL{2, -1};
    static constexpr engine::Vec2i LEAPER_BOSS_TURN_DIRECTION{-1, 0};

    /// One route to walk: the choices at split and jump cells.
    struct PathVariant {
        std::map<engine::Vec2i, engine::Vec2i> forced_split_point_dir;
        std::map<engine::Vec2i, int> forced_jump_point_distance_index;
        bool operator==(const PathVariant&) const = default;
    };
    /// Where one walk went, for the map check: the choices it ended with, the
    /// cells it stepped on, the cells it flew over and where its jumps landed.
    struct WalkTrace {
        PathVariant variant;
        std::vector<engine::Vec2i> stepped;
        std::vector<engine::Vec2i> skipped;
        std::vector<engine::Vec2i> landings;
        bool complete = false;
    };
    /// What one build gives.
    struct PathBuildResult {
        std::vector<Path> paths;
        std::vector<Path> rounded_paths;
        std::vector<engine::Vec2> jump_world_coords;
        /// Cell paths of the finished walks, index for index with `paths`.
        std::vector<std::vector<engine::Vec2i>> cell_paths;
        /// Every walk in the order walked, finished or dropped at the step limit.
        std::vector<WalkTrace> traces;
    };

    SpawnPoint();

    // --- Set by the map layer ---------------------------------------------------------
    /// The cell's direction, already turned by the map's portrait flip.
    engine::Vec2 direction{1.0f, 0.0f};
    bool is_leaper_spawn_point = false;
    /// The cell, in unrotated map coordinates.
    engine::Vec2i coords;
    bool preview = false;
    /// The map layer whose cells the paths follow (the parent when unset).
    engine::Handle<Tiles> map_layer;

    // --- Paths, built once -------------------------------------------------------------
    std::vector<Path> paths;
    std::vector<Path> rounded_paths;
    std::vector<Path> leaper_paths;
    /// Only on a leaper spawn point of LEVEL_7.
    Path leaper_boss_path;
    std::vector<engine::Vec2> jump_world_coords;
    int spawn_index_counter = -1;

    /// Builds the three path sets (and the leaper boss path where it applies).
    void generate_paths();
    /// One build: walks every variant of splits (and jumps when followed) to the core.
    PathBuildResult generate_path(bool follow_jump_points = false,
                                  const std::map<engine::Vec2i, engine::Vec2i>& turn_point_overrides = {}) const;
    bool has_generated_paths() const { return generated_; }

    /// The path with its inner corners rounded (radius up to 44.8, three points per arc).
    static Path round_path(const Path& path, const std::vector<engine::Vec2>& unrounded_points);

    // SpawnPointInterface
    int get_spawn_index() override;
    LevelInterface::EnemyPath get_path_for_enemy(const Enemy& enemy, int index_override = -1) override;
    const std::vector<engine::Vec2>& get_jump_world_coords() const override { return jump_world_coords; }

    void _enter_tree() override;

private:
    Tiles* find_map_layer() const;
    bool generated_ = false;
};
