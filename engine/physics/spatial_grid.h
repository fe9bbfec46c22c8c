#pragma once
// Uniform grid of square cells over an unbounded plane, used by PhysicsWorld
// to find candidate bodies. Each cell is a flat list that holds each body's
// circle (centre and radius) inline, beside the rest of what a hit needs
// (layers, owner), so a circle query against circle bodies never leaves the
// cells and reads the rest only of the bodies its circle meets.
//
// Placement: a body whose bounding circle is no wider than the loose margin
// (a quarter cell) lives in exactly one cell, the one holding its centre, and
// queries widen their cell range by that margin. Moving it within its cell
// rewrites its circle in place. Larger bodies are entered in every cell their
// bounds cover and reported once per walk. Bodies beyond the flat window of
// cells (which grows to fit, up to MAX_WINDOW_CELLS) or covering more than
// OVERSIZED_CELLS cells sit in a side list that every walk visits first.
//
// Walk order: the side list, then the cells row by row (top row first, each
// row left to right); within a list in the order the bodies came into it (put
// there or moved in from another list; moving within a cell keeps the place).
// A body in several cells comes at the first of them the walk reaches. The
// same sequence of calls therefore always gives the same order.
//
// A walk must not change the grid; a walk started inside another walk spoils
// the outer one's once-only rule (PhysicsWorld refuses both).

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "engine/core/object_id.h"
#include "engine/math/rect2.h"
#include "engine/math/vec2.h"

namespace engine {

class SpatialGrid {
public:
    /// What a cell holds of a body.
    struct Entry {
        float x = 0.0f, y = 0.0f;  ///< centre of the bounding circle (a circle body: its circle)
        float radius = 0.0f;       ///< radius of the bounding circle
        std::uint32_t layers = 0;  ///< 0 never matches (removed, disabled, shapeless)
        std::uint32_t key = 0;     ///< the world's body slot
        std::uint32_t flags = 0;   ///< EXACT_CIRCLE and AREA from the world; SPAN set here
        ObjectId owner = INVALID_OBJECT_ID;
    };
    /// The body is exactly the entry's circle.
    static constexpr std::uint32_t EXACT_CIRCLE = 1;
    /// The body is an area.
    static constexpr std::uint32_t AREA = 2;
    /// The entry sits in several cells (walks report it once).
    static constexpr std::uint32_t SPAN = 4;
    /// A place left behind by a body that moved on (walks skip it).
    static constexpr std::uint32_t DEAD = 8;

    static constexpr long long OVERSIZED_CELLS = 1024;
    static constexpr long long MAX_WINDOW_CELLS = 1 << 16;

    /// `cell_size` in world units; values below 1 (or not finite) become 128.
    explicit SpatialGrid(float cell_size = 128.0f);

    float cell_size() const { return cell_size_; }
    /// Bodies whose bounding circle is at most this wide sit in one cell.
    float loose_margin() const { return margin_; }

    /// Puts `entry` (by its key) into the grid, or moves it there (a list it
    /// joins gets it at the end). `bounds` are the body's world bounds (used
    /// for bodies larger than the margin).
    void set(const Entry& entry, const Rect2& bounds);
    /// Moves the centre of `key`'s entry (a circle keeps its radius): in place
    /// while it stays in its cell, else as set(). Unknown keys are ignored.
    void move(std::uint32_t key, float x, float y) {
        if (!move_within_cell(key, x, y)) move_across(key, x, y);
    }
    /// The in-place half of move(): true when `key` is a one-cell entry that stays in its cell.
    bool move_within_cell(std::uint32_t key, float x, float y) {
        if (key >= loose_.size()) return false;
        const Loose& l = loose_[key];
        // Inside the cell's exact extent (NaN when it has none) is the same as coord() giving the cell.
        if (!(x >= l.left && x < l.left + cell_size_ && y >= l.top && y < l.top + cell_size_)) {
            if (l.cell == NOT_LOOSE || coord(x) != places_[key].x0 || coord(y) != places_[key].y0) return false;
        }
        Circle& c = cells_[l.cell].circles[l.index];
        c.x = x;
        c.y = y;
        return true;
    }
    /// The other half: relinks the entry wherever it now belongs.
    void move_across(std::uint32_t key, float x, float y);
    /// Takes `key` out of the grid; unknown keys are ignored.
    void remove(std::uint32_t key);
    /// Copies the entry of `key` into `out`; false when it is not in the grid.
    bool find(std::uint32_t key, Entry& out) const;
    /// Appends every key whose entry may meet `area`, each once, in walk order.
    void query(const Rect2& area, std::vector<std::uint32_t>& out) const;

