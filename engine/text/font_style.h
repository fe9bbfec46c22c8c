#pragma once
#include <cstdint>

namespace engine {

enum class FontWeight : std::uint8_t { REGULAR, MEDIUM, SEMIBOLD, BOLD };

/// Vertical metrics of a font at one size, in pixels; descent is positive (below the baseline).
struct FontMetrics {
    float ascent = 0.0f;
    float descent = 0.0f;
    float line_height = 0.0f;
};

} // namespace engine
