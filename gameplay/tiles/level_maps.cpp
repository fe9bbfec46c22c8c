/*
 * Turns scene paths into map files, reads them and keeps each result under an object id, from
 * which new Tiles nodes are made. load() takes the file and the preview flag from file_for() and
 * stores the parsed layer; instantiate() finds the map by id and hands a copy of its layer to a
 * fresh node. Loading the same path twice keeps two maps with separate ids.
 */
#include "gameplay/tiles/level_maps.h"

#include <filesystem>

#include "engine/core/log.h"
#include "engine/io/content_folder.h"
#include "engine/tiles/tile_map_parser.h"
#include "gameplay/tiles/tiles.h"

namespace {
// Scene paths come from the level files; only plain lower-case names separated
// by single slashes may name a file, so no path leaves the maps folder.
bool is_plain_relative_path(const std::string& path) {
    if (path.empty() || path.front() == '/' || path.back() == '/') return false;
    // Starting from a slash lets one test catch doubled slashes. Dots are not name characters, so
    // ".." is refused as well.
    char previous = '/';
    for (char c : path) {
        bool name_char = (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
        if (!name_char && c != '/') return false;
        if (c == '/' && previous == '/') return false;
        previous = c;
    }
    return true;
}
} // namespace

std::string LevelMaps::default_dir() { return engine::ContentFolder::text() + "/maps"; }

LevelMaps::LevelMaps(std::string maps_dir) : maps_dir_(std::move(maps_dir)) {}

std::string LevelMaps::file_for(const std::string& scene_path, bool& preview) const {
    preview = false;
    if (!is_plain_relative_path(scene_path)) return {};
    std::string own = maps_dir_ + "/" + scene_path + std::string(FILE_EXTENSION);
    if (scene_path.ends_with(PREVIEW_SUFFIX)) {
        preview = true;
        // With an error code the file test reports failure as false instead of throwing, and the
        // shared file is used.
        std::error_code ec;
        if (std::filesystem::is_regular_file(own, ec)) return own;
        return maps_dir_ + "/" + scene_path.substr(0, scene_path.size() - PREVIEW_SUFFIX.size()) +
               std::string(FILE_EXTENSION);
    }
    return own;
}

engine::ObjectId LevelMaps::load(const std::string& scene_path) {
    bool preview = false;
    std::string file = file_for(scene_path, preview);
    if (file.empty()) {
        engine::log_warning("LevelMaps: scene path '" + scene_path + "' is not a plain relative name; not loaded");
        return engine::INVALID_OBJECT_ID;
    }
    auto layer = engine::TileMapParser::load_file(file, Tiles::layer_schema());
    if (!layer) return engine::INVALID_OBJECT_ID;
    auto map = std::make_unique<LevelMap>();
    map->scene_path = scene_path;
    map->file = file;
    map->preview = preview;
    map->layer = std::move(*layer);
    // Read before the move below, which leaves the local pointer empty.
    engine::ObjectId id = map->get_instance_id();
    maps_.push_back(std::move(map));
    return id;
}

const LevelMap* LevelMaps::find(engine::ObjectId id) const {
    for (const auto& map : maps_)
        if (map->get_instance_id() == id) return map.get();
    return nullptr;
}

std::unique_ptr<Tiles> LevelMaps::instantiate(engine::ObjectId id) const {
    const LevelMap* map = find(id);
    if (!map) return nullptr;
    auto tiles = std::make_unique<Tiles>();
    tiles->set_layer(map->layer);
    // Only ever switched on, after set_layer(), so a preview flag set by the layer's own
    // properties is kept.
    if (map->preview) tiles->preview = true;
    return tiles;
}
