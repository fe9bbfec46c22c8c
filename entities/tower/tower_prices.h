#pragma once
// Gem prices of the tower catalogue, worked out exactly: the growth factors
// (1.5 per further tower, 1.1 per further level) and the upgrade factors
// are applied to whole numbers and exact decimals, never to doubles, so
// 250 × 1.1² is 302.5 and rounds as 302.5 does. Prices too large for any
// wallet read as MAX_PRICE.

#include <cstdint>
#include <span>

class TowerPrices {
public:
    /// Prices at or beyond this are reported as this.
    static constexpr int64_t MAX_PRICE = 1'000'000'000'000'000;
    /// Decimal places kept of a catalogue factor (its texts have fewer).
    static constexpr int64_t FACTOR_ONE = 1'000'000'000;

    TowerPrices() = delete;

    /// The price of one more tower with `standing` of its kind standing: the list entry while
    /// there is one, otherwise the last entry × 1.5^(standing − size + 1) rounded up to a multiple
    /// of 10. A negative count reads as 0; an empty list prices everything at 0.
    static int64_t build_price(std::span<const int> prices, int standing);
    /// The price of level `level` + 1: entry `level` (counting from 1) while there is one, otherwise
    /// the last entry × 1.1^(level − size) rounded to the nearest multiple of 5, halves up.
    /// Levels below 1 read as 1.
    static int64_t upgrade_price(std::span<const int> prices, int level);
    /// `fraction` as a whole number of FACTOR_ONE parts (0.0025 → 2'500'000).
    static int64_t to_factor(double fraction);
    /// `price` × (1 + `increase`) rounded up to a multiple of `step`; never below 0.
    static int64_t raised_to_multiple(int64_t price, int64_t increase, int64_t step);
    /// `price` × (1 + `increase`) × (1 − `discount`), rounded up to a whole number. The factors
    /// are in FACTOR_ONE parts; the discount is held to 0..1.
    static int64_t discounted(int64_t price, int64_t increase, int64_t discount);
};
