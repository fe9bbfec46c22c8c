#pragma once
// Token amounts by kind, as they cross subsystems (costs spent, rewards,
// caps). A kind without an entry counts as 0.

#include "utilities/tokens.h"

#include <array>

class TokenAmounts {
public:
    /// True when the kind has an entry (it may still be 0).
    bool has(Tokens::Types type) const { return present_[index(type)]; }
    /// The amount of the kind, 0 when it has no entry.
    int get(Tokens::Types type) const { return amounts_[index(type)]; }
    void set(Tokens::Types type, int amount);
    /// Adds to the kind's entry, creating it.
    void add(Tokens::Types type, int amount);
    bool empty() const;
    /// Number of kinds with an entry.
    int size() const;

    bool operator==(const TokenAmounts& other) const = default;

private:
    static size_t index(Tokens::Types type);

    std::array<int, Tokens::TYPE_COUNT> amounts_{};
    std::array<bool, Tokens::TYPE_COUNT> present_{};
};
