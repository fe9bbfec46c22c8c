#pragma once
// Token kinds as the level tables name them.
// TODO(progression): replace with Tokens::Types once the token wallets land;
// the members and their order are the same.

#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

enum class TokenKind { BASIC, ADVANCED, STAR, TIME, CHALLENGE, ARTIFACT };
inline constexpr int TOKEN_KIND_COUNT = 6;

std::string_view token_kind_name(TokenKind kind);
std::optional<TokenKind> token_kind_from_name(std::string_view name);

/// Token kind -> whole amount, in the order written (reward rows follow it).
using TokenAmounts = std::vector<std::pair<TokenKind, std::int64_t>>;
/// Token kind -> factor, in the order written.
using TokenMultipliers = std::vector<std::pair<TokenKind, double>>;