    /// Calls `visit(entry)` for every entry that may meet `area`, each once, in
    /// walk order, until it returns false. Returns false when stopped.
    template <class F>
    bool visit(const Rect2& area, F&& visit) const {
        return walk<false>(area, 0, visit);
    }
    /// The same, passing over entries on none of the `layers` before anything
    /// else is read of them (the walk order of the rest is unchanged).
    template <class F>
    bool visit_layers(const Rect2& area, std::uint32_t layers, F&& visit) const {
        return walk<true>(area, layers, visit);
    }
    /// The same for a circle, skipping cells too far from it to hold a hit and
    /// entries whose circle does not meet it (so a circle body visited is a hit).
    template <class F>
    bool visit_circle(Vec2 center, float radius, F&& visit) const;

private:
    template <bool BY_LAYER, class F>
    bool walk(const Rect2& area, std::uint32_t layers, F& visit) const;

    enum class Mode : std::uint8_t { NONE, LOOSE, SPAN, OUTSIDE };
    struct Place {
        int x0 = 0, y0 = 0, x1 = -1, y1 = -1;  // LOOSE: the cell (x0, y0); SPAN: the range
        std::uint32_t index = 0;               // OUTSIDE: position in the side list
        Mode mode = Mode::NONE;
    };
    // Where a one-cell entry sits, in a small record per key: a move that
    // stays in its cell reads only this and the circle.
    static constexpr std::uint32_t NOT_LOOSE = 0xFFFFFFFFu;
    struct Loose {
        // The cell's top-left corner when its extent is exact in floats (a
        // power-of-two cell size, not too far out); NaN otherwise.
        float left = std::numeric_limits<float>::quiet_NaN(), top = std::numeric_limits<float>::quiet_NaN();
        std::uint32_t cell = NOT_LOOSE;  // index into cells_
        std::uint32_t index = 0;         // position in that cell
    };
    // A list as two arrays side by side: the circles every walk reads, and the
    // rest, read only for entries whose circle passes.
    struct Circle {
        float x = 0.0f, y = 0.0f, radius = 0.0f;
    };
    struct Meta {
        std::uint32_t layers = 0, key = 0, flags = 0;
        ObjectId owner = INVALID_OBJECT_ID;
    };
    struct alignas(64) List {  // a line each: finding a cell is a shift
        std::vector<Circle> circles;
        std::vector<Meta> meta;
        std::uint32_t dead = 0;  // tombstones in it
        size_t size() const { return circles.size(); }
        Entry entry(size_t j) const {
            const Circle& c = circles[j];
            const Meta& m = meta[j];
            return {c.x, c.y, c.radius, m.layers, m.key, m.flags, m.owner};
        }
        void put(size_t j, const Entry& e) {
            circles[j] = {e.x, e.y, e.radius};
            meta[j] = {e.layers, e.key, e.flags, e.owner};
        }
        void push_back(const Entry& e) {
            circles.push_back({e.x, e.y, e.radius});
            meta.push_back({e.layers, e.key, e.flags, e.owner});
        }
    };

    static constexpr float COORD_LIMIT = 1.0e9f;  // cell coordinates are clamped to this
    int coord(float v) const {
        float c = v * inv_cell_size_;
        if (!(c > -COORD_LIMIT)) c = -COORD_LIMIT;  // also catches NaN
        if (c > COORD_LIMIT) c = COORD_LIMIT;
        const int i = static_cast<int>(c);  // truncates toward zero; step down for negatives
        return i - (c < static_cast<float>(i) ? 1 : 0);
    }
    List& cell_at(int x, int y) { return cells_[cell_index(x, y)]; }
    size_t cell_index(int x, int y) const {
        return static_cast<size_t>(y - oy_) * static_cast<size_t>(w_) + static_cast<size_t>(x - ox_);
    }
    bool fits(int x0, int y0, int x1, int y1) const {
        return x0 >= ox_ && y0 >= oy_ && x1 < ox_ + w_ && y1 < oy_ + h_;
    }
    bool fit_window(int x0, int y0, int x1, int y1);
    void unlink(std::uint32_t key, Place& p);
    void link(const Entry& e, Place& p);
    void append(List& list, const Entry& e);
    void bury(List& list, size_t at);
    void erase_at(List& list, size_t at);
    // Stores the positions of one-cell and side-list entries from `from` on.
    void renumber(const List& list, size_t from);
    std::uint32_t next_stamp() const;
    bool first_sight(std::uint32_t key, std::uint32_t stamp) const {
        if (stamps_[key] == stamp) return false;
        stamps_[key] = stamp;
        return true;
    }

