#pragma once
// Small text helpers shared by the readable file formats.

#include <string_view>

namespace engine::text {

inline constexpr std::string_view SPACES = " \t\r";

/// `s` without leading and trailing spaces, tabs and carriage returns.
constexpr std::string_view trim(std::string_view s) {
    size_t b = s.find_first_not_of(SPACES);
    if (b == std::string_view::npos) return {};
    size_t e = s.find_last_not_of(SPACES);
    return s.substr(b, e - b + 1);
}

} // namespace engine::text
