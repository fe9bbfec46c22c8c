#pragma once
// One row of the level catalogue: paths, title, challenges, per-cell
// settings, spawn rotation, display flags and the blocks of its modes.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/object_id.h"
#include "levels/level_ids.h"
#include "levels/mode_config.h"
#include "levels/prop_value.h"
#include "utilities/upgrade_types.h"

class LevelConfig {
public:
    /// Settings of one map cell. Only jump cells carry any.
    struct CellSettings {
        static constexpr std::int64_t DEFAULT_JUMP_DISTANCE = 2;
        std::optional<std::vector<std::int64_t>> cycled_jump_tile_distances;
        bool empty() const { return !cycled_jump_tile_distances; }
        /// The jump lengths leapers use in turn, [2] when unset.
        std::vector<std::int64_t> jump_distances() const;
        bool operator==(const CellSettings&) const = default;
    };

    /// A scene the catalogue loaded at start: the path and the id the loader
    /// returned for it.
    struct LoadedScene {
        std::string path;
        engine::ObjectId resource = engine::INVALID_OBJECT_ID;
        bool operator==(const LoadedScene&) const = default;
    };

    LevelType level = LevelType::LEVEL_1;
    std::string scene_path;
    std::string tiles_path;

    /// Set by Levels::start. `scenes_set` false means the row was never loaded
    /// (artifact rows in the demo); set but empty means no scene (demo rows
    /// after the third).
    bool scenes_set = false;
    std::optional<LoadedScene> scene;
    std::optional<LoadedScene> tiles;

    std::optional<std::string> name;  ///< translation key; only artifact rows have one
    /// The upgrade that a win raises by one level.
    std::optional<UpgradeId> unlocks_upgrade;
    std::map<std::string, CellSettings> tile_config;  ///< key "x,y"
    /// Member name of the LevelChallenge::ChallengeType.
    /// LevelChallenge::create_from_record turns it into the challenge.
    std::optional<std::string> challenge;
    std::vector<std::pair<std::string, PropValue>> challenge_props;
    std::optional<double> time_challenge_duration;
    std::optional<std::vector<int>> rotating_spawn_point_indices;
    std::optional<std::vector<int>> rotating_leaper_spawn_point_indices;
    bool hide_boss_health_bar = false;
    bool show_progress_bar = false;
    std::map<Mode, ModeConfig> mode;

    /// How many spawn points, and how many of them leaper spawn points, this
    /// level's waves assume its map has. The map layer checks its map against it.
    int spawn_point_count = 1;
    int leaper_spawn_point_count = 0;

    bool has_mode(Mode m) const { return mode.count(m) != 0; }
    /// The block of `m`; when the row lacks it, logs a warning and gives the
    /// NORMAL block (every row has one; an empty block if even that is missing).
    const ModeConfig& mode_or_normal(Mode m) const;
};
