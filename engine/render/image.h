#pragma once
#include <cstdint>
#include <vector>
#include "engine/math/color.h"

namespace engine {

/// CPU picture, 8-bit RGBA rows from the top. Colours are straight (not premultiplied).
struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels; ///< width * height * 4 bytes

    Image() = default;
    /// A picture of the given size filled with `fill`.
    Image(int w, int h, const Color& fill = Color(0, 0, 0, 0));
    /// True for a picture without pixels.
    bool empty() const { return width <= 0 || height <= 0; }
    /// The 4 bytes of pixel (x, y); no bounds check.
    std::uint8_t* pixel(int x, int y) { return &pixels[(size_t(y) * size_t(width) + size_t(x)) * 4]; }
    const std::uint8_t* pixel(int x, int y) const { return &pixels[(size_t(y) * size_t(width) + size_t(x)) * 4]; }
};

} // namespace engine
