#pragma once
// Checks for points and point lists that tell which point (and what case) is off.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/math/vec2.h"

namespace test_support {

inline void expect_near(engine::Vec2 actual, engine::Vec2 expected, const std::string& what = {}, float eps = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, eps) << what;
    EXPECT_NEAR(actual.y, expected.y, eps) << what;
}

inline void expect_points(const std::vector<engine::Vec2>& actual, const std::vector<engine::Vec2>& expected,
                          const std::string& what = {}) {
    ASSERT_EQ(actual.size(), expected.size()) << what;
    for (size_t i = 0; i < actual.size(); ++i) expect_near(actual[i], expected[i], what + " point " + std::to_string(i));
}

} // namespace test_support
