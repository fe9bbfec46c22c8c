#pragma once
// Shelf packing of small rectangles into one square page.

#include <vector>
#include "engine/math/vec2.h"

namespace engine {

class AtlasPacker {
public:
    explicit AtlasPacker(int size = 2048, int padding = 1);
    /// Finds room for a w x h rectangle; returns false when the page is full.
    bool pack(int w, int h, Vec2i& out_position);
    /// Side of the page in pixels.
    int size() const { return size_; }
    /// Empties the page.
    void clear();

private:
    struct Shelf { int y; int height; int x; };
    int size_;
    int padding_;
    int next_y_ = 0;
    std::vector<Shelf> shelves_;
};

} // namespace engine
