#pragma once
// What a run pays at its end: the reward rows in the order they were
// computed, and the total per token kind (kinds in the order first set).
// Totals are whole numbers that saturate instead of wrapping.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/variant.h"
#include "gameplay/level/reward_item.h"
#include "levels/token_kind.h"

struct LevelRewards {
    std::vector<RewardItem> reward_items;
    TokenAmountList total_tokens;

    /// The total of a kind, 0 when absent.
    std::int64_t total_of(TokenKind kind) const;
    /// Adds to a kind's total (saturating), appending the kind when new.
    void add_total(TokenKind kind, std::int64_t amount);
    /// Sets a kind's total, appending the kind when new.
    void set_total(TokenKind kind, std::int64_t amount);
    /// The rows and totals as plain values, for dialogs and logs.
    engine::VariantMap to_variant() const;
    /// One line: "BASIC 3 STAR 1" (or "none").
    std::string totals_text() const;
};
