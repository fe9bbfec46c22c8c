#pragma once
// An upgrade value as a function of its level.

#include "utilities/upgrade_number.h"

#include <cstdint>

/// A value as a function of the level: a constant, or level × factor. The
/// factor is kept as an exact decimal so that 3 × 0.1 is the double nearest 0.3.
struct UpgradeLevelValue {
    enum class Kind { CONSTANT, LINEAR };
    Kind kind = Kind::CONSTANT;
    std::int64_t mantissa = 0; ///< digits of the number without its decimal point
    int scale = 0;             ///< digits after the decimal point
    bool real = false;

    UpgradeNumber at(int level) const;
    static UpgradeLevelValue constant(std::int64_t mantissa, int scale, bool real);
    static UpgradeLevelValue linear(std::int64_t mantissa, int scale, bool real);
};
