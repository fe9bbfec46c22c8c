#pragma once
// Token kinds as the level tables name them: the wallets' own kinds.

#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "utilities/tokens.h"

using TokenKind = Tokens::Types;
inline constexpr int TOKEN_KIND_COUNT = Tokens::TYPE_COUNT;

inline std::string_view token_kind_name(TokenKind kind) { return Tokens::type_name(kind); }
inline std::optional<TokenKind> token_kind_from_name(std::string_view name) { return Tokens::type_from_name(name); }

/// Token kind -> whole amount, in the order written (reward rows follow it).
using TokenAmountList = std::vector<std::pair<TokenKind, std::int64_t>>;
/// Token kind -> factor, in the order written.
using TokenMultipliers = std::vector<std::pair<TokenKind, double>>;
