/*
 * Converts token kinds to names and back through one array indexed by the kind's numeric value, so
 * the names must stand in the same order as the enumerators.
 */
#include "levels/token_kind.h"

#include <array>

namespace {
constexpr std::array<std::string_view, TOKEN_KIND_COUNT> NAMES = {
    "BASIC", "ADVANCED", "STAR", "TIME", "CHALLENGE", "ARTIFACT",
};
} // namespace

std::string_view token_kind_name(TokenKind kind) {
    auto i = static_cast<size_t>(kind);
    return i < NAMES.size() ? NAMES[i] : std::string_view{};
}

std::optional<TokenKind> token_kind_from_name(std::string_view name) {
    for (size_t i = 0; i < NAMES.size(); ++i)
        if (NAMES[i] == name) return static_cast<TokenKind>(i);
    return std::nullopt;
}
