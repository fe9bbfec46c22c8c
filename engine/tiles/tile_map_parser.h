#pragma once
// Reads the plain-text map format of tile layers. A map file looks like this:
//
//   // Comments are lines starting with "//" (anywhere but inside the grid).
//   // World units per cell (default 128), and the cell of the grid's
//   // top-left character (default 0,0); both lines are optional.
//   cell_size = 128
//   origin = -1,-1
//
//   [legend]
//   // "empty" places no tile; a character alone places a tile without data.
//   .  empty
//   _
//   #  type=WALL
//   B  type=WALL buildable=true enchant=FIRE
//   S  type=SPAWN_POINT direction=1,0
//   C  type=CORE
//
//   [grid]
//   #####
//   S._.C
//   #####
//
//   [cells]
//   // Extra data merged into a cell (a tile is made if none), or its removal.
//   2,0   type=TURN_POINT direction=0,-1
//   1,-1  empty
//
// Header lines ("key = value") come before the first section. Beyond
// cell_size and origin, a header may carry the keys of the LayerSchema the
// caller passes, each written as its kind says (see layer_properties.h);
// any other key refuses the map. The sections
// may come in any order; [grid] is required, [legend] and [cells] are not.
// A legend line is one character (any visible ASCII except '['), then
// whitespace, then either "empty" or zero or more key=value pairs.
// Values: true/false are flags, -12 is a whole number, 1,0 is a cell step,
// anything else is text; "quoted text" (with \" and \\) is always text and
// may hold spaces. Keys are letters, digits and '_'.
//
// The grid runs from the line after [grid] to the next line starting with
// '['. Every row must have the same width; trailing spaces are ignored and
// blank lines are allowed only at its end. Row r, column c is the cell
// origin + (c, r); y grows downward. [cells] coordinates are absolute cells.
//
// Any problem refuses the whole map: each is logged as
// "<file>:<line>: <problem>" and parse() returns nothing.

#include <filesystem>
#include <optional>
#include <string_view>

#include "engine/tiles/layer_properties.h"
#include "engine/tiles/tile_layer.h"

namespace engine {

class TileMapParser {
public:
    /// Largest grid side accepted, in cells; keeps a broken file from eating memory.
    static constexpr int MAX_GRID_SIDE = 4096;
    /// Largest absolute cell coordinate accepted for the origin and [cells].
    static constexpr int MAX_COORDINATE = 1000000;

    /// Parses map text; `source_name` names the file in messages; `schema` lists
    /// the layer properties the header may set.
    static std::optional<TileLayer> parse(std::string_view text, std::string_view source_name,
                                          const LayerSchema& schema = {});
    /// Reads and parses a map file; a missing or unreadable file is refused with a warning.
    static std::optional<TileLayer> load_file(const std::filesystem::path& path, const LayerSchema& schema = {});
};

} // namespace engine
