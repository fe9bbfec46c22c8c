#include "engine/physics/spatial_grid.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Beyond this many cells an entry lives in the side list.
constexpr long long OVERSIZED_CELLS = 1024;
// Cell coordinates are clamped so far-off or huge values cannot overflow.
constexpr float COORD_LIMIT = 1.0e9f;

void erase_value(std::vector<std::uint32_t>& v, std::uint32_t key) {
    auto it = std::find(v.begin(), v.end(), key);
    if (it != v.end()) {
        *it = v.back();
        v.pop_back();
    }
}

} // namespace

SpatialGrid::SpatialGrid(float cell_size)
    : cell_size_(std::isfinite(cell_size) && cell_size >= 1.0f ? cell_size : 128.0f),
      inv_cell_size_(1.0f / cell_size_) {}

int SpatialGrid::coord(float v) const {
    float c = v * inv_cell_size_;
    if (!(c > -COORD_LIMIT)) c = -COORD_LIMIT;  // also catches NaN
    if (c > COORD_LIMIT) c = COORD_LIMIT;
    const int i = static_cast<int>(c);  // truncates toward zero; step down for negatives
    return i - (c < static_cast<float>(i) ? 1 : 0);
}

SpatialGrid::Range SpatialGrid::range_of(const Rect2& b) const {
    Range r;
    r.x0 = coord(b.position.x);
    r.y0 = coord(b.position.y);
    r.x1 = coord(b.position.x + b.size.x);
    r.y1 = coord(b.position.y + b.size.y);
    r.in_grid = true;
    const long long cells = (static_cast<long long>(r.x1) - r.x0 + 1) * (static_cast<long long>(r.y1) - r.y0 + 1);
    r.oversized = cells > OVERSIZED_CELLS;
    return r;
}

void SpatialGrid::unlink(std::uint32_t key, const Range& r) {
    if (!r.in_grid) return;
    if (r.oversized) {
        erase_value(oversized_, key);
        return;
    }
    for (int y = r.y0; y <= r.y1; ++y)
        for (int x = r.x0; x <= r.x1; ++x) {
            auto it = cells_.find(cell_key(x, y));
            if (it == cells_.end()) continue;
            erase_value(it->second, key);
            // Drop empty cells so far-flung travellers do not leave a trail behind.
            if (it->second.empty()) cells_.erase(it);
        }
}

void SpatialGrid::link(std::uint32_t key, const Range& r) {
    if (r.oversized) {
        oversized_.push_back(key);
        return;
    }
    for (int y = r.y0; y <= r.y1; ++y)
        for (int x = r.x0; x <= r.x1; ++x) cells_[cell_key(x, y)].push_back(key);
}

void SpatialGrid::set(std::uint32_t key, const Rect2& bounds) {
    if (key >= ranges_.size()) {
        ranges_.resize(key + 1);
        stamps_.resize(key + 1, 0);
    }
    Range next = range_of(bounds);
    Range& cur = ranges_[key];
    if (cur == next) return;
    unlink(key, cur);
    link(key, next);
    cur = next;
}

void SpatialGrid::remove(std::uint32_t key) {
    if (key >= ranges_.size()) return;
    unlink(key, ranges_[key]);
    ranges_[key] = Range{};
}

bool SpatialGrid::mark(std::uint32_t key) const {
    if (stamps_[key] == stamp_) return false;
    stamps_[key] = stamp_;
    return true;
}

void SpatialGrid::query(const Rect2& area, std::vector<std::uint32_t>& out) const {
    if (++stamp_ == 0) {
        std::fill(stamps_.begin(), stamps_.end(), 0);
        stamp_ = 1;
    }
    for (std::uint32_t key : oversized_)
        if (mark(key)) out.push_back(key);
    const Range r = range_of(area);
    const long long cells = (static_cast<long long>(r.x1) - r.x0 + 1) * (static_cast<long long>(r.y1) - r.y0 + 1);
    if (cells > static_cast<long long>(cells_.size())) {
        // Walking every live cell is cheaper than walking the area.
        for (const auto& [k, list] : cells_) {
            const int x = static_cast<int>(static_cast<std::uint32_t>(k >> 32));
            const int y = static_cast<int>(static_cast<std::uint32_t>(k & 0xFFFFFFFFu));
            if (x < r.x0 || x > r.x1 || y < r.y0 || y > r.y1) continue;
            for (std::uint32_t key : list)
                if (mark(key)) out.push_back(key);
        }
        return;
    }
    for (int y = r.y0; y <= r.y1; ++y)
        for (int x = r.x0; x <= r.x1; ++x) {
            auto it = cells_.find(cell_key(x, y));
            if (it == cells_.end()) continue;
            for (std::uint32_t key : it->second)
                if (mark(key)) out.push_back(key);
        }
}

} // namespace engine
