#pragma once
// Names of enum members kept in a table indexed by the member's value, as the
// readable files and saves write them ("GRUNT", "LEVEL_3").

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

namespace engine {

/// `names[value]`, or "" for a value outside the table.
template <class E, std::size_t N>
constexpr std::string_view enum_name(const std::array<std::string_view, N>& names, E value) {
    const auto i = static_cast<std::size_t>(value);
    return i < N ? names[i] : std::string_view{};
}

/// The member named `name`, or nothing when no entry matches.
template <class E, std::size_t N>
constexpr std::optional<E> enum_from_name(const std::array<std::string_view, N>& names, std::string_view name) {
    for (std::size_t i = 0; i < N; ++i)
        if (names[i] == name) return static_cast<E>(i);
    return std::nullopt;
}

} // namespace engine
