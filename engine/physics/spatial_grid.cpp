/*
 * Stores entries in a growable window of square cells so that area queries look only at nearby
 * lists. set picks one of three placements: LOOSE puts a small entry in the single cell of its
 * centre, SPAN copies a larger one into each cell it covers, and OUTSIDE keeps oversized or
 * unreachable ones in a separate list. places_ records the placement by key, and loose_ adds the
 * cell and index for LOOSE entries. These records must match the lists after each change, which is
 * why appends, sweeps, erasures and window growth all update them.
 */
#include "engine/physics/spatial_grid.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Cells added on each side the window grows towards, at least.
constexpr long long WINDOW_PAD = 4;

// Both ends are inclusive: columns 2 to 4 and rows 0 to 1 make 3 * 2 = 6 cells.
long long cells_in(long long x0, long long y0, long long x1, long long y1) { return (x1 - x0 + 1) * (y1 - y0 + 1); }

} // namespace

// A non-finite size or one below 1 falls back to 128. exact_cells_ is true for powers of two: 128
// survives the round trip through log2, while 100 comes back as 128. With 128 the margin is 32,
// the largest radius stored in a single cell.
SpatialGrid::SpatialGrid(float cell_size)
    : cell_size_(std::isfinite(cell_size) && cell_size >= 1.0f ? cell_size : 128.0f),
      inv_cell_size_(1.0f / cell_size_),
      exact_cells_(std::exp2(std::round(std::log2(cell_size_))) == cell_size_),
      margin_(cell_size_ * 0.25f) {}

std::uint32_t SpatialGrid::next_stamp() const {
    // Stamp 0 is what new keys start with, so it is never handed out. When the counter wraps, old
    // stamps are cleared, or one left from an earlier round could equal a new one.
    if (++stamp_ == 0) {
        std::fill(stamps_.begin(), stamps_.end(), 0);
        stamp_ = 1;
    }
    return stamp_;
}

// Makes the window cover the given cells, keeping what it already covers. Returns false, with
// nothing changed, when even the unpadded union exceeds MAX_WINDOW_CELLS; set then falls back to
// OUTSIDE.
bool SpatialGrid::fit_window(int x0, int y0, int x1, int y1) {
    if (w_ > 0 && fits(x0, y0, x1, y1)) return true;
    long long nx0 = x0, ny0 = y0, nx1 = x1, ny1 = y1;
    if (w_ > 0) {
        nx0 = std::min<long long>(nx0, ox_);
        ny0 = std::min<long long>(ny0, oy_);
        nx1 = std::max<long long>(nx1, static_cast<long long>(ox_) + w_ - 1);
        ny1 = std::max<long long>(ny1, static_cast<long long>(oy_) + h_ - 1);
    }
    if (cells_in(nx0, ny0, nx1, ny1) > MAX_WINDOW_CELLS) return false;
    // Room to grow on the sides that grew, so a level filling up does not lay
    // the cells out again for every new cell it reaches.
    const long long pad_x = std::max(WINDOW_PAD, (nx1 - nx0 + 1) / 2);
    // For example, a first entry in column 0 gives columns -4 to 4. Reaching column 5 later makes
    // the union 10 wide, so the pad is 5 and the window becomes -4 to 10; the left side did not
    // grow and gets none.
    const long long pad_y = std::max(WINDOW_PAD, (ny1 - ny0 + 1) / 2);
    long long px0 = nx0, py0 = ny0, px1 = nx1, py1 = ny1;
    if (w_ == 0 || nx0 < ox_) px0 -= pad_x;
    if (w_ == 0 || ny0 < oy_) py0 -= pad_y;
    if (w_ == 0 || nx1 > static_cast<long long>(ox_) + w_ - 1) px1 += pad_x;
    if (w_ == 0 || ny1 > static_cast<long long>(oy_) + h_ - 1) py1 += pad_y;
    const long long limit = static_cast<long long>(COORD_LIMIT);
    px0 = std::max(px0, -limit);
    py0 = std::max(py0, -limit);
    px1 = std::min(px1, limit);
    py1 = std::min(py1, limit);
    // If padding alone breaks the limit, the window grows to the bare union instead.
    if (cells_in(px0, py0, px1, py1) <= MAX_WINDOW_CELLS) {
        nx0 = px0, ny0 = py0, nx1 = px1, ny1 = py1;
    }
    const int nw = static_cast<int>(nx1 - nx0 + 1), nh = static_cast<int>(ny1 - ny0 + 1);
    std::vector<List> cells(static_cast<size_t>(nw) * static_cast<size_t>(nh));
    for (int y = 0; y < h_; ++y)
        for (int x = 0; x < w_; ++x) {
            const size_t to = static_cast<size_t>(oy_ + y - ny0) * static_cast<size_t>(nw) + static_cast<size_t>(ox_ + x - nx0);
            cells[to] = std::move(cells_[static_cast<size_t>(y) * static_cast<size_t>(w_) + static_cast<size_t>(x)]);
        }
    cells_ = std::move(cells);
    ox_ = static_cast<int>(nx0);
    oy_ = static_cast<int>(ny0);
    w_ = nw;
    h_ = nh;
    // The row width and origin have changed, so each stored flat cell index is worked out again
    // from the cell coordinates in places_. Indexes within a list stay valid because whole lists
    // were moved.
    for (size_t key = 0; key < loose_.size(); ++key)
        if (loose_[key].cell != NOT_LOOSE)
            loose_[key].cell = static_cast<std::uint32_t>(cell_index(places_[key].x0, places_[key].y0));
    return true;
}

