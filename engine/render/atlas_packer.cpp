/*
 * Places rectangles left to right on horizontal shelves, opening a new shelf below the last when
 * none fits; space is reclaimed only by clear().
 */
#include "engine/render/atlas_packer.h"

namespace engine {

AtlasPacker::AtlasPacker(int size, int padding) : size_(size), padding_(padding) {}

void AtlasPacker::clear() {
    shelves_.clear();
    next_y_ = 0;
}

bool AtlasPacker::pack(int w, int h, Vec2i& out) {
    if (w <= 0 || h <= 0) return false;
    const int pw = w + padding_, ph = h + padding_;
    if (pw > size_ || ph > size_) return false;
    // Best fit: the lowest shelf that is tall enough but not much taller.
    Shelf* best = nullptr;
    // A padded height of 20 accepts shelves from 20 to 32 high, which limits the space wasted
    // above short rectangles.
    for (Shelf& s : shelves_)
        if (s.height >= ph && s.height <= ph + ph / 2 + 2 && s.x + pw <= size_ && (!best || s.height < best->height))
            best = &s;
    if (!best) {
        if (next_y_ + ph > size_) return false;
        shelves_.push_back({next_y_, ph, 0});
        next_y_ += ph;
        best = &shelves_.back();
    }
    out = {best->x, best->y};
    best->x += pw;
    return true;
}

} // namespace engine
