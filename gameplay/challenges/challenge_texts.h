#pragma once
// Number formats the challenge kinds share for their progress texts.

#include <cmath>
#include <cstdint>
#include <string>

#include "utilities/string_utils.h"

namespace challenge_texts {

/// Nearest whole number, halves away from zero, without overflow on huge values.
inline std::int64_t rounded(double value) {
    if (std::isnan(value)) return 0;
    constexpr double LIMIT = 9.0e18;
    if (value >= LIMIT) return static_cast<std::int64_t>(LIMIT);
    if (value <= -LIMIT) return -static_cast<std::int64_t>(LIMIT);
    return static_cast<std::int64_t>(std::round(value));
}

/// "a / b" in plain whole numbers.
inline std::string plain_pair(std::int64_t a, std::int64_t b) { return std::to_string(a) + " / " + std::to_string(b); }

/// "a / b" in the short number format (300 / 25k).
inline std::string short_pair(std::int64_t a, std::int64_t b) {
    return StringUtils::format_number(static_cast<double>(a)) + " / " + StringUtils::format_number(static_cast<double>(b));
}

} // namespace challenge_texts
