#include "entities/tower/tower_prices.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {
// A whole number of any size, in base-10^9 limbs (lowest first). Only what the
// price growth needs: multiply and divide by small numbers, add, compare.
class BigNumber {
public:
    static constexpr uint32_t BASE = 1'000'000'000;

    explicit BigNumber(int64_t value) {
        for (uint64_t v = uint64_t(std::max<int64_t>(0, value)); v > 0; v /= BASE) limbs_.push_back(uint32_t(v % BASE));
    }
    void multiply(uint32_t factor) {
        uint64_t carry = 0;
        for (uint32_t& limb : limbs_) {
            uint64_t x = uint64_t(limb) * factor + carry;
            limb = uint32_t(x % BASE);
            carry = x / BASE;
        }
        for (; carry > 0; carry /= BASE) limbs_.push_back(uint32_t(carry % BASE));
        trim();
    }
    /// Divides, dropping the fraction; returns whether anything was dropped.
    bool divide(uint32_t divisor) {
        uint64_t rest = 0;
        for (size_t i = limbs_.size(); i-- > 0;) {
            uint64_t x = rest * BASE + limbs_[i];
            limbs_[i] = uint32_t(x / divisor);
            rest = x % divisor;
        }
        trim();
        return rest != 0;
    }
    void add(const BigNumber& other) {
        uint64_t carry = 0;
        for (size_t i = 0; i < std::max(limbs_.size(), other.limbs_.size()) || carry; ++i) {
            if (i == limbs_.size()) limbs_.push_back(0);
            uint64_t x = uint64_t(limbs_[i]) + carry + (i < other.limbs_.size() ? other.limbs_[i] : 0);
            limbs_[i] = uint32_t(x % BASE);
            carry = x / BASE;
        }
    }
    /// The value, or `cap` when it is larger.
    int64_t to_int_capped(int64_t cap) const {
        if (limbs_.size() > 3) return cap;
        using Wide = unsigned __int128;
        Wide v = 0;
        for (size_t i = limbs_.size(); i-- > 0;) v = v * BASE + limbs_[i];
        return v >= Wide(cap) ? cap : int64_t(v);
    }

private:
    void trim() {
        while (!limbs_.empty() && limbs_.back() == 0) limbs_.pop_back();
    }
    std::vector<uint32_t> limbs_;
};

// Past this estimate the exact value is surely beyond MAX_PRICE; it also keeps huge
// exponents (uncapped levels) from costing time.
bool surely_beyond_max(double last, double factor, int exponent) {
    return last * std::pow(factor, double(exponent)) > 4.0 * double(TowerPrices::MAX_PRICE);
}

int64_t capped(__int128 v) {
    if (v < 0) return 0;
    return v >= __int128(TowerPrices::MAX_PRICE) ? TowerPrices::MAX_PRICE : int64_t(v);
}

// Rounds num / den up, for a positive den.
__int128 divide_up(__int128 num, __int128 den) {
    if (num <= 0) return 0;
    return (num + den - 1) / den;
}
} // namespace

int64_t TowerPrices::build_price(std::span<const int> prices, int standing) {
    if (prices.empty()) return 0;
    const int n = std::max(0, standing);
    const int size = int(prices.size());
    if (n < size) return prices[size_t(n)];
    const int last = prices.back();
    const int exponent = n - size + 1;
    if (surely_beyond_max(last, 1.5, exponent)) return MAX_PRICE;
    // last × 3^e / 2^e, rounded up to a multiple of 10: ceil(last × 3^e / (10 × 2^e)) × 10.
    BigNumber value(last);
    for (int i = 0; i < exponent; ++i) value.multiply(3);
    bool dropped = false;
    for (int i = 0; i < exponent; ++i) dropped |= value.divide(2);
    dropped |= value.divide(10);
    const int64_t tens = value.to_int_capped(MAX_PRICE);
    return capped(__int128(tens + (dropped ? 1 : 0)) * 10);
}

int64_t TowerPrices::upgrade_price(std::span<const int> prices, int level) {
    if (prices.empty()) return 0;
    const int l = std::max(1, level);
    const int size = int(prices.size());
    if (l <= size) return prices[size_t(l - 1)];
    const int last = prices.back();
    const int exponent = l - size;
    if (surely_beyond_max(last, 1.1, exponent)) return MAX_PRICE;
    // x = last × 11^e / 10^e. Nearest multiple of 5, halves up: floor(x / 5 + 1/2) × 5
    // = floor((2 × last × 11^e + 5 × 10^e) / 10^(e+1)) × 5.
    BigNumber value(2 * int64_t(last));
    for (int i = 0; i < exponent; ++i) value.multiply(11);
    BigNumber half(5);
    for (int i = 0; i < exponent; ++i) half.multiply(10);
    value.add(half);
    for (int i = 0; i <= exponent; ++i) value.divide(10);
    return capped(__int128(value.to_int_capped(MAX_PRICE)) * 5);
}

int64_t TowerPrices::to_factor(double fraction) {
    if (!std::isfinite(fraction)) return 0;
    const double parts = std::round(fraction * double(FACTOR_ONE));
    // Far beyond any catalogue factor; held so the products below stay in range.
    const double limit = 1000.0 * double(FACTOR_ONE);
    return int64_t(std::clamp(parts, -limit, limit));
}

int64_t TowerPrices::raised_to_multiple(int64_t price, int64_t increase, int64_t step) {
    if (step <= 0) step = 1;
    const __int128 num = __int128(std::max<int64_t>(0, price)) * (FACTOR_ONE + increase);
    return capped(divide_up(num, __int128(FACTOR_ONE) * step) * step);
}

int64_t TowerPrices::discounted(int64_t price, int64_t increase, int64_t discount) {
    discount = std::clamp<int64_t>(discount, 0, FACTOR_ONE);
    const __int128 num = __int128(std::max<int64_t>(0, price)) * (FACTOR_ONE + increase) * (FACTOR_ONE - discount);
    return capped(divide_up(num, __int128(FACTOR_ONE) * FACTOR_ONE));
}