void SpatialGrid::renumber(const List& list, size_t from) {
    for (size_t j = from; j < list.size(); ++j) {
        const Meta& m = list.meta[j];
        // A tombstone keeps its key, and that body may now live in another cell. Writing its index
        // here would overwrite the live one.
        if (m.flags & DEAD) continue;
        // SPAN entries have no stored index, since they sit in several lists; they are found by
        // scanning for the key.
        const Mode mode = places_[m.key].mode;
        if (mode == Mode::LOOSE) loose_[m.key].index = static_cast<std::uint32_t>(j);
        else if (mode == Mode::OUTSIDE) places_[m.key].index = static_cast<std::uint32_t>(j);
    }
}

void SpatialGrid::append(List& list, const Entry& e) {
    list.push_back(e);
    renumber(list, list.size() - 1);
}

void SpatialGrid::bury(List& list, size_t at) {
    // A body leaving a cell leaves a tombstone, so the others keep their places
    // and the move costs the same however full the cell is. Tombstones at the
    // end go at once; when they are many, one pass sweeps them, order kept.
    const float none = std::numeric_limits<float>::quiet_NaN();
    // NaN fails every ordered comparison and layers 0 match no mask, so a tombstone drops out of
    // such tests without a separate check.
    list.circles[at] = {none, none, none};
    list.meta[at].flags |= DEAD;
    list.meta[at].layers = 0;
    ++list.dead;
    // Popping from the end shifts nobody, so no renumbering is needed.
    while (list.size() > 0 && (list.meta.back().flags & DEAD)) {
        list.circles.pop_back();
        list.meta.pop_back();
        --list.dead;
    }
    // With 4 dead, a list of 15 is swept (16 > 15) but one of 16 is not. The sweep moves entries,
    // so all indexes are renewed after it.
    if (list.dead >= 4 && 4 * size_t(list.dead) > list.size()) {
        size_t kept = 0;
        for (size_t j = 0; j < list.size(); ++j) {
            if (list.meta[j].flags & DEAD) continue;
            list.circles[kept] = list.circles[j];
            list.meta[kept] = list.meta[j];
            ++kept;
        }
        list.circles.resize(kept);
        list.meta.resize(kept);
        list.dead = 0;
        renumber(list, 0);
    }
}

// Closes the gap at once and keeps order, at a cost that grows with the entries behind it. Used
// for outside_, which therefore holds no tombstones.
void SpatialGrid::erase_at(List& list, size_t at) {
    list.circles.erase(list.circles.begin() + static_cast<std::ptrdiff_t>(at));
    list.meta.erase(list.meta.begin() + static_cast<std::ptrdiff_t>(at));
    renumber(list, at);
}

void SpatialGrid::unlink(std::uint32_t key, Place& p) {
    switch (p.mode) {
    case Mode::NONE: break;
    case Mode::LOOSE:
        bury(cells_[loose_[key].cell], loose_[key].index);
        loose_[key] = Loose{};
        break;
    case Mode::OUTSIDE: erase_at(outside_, p.index); break;
    case Mode::SPAN:
        for (int y = p.y0; y <= p.y1; ++y)
            for (int x = p.x0; x <= p.x1; ++x) {
                List& cell = cell_at(x, y);
                // At most one live copy of a key is in a cell, so the scan stops at the first. The
                // DEAD check skips tombstones left by earlier visits of the same body.
                for (size_t i = 0; i < cell.size(); ++i)
                    if (cell.meta[i].key == key && !(cell.meta[i].flags & DEAD)) {
                        bury(cell, i);
                        break;
                    }
            }
        break;
    }
    p.mode = Mode::NONE;
}

// Expects p to be the element of places_ for this key with its mode already set, because append
// reads that mode to decide where the index goes.
void SpatialGrid::link(const Entry& e, Place& p) {
    switch (p.mode) {
    case Mode::NONE: break;
    case Mode::LOOSE: {
        Loose& l = loose_[e.key];
        l.cell = static_cast<std::uint32_t>(cell_index(p.x0, p.y0));
        // Whole multiples of a power of two below 2^24 cells are exact floats.
        constexpr int EXACT = 1 << 24;
        const bool exact = exact_cells_ && p.x0 > -EXACT && p.x0 < EXACT && p.y0 > -EXACT && p.y0 < EXACT;
        const float none = std::numeric_limits<float>::quiet_NaN();
        // Column 3 with cells of 128 gives a left edge of exactly 384. Where the product might
        // round, NaN is stored, and any ordered comparison with that edge is false.
        l.left = exact ? static_cast<float>(p.x0) * cell_size_ : none;
        l.top = exact ? static_cast<float>(p.y0) * cell_size_ : none;
        append(cells_[l.cell], e);
        break;
    }
    case Mode::OUTSIDE: append(outside_, e); break;
    case Mode::SPAN: {
        Entry spanning = e;
        spanning.flags |= SPAN;
        for (int y = p.y0; y <= p.y1; ++y)
            for (int x = p.x0; x <= p.x1; ++x) append(cell_at(x, y), spanning);
        break;
    }
    }
}

