/*
 * Answers questions about a sparse grid: the data of single cells, the cells in use and their
 * bounds, and the cell under a world position. Cells live in an ordered map, so a cell without an
 * entry gives the caller's fallback, or nothing.
 */
#include "engine/tiles/tile_layer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace engine {

std::optional<CellData> TileLayer::get_cell(Vec2i cell) const {
    auto it = cells_.find(cell);
    if (it == cells_.end()) return std::nullopt;
    return it->second;
}

std::string TileLayer::get_string(Vec2i cell, std::string_view key, std::string_view fallback) const {
    auto it = cells_.find(cell);
    return it == cells_.end() ? std::string(fallback) : it->second.get_string(key, fallback);
}

int TileLayer::get_int(Vec2i cell, std::string_view key, int fallback) const {
    auto it = cells_.find(cell);
    return it == cells_.end() ? fallback : it->second.get_int(key, fallback);
}

bool TileLayer::get_bool(Vec2i cell, std::string_view key, bool fallback) const {
    auto it = cells_.find(cell);
    return it == cells_.end() ? fallback : it->second.get_bool(key, fallback);
}

Vec2i TileLayer::get_vec2i(Vec2i cell, std::string_view key, Vec2i fallback) const {
    auto it = cells_.find(cell);
    return it == cells_.end() ? fallback : it->second.get_vec2i(key, fallback);
}

std::vector<Vec2i> TileLayer::used_cells() const {
    std::vector<Vec2i> out;
    out.reserve(cells_.size());
    for (const auto& entry : cells_) out.push_back(entry.first);
    return out;
}

CellRect TileLayer::used_rect() const {
    if (cells_.empty()) return {};
    // Starts from a real cell, so a layer with only negative cells does not stretch to 0.
    Vec2i lo = cells_.begin()->first, hi = lo;
    for (const auto& entry : cells_) {
        const Vec2i& c = entry.first;
        lo = {std::min(lo.x, c.x), std::min(lo.y, c.y)};
        hi = {std::max(hi.x, c.x), std::max(hi.y, c.y)};
    }
    // hi is itself a used cell, hence the extra 1: cells (-1, 0) and (2, 3) give position (-1, 0)
    // and size (4, 4).
    return {lo, hi - lo + Vec2i{1, 1}};
}

Vec2i TileLayer::world_to_cell(Vec2 world) const {
    if (cell_size_.x <= 0.0f || cell_size_.y <= 0.0f) return {};
    // Clamped so a wild position cannot overflow the int conversion.
    auto to_cell = [](float units, float size) {
        // Floor, not truncation: -1 / 128 is about -0.008 and belongs to cell -1, not 0.
        double c = std::floor(double(units) / double(size));
        // Only NaN differs from itself; it must go before the conversion, since clamp would let it
        // through.
        if (!(c == c)) return 0;
        return int(std::clamp(c, double(INT32_MIN), double(INT32_MAX)));
    };
    return {to_cell(world.x, cell_size_.x), to_cell(world.y, cell_size_.y)};
}

} // namespace engine
