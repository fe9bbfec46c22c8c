/*
 * Converts the fill colour to bytes once, then copies them into every pixel.
 */
#include "engine/render/image.h"

#include <algorithm>
#include <cmath>

namespace engine {

Image::Image(int w, int h, const Color& fill) : width(std::max(w, 0)), height(std::max(h, 0)) {
    // Clamping first keeps the byte from wrapping: 2.0 gives 255, 0.5 gives 128.
    auto to8 = [](float v) { return std::uint8_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    const std::uint8_t px[4] = {to8(fill.r), to8(fill.g), to8(fill.b), to8(fill.a)};
    pixels.resize(size_t(width) * size_t(height) * 4);
    for (size_t i = 0; i < pixels.size(); i += 4) std::copy(px, px + 4, pixels.begin() + long(i));
}

} // namespace engine
