#pragma once
#include <cstdint>

namespace engine {

/// The interface font's weights: 400, 500, 600, 700, 800 and 900.
enum class FontWeight : std::uint8_t { REGULAR, MEDIUM, SEMIBOLD, BOLD, EXTRA_BOLD, BLACK };

/// Vertical metrics of a font at one size, in pixels; descent is positive (below the baseline).
struct FontMetrics {
    float ascent = 0.0f;
    float descent = 0.0f;
    float line_height = 0.0f;
};

} // namespace engine
