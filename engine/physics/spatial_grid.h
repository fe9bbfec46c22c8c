#pragma once
// Uniform grid of square cells over an unbounded plane, used by PhysicsWorld
// to find candidate bodies by their bounds. Entries are small integer keys
// (the world's body slots). Moving an entry touches cells only when its cell
// range changes. Entries reaching over very many cells are kept in one
// side list instead, so a huge wall costs a check per query, not a flood of cells.

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/math/rect2.h"

namespace engine {

class SpatialGrid {
public:
    /// `cell_size` in world units; values below 1 (or not finite) become 128.
    explicit SpatialGrid(float cell_size = 128.0f);

    float cell_size() const { return cell_size_; }
    /// Puts `key` into the cells its bounds cover, or moves it there.
    void set(std::uint32_t key, const Rect2& bounds);
    /// Takes `key` out of the grid; unknown keys are ignored.
    void remove(std::uint32_t key);
    /// Appends every key whose cells meet `area`, each once, in no set order.
    void query(const Rect2& area, std::vector<std::uint32_t>& out) const;
    /// Number of cells that hold an entry.
    size_t cell_count() const { return cells_.size(); }

private:
    struct Range {
        int x0 = 0, y0 = 0, x1 = -1, y1 = -1;
        bool in_grid = false;
        bool oversized = false;
        bool operator==(const Range&) const = default;
    };

    Range range_of(const Rect2& bounds) const;
    int coord(float v) const;
    static std::uint64_t cell_key(int x, int y) {
        return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(x)) << 32) | static_cast<std::uint32_t>(y);
    }
    void unlink(std::uint32_t key, const Range& r);
    void link(std::uint32_t key, const Range& r);
    bool mark(std::uint32_t key) const;

    float cell_size_;
    float inv_cell_size_;
    std::vector<Range> ranges_;  // by key
    std::unordered_map<std::uint64_t, std::vector<std::uint32_t>> cells_;
    std::vector<std::uint32_t> oversized_;
    mutable std::vector<std::uint32_t> stamps_;  // by key: last query that saw it
    mutable std::uint32_t stamp_ = 0;
};

} // namespace engine
