/*
 * Computes an upgrade's value at a level from integer digits and a decimal scale.
 */
#include "utilities/upgrade_level_value.h"

namespace {
// Powers of ten are exact in a double up to 10^22; scale 0 gives 1.
double pow10(int scale) {
    double p = 1.0;
    for (int i = 0; i < scale; ++i) p *= 10.0;
    return p;
}
} // namespace

UpgradeNumber UpgradeLevelValue::at(int level) const {
    // Linear mantissa 15 with scale 2 at level 3: 45 / 100 = 0.45.
    std::int64_t digits = kind == Kind::LINEAR ? mantissa * level : mantissa;
    // One division of exact integers: the nearest double to the decimal result.
    double v = scale > 0 ? static_cast<double>(digits) / pow10(scale) : static_cast<double>(digits);
    return {v, real};
}

UpgradeLevelValue UpgradeLevelValue::constant(std::int64_t mantissa, int scale, bool real) {
    return {Kind::CONSTANT, mantissa, scale, real};
}

UpgradeLevelValue UpgradeLevelValue::linear(std::int64_t mantissa, int scale, bool real) {
    return {Kind::LINEAR, mantissa, scale, real};
}