// Inserts or updates an entry. If the placement and cells are unchanged it is rewritten where it
// lies, keeping list order; otherwise it is unlinked and appended anew.
void SpatialGrid::set(const Entry& given, const Rect2& bounds) {
    const std::uint32_t key = given.key;
    if (key >= places_.size()) {
        places_.resize(key + 1);
        loose_.resize(key + 1);
        stamps_.resize(key + 1, 0);
    }
    Entry entry = given;
    // These two flags belong to the grid; an entry read back through find may still carry SPAN.
    entry.flags &= ~(SPAN | DEAD);
    Place next;
    if (entry.radius <= margin_) {
        next.x0 = next.x1 = coord(entry.x);
        next.y0 = next.y1 = coord(entry.y);
        const Place& cur = places_[key];
        // The common move: staying in the same cell rewrites the entry in place.
        if (cur.mode == Mode::LOOSE && cur.x0 == next.x0 && cur.y0 == next.y0) {
            const Loose& l = loose_[key];
            cells_[l.cell].put(l.index, entry);
            return;
        }
        next.mode = Mode::LOOSE;
    } else {
        next.x0 = coord(bounds.position.x);
        next.y0 = coord(bounds.position.y);
        next.x1 = coord(bounds.position.x + bounds.size.x);
        next.y1 = coord(bounds.position.y + bounds.size.y);
        const bool oversized = cells_in(next.x0, next.y0, next.x1, next.y1) > OVERSIZED_CELLS;
        next.mode = oversized ? Mode::OUTSIDE : Mode::SPAN;
    }
    Place& cur = places_[key];
    if (next.mode == Mode::OUTSIDE && cur.mode == Mode::OUTSIDE) {
        outside_.put(cur.index, entry);
        return;
    }
    if (next.mode == Mode::SPAN && cur.mode == Mode::SPAN && cur.x0 == next.x0 && cur.y0 == next.y0 &&
        cur.x1 == next.x1 && cur.y1 == next.y1) {
        entry.flags |= SPAN;
        for (int y = cur.y0; y <= cur.y1; ++y)
            for (int x = cur.x0; x <= cur.x1; ++x) {
                List& cell = cell_at(x, y);
                for (size_t i = 0; i < cell.size(); ++i)
                    if (cell.meta[i].key == key && !(cell.meta[i].flags & DEAD)) cell.put(i, entry);
            }
        return;
    }
    // Unlinking comes first, while the old place still describes where the entry lies, and leaves
    // no loose record for fit_window to recompute.
    unlink(key, cur);
    if (next.mode != Mode::OUTSIDE && !fit_window(next.x0, next.y0, next.x1, next.y1)) next.mode = Mode::OUTSIDE;
    // Stored before link, whose renumbering looks up the new mode here.
    places_[key] = next;
    link(entry, places_[key]);
}

void SpatialGrid::move_across(std::uint32_t key, float x, float y) {
    Entry moved;
    if (!find(key, moved)) return;
    moved.x = x;
    moved.y = y;
    // The new bounds are the square around the entry's circle: x = 10 with radius 4 spans 6 to 14.
    const float r = moved.radius;
    set(moved, Rect2{Vec2{x, y} - Vec2{r, r}, Vec2{2 * r, 2 * r}});
}

bool SpatialGrid::find(std::uint32_t key, Entry& out) const {
    if (key >= places_.size()) return false;
    const Place& p = places_[key];
    switch (p.mode) {
    case Mode::NONE: return false;
    case Mode::LOOSE: out = cells_[loose_[key].cell].entry(loose_[key].index); return true;
    case Mode::OUTSIDE: out = outside_.entry(p.index); return true;
    case Mode::SPAN: {
        // Each covered cell holds a full copy, so looking in the first one is enough.
        const List& cell = cells_[cell_index(p.x0, p.y0)];
        for (size_t i = 0; i < cell.size(); ++i)
            if (cell.meta[i].key == key && !(cell.meta[i].flags & DEAD)) {
                out = cell.entry(i);
                return true;
            }
        return false;
    }
    }
    return false;
}

void SpatialGrid::remove(std::uint32_t key) {
    if (key >= places_.size()) return;
    unlink(key, places_[key]);
    places_[key] = Place{};
}

// Appends keys without clearing out; the callback returns true to keep the walk going.
void SpatialGrid::query(const Rect2& area, std::vector<std::uint32_t>& out) const {
    visit(area, [&out](const Entry& e) {
        out.push_back(e.key);
        return true;
    });
}

} // namespace engine
