#pragma once
// A square-grid layer of cells with integer coordinates (negatives allowed),
// each carrying named custom data. A cell that was never set has no tile and
// no data. Iteration is always row-major (y, then x), so anything built by
// walking the cells comes out the same on every run.

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/vec2.h"
#include "engine/tiles/cell_data.h"
#include "engine/tiles/layer_properties.h"

namespace engine {

/// A rectangle of cells: `position` is the top-left cell, `size` counts cells.
struct CellRect {
    Vec2i position;
    Vec2i size;
    bool operator==(const CellRect&) const = default;
};

class TileLayer {
public:
    static constexpr float DEFAULT_CELL_SIZE = 128.0f;

    /// World units per cell on each axis; (128, 128) by default.
    Vec2 cell_size() const { return cell_size_; }
    void set_cell_size(Vec2 size) { cell_size_ = size; }

    /// Properties of the whole layer, from its map file's header.
    const LayerProperties& properties() const { return properties_; }
    LayerProperties& properties() { return properties_; }

    /// Places a tile (possibly with no data) at `cell`, replacing what was there.
    void set_cell(Vec2i cell, CellData data) { cells_.insert_or_assign(cell, std::move(data)); }
    void erase_cell(Vec2i cell) { cells_.erase(cell); }
    void clear() { cells_.clear(); }
    bool has_cell(Vec2i cell) const { return cells_.find(cell) != cells_.end(); }
    /// Copy of the cell's data, or nothing when the cell has no tile.
    std::optional<CellData> get_cell(Vec2i cell) const;

    // Typed reads of one value; `fallback` when there is no tile, no key or another kind.
    std::string get_string(Vec2i cell, std::string_view key, std::string_view fallback = "") const;
    int get_int(Vec2i cell, std::string_view key, int fallback = 0) const;
    bool get_bool(Vec2i cell, std::string_view key, bool fallback = false) const;
    Vec2i get_vec2i(Vec2i cell, std::string_view key, Vec2i fallback = {}) const;

    size_t cell_count() const { return cells_.size(); }
    bool empty() const { return cells_.empty(); }
    /// Cells with a tile, row-major.
    std::vector<Vec2i> used_cells() const;
    /// Calls f(Vec2i cell, const CellData& data) for every tile, row-major. Do not change the layer from `f`.
    template <typename F>
    void for_each_cell(F&& f) const {
        for (const auto& [cell, data] : cells_) f(cell, data);
    }
    /// Smallest rectangle holding every tile (size counts cells); zero when empty.
    CellRect used_rect() const;

    /// World position of the cell's top-left corner.
    Vec2 cell_to_world(Vec2i cell) const { return cell.to_vec2() * cell_size_; }
    /// World position of the cell's centre: cell * size + size / 2.
    Vec2 cell_center(Vec2i cell) const { return cell_to_world(cell) + cell_size_ * 0.5f; }
    /// The cell containing a world position (floor division, so -1 world units is cell -1).
    Vec2i world_to_cell(Vec2 world) const;

private:
    // Vec2i orders row-major, which makes the map's order the layer's order.
    std::map<Vec2i, CellData> cells_;
    Vec2 cell_size_{DEFAULT_CELL_SIZE, DEFAULT_CELL_SIZE};
    LayerProperties properties_;
};

} // namespace engine
