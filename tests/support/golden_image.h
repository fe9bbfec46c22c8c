#pragma once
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

} // namespace test_support
