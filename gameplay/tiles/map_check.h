#pragma once
// MapCheck: the rules a level's map must meet, checked against the level's
// catalogue row. Every spawn point reaches the one core on every variant of its
// route; no route runs through a wall; jumps land on open floor and skip no
// turn or core; routes never meet a turn or split head-on or along a split
// (the route numbering and the path builder would part ways there); the spawn
// points are as many, and as many leaper ones, as the waves assume, with the
// leaper ones last; every per-cell setting sits on a jump cell; enchants name
// enchant kinds. Each problem names the file and, where there is one, the cell.

#include <string>
#include <vector>

#include "engine/tiles/tile_layer.h"
#include "levels/level_config.h"

class MapCheck {
public:
    /// The problems of `layer` (read from `file`) as the map of the level of `config`; empty when it passes.
    static std::vector<std::string> check(const std::string& file, const engine::TileLayer& layer,
                                          const LevelConfig& config);
};
