#pragma once
#include <cstddef>
// Compares a rendered picture with a golden PNG under tests/golden/. With
// COREHOLD_UPDATE_GOLDEN=1 set, writes the picture as the new golden instead.

#include <string>
#include "engine/render/image.h"

namespace test_support {

struct GoldenResult {
    bool ok = false;
    std::string message;
};

/// `tolerance`: largest per-channel difference that still counts as equal;
/// `max_bad_fraction`: share of pixels allowed beyond it (driver noise on edges).
GoldenResult compare_with_golden(const engine::Image& picture, const std::string& name, int tolerance = 8,
                                 double max_bad_fraction = 0.002);

/// Distinct colours in a picture, counted coarsely (every other pixel, 5 bits a
/// channel): a picture of only a background has one or two.
size_t distinct_colours(const engine::Image& picture);

} // namespace test_support