    float cell_size_;
    float inv_cell_size_;
    bool exact_cells_;  // a power-of-two cell size: cell extents are exact in floats
    float margin_;
    int ox_ = 0, oy_ = 0, w_ = 0, h_ = 0;  // the window of flat cells
    std::vector<List> cells_;
    List outside_;  // in the order bodies came in
    std::vector<Place> places_;   // by key
    std::vector<Loose> loose_;    // by key
    mutable std::vector<std::uint32_t> stamps_;  // by key: the last walk that reported a SPAN entry
    mutable std::uint32_t stamp_ = 0;
};

template <bool BY_LAYER, class F>
bool SpatialGrid::walk(const Rect2& area, std::uint32_t layers, F& visit) const {
    const float m = margin_ * 1.0001f + 0.01f;  // a hair wide, so rounding never drops a cell
    const int x0 = coord(area.position.x - m), y0 = coord(area.position.y - m);
    const int x1 = coord(area.position.x + area.size.x + m), y1 = coord(area.position.y + area.size.y + m);
    for (size_t j = 0; j < outside_.size(); ++j) {
        if (BY_LAYER && (outside_.meta[j].layers & layers) == 0) continue;
        if (!visit(outside_.entry(j))) return false;
    }
    if (w_ == 0) return true;
    const int ry0 = y0 > oy_ ? y0 : oy_, ry1 = y1 < oy_ + h_ - 1 ? y1 : oy_ + h_ - 1;
    const int rx0 = x0 > ox_ ? x0 : ox_, rx1 = x1 < ox_ + w_ - 1 ? x1 : ox_ + w_ - 1;
    if (rx0 > rx1) return true;
    std::uint32_t stamp = 0;
    for (int y = ry0; y <= ry1; ++y) {
        const List* cell = &cells_[cell_index(rx0, y)];
        for (int x = rx0; x <= rx1; ++x, ++cell) {
            for (size_t j = 0; j < cell->size(); ++j) {
                // An entry on none of the layers is never reported, so it needs no once-only mark.
                if (BY_LAYER && (cell->meta[j].layers & layers) == 0) continue;
                const std::uint32_t flags = cell->meta[j].flags;
                if (flags & (SPAN | DEAD)) {
                    if (flags & DEAD) continue;
                    if (stamp == 0) stamp = next_stamp();
                    if (!first_sight(cell->meta[j].key, stamp)) continue;
                }
                if (!visit(cell->entry(j))) return false;
            }
        }
    }
    return true;
}

template <class F>
bool SpatialGrid::visit_circle(Vec2 center, float radius, F&& visit) const {
    // A loose entry that meets the circle has its centre closer than this
    // (widened a hair, so rounding in the row test never drops a cell).
    const float reach = (radius + margin_) * 1.0001f + 0.01f;
    const float reach_sq = reach * reach;
    const int y0 = coord(center.y - reach), y1 = coord(center.y + reach);
    const int x0 = coord(center.x - reach), x1 = coord(center.x + reach);
    // Entries whose circle cannot meet the query's are passed over before anything
    // else is read of them (a tombstone's circle is NaN and never meets).
    auto near = [&](const Circle& c) {
        const float dx = center.x - c.x, dy = center.y - c.y;
        const float r = c.radius + radius;
        return dx * dx + dy * dy < r * r;
    };
    for (size_t j = 0; j < outside_.size(); ++j)
        if (near(outside_.circles[j]) && !visit(outside_.entry(j))) return false;
    if (w_ == 0) return true;
    const int ry0 = y0 > oy_ ? y0 : oy_;
    const int ry1 = y1 < oy_ + h_ - 1 ? y1 : oy_ + h_ - 1;
    std::uint32_t stamp = 0;
    for (int y = ry0; y <= ry1; ++y) {
        // The part of row y within reach of the centre.
        const float top = static_cast<float>(y) * cell_size_, bottom = top + cell_size_;
        const float dy = center.y < top ? top - center.y : (center.y > bottom ? center.y - bottom : 0.0f);
        const float left = reach_sq - dy * dy;
        if (!(left > 0.0f)) continue;
        const float half = std::sqrt(left);
        int cx0 = coord(center.x - half), cx1 = coord(center.x + half);
        cx0 = cx0 > x0 ? cx0 : x0;
        cx1 = cx1 < x1 ? cx1 : x1;
        cx0 = cx0 > ox_ ? cx0 : ox_;
        cx1 = cx1 < ox_ + w_ - 1 ? cx1 : ox_ + w_ - 1;
        if (cx0 > cx1) continue;
        const List* cell = &cells_[cell_index(cx0, y)];
        for (int x = cx0; x <= cx1; ++x, ++cell) {
            const Circle* circles = cell->circles.data();
            const size_t n = cell->circles.size();
            for (size_t j = 0; j < n; ++j) {
                if (!near(circles[j])) continue;
                const Meta& m = cell->meta[j];
                if (m.flags & SPAN) {
                    if (stamp == 0) stamp = next_stamp();
                    if (!first_sight(m.key, stamp)) continue;
                }
                const Circle& c = circles[j];
                if (!visit(Entry{c.x, c.y, c.radius, m.layers, m.key, m.flags, m.owner})) return false;
            }
        }
    }
    return true;
}

} // namespace engine
