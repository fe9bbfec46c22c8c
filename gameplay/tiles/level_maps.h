#pragma once
// LevelMaps: the service that reads the level maps. A scene path
// "levels/full/level_4" is the file content/maps/levels/full/level_4.map; its
// map-only scene "levels/full/level_4_tiles" is the same file read as a
// preview, unless a file of that name exists of its own.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/object_id.h"
#include "gameplay/tiles/level_map.h"

class Services;
class Tiles;

class LevelMaps {
public:
    static constexpr std::string_view PREVIEW_SUFFIX = "_tiles";
    static constexpr std::string_view FILE_EXTENSION = ".map";

    /// content/maps of the content folder.
    static std::string default_dir();

    explicit LevelMaps(Services&) : LevelMaps(default_dir()) {}
    explicit LevelMaps(std::string maps_dir = default_dir());
    LevelMaps(const LevelMaps&) = delete;
    LevelMaps& operator=(const LevelMaps&) = delete;

    /// Reads the map of a scene path and keeps it; its id, or an invalid id (with a
    /// warning) for a path that is not a plain relative name or a missing or broken file.
    engine::ObjectId load(const std::string& scene_path);
    /// A map loaded here, or null.
    const LevelMap* find(engine::ObjectId id) const;
    /// A new map layer with the map's cells and properties (preview set for a map-only scene); null for an unknown id.
    std::unique_ptr<Tiles> instantiate(engine::ObjectId id) const;

    /// The file a scene path reads, and whether it reads it as a preview; empty for a refused path.
    std::string file_for(const std::string& scene_path, bool& preview) const;

private:
    std::string maps_dir_;
    std::vector<std::unique_ptr<LevelMap>> maps_;
};
