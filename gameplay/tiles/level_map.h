#pragma once
// LevelMap: one loaded map file, kept for the whole run. The level catalogue
// holds its id as a row's scene (or, read as a preview, its map-only scene).

#include <string>

#include "engine/core/object.h"
#include "engine/tiles/tile_layer.h"

class LevelMap : public engine::Object {
public:
    /// The scene path it was loaded for ("levels/full/level_4" or its "_tiles" form).
    std::string scene_path;
    /// The file it was read from.
    std::string file;
    /// Read for the level select: the layer is made as a preview.
    bool preview = false;
    engine::TileLayer layer;
};
