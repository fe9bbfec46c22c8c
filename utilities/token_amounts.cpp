/*
 * Keeps each kind's amount beside a flag that says it was entered, so an entry of 0 still counts
 * in size.
 */
#include "utilities/token_amounts.h"

#include <algorithm>

// A value outside the enum lands on the last kind instead of past the arrays.
size_t TokenAmounts::index(Tokens::Types type) {
    return std::min(static_cast<size_t>(type), static_cast<size_t>(Tokens::TYPE_COUNT - 1));
}

void TokenAmounts::set(Tokens::Types type, int amount) {
    amounts_[index(type)] = amount;
    present_[index(type)] = true;
}

void TokenAmounts::add(Tokens::Types type, int amount) {
    amounts_[index(type)] += amount;
    present_[index(type)] = true;
}

bool TokenAmounts::empty() const { return size() == 0; }

int TokenAmounts::size() const { return static_cast<int>(std::count(present_.begin(), present_.end(), true)); }
