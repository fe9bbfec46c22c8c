#include "utilities/upgrade_text_format.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace upgrade_text_format {
namespace {
// Products like 0.07 × 100 land a hair off the decimal they stand for;
// snapping to nine places first keeps 7.000000000000001 from rounding oddly.
double snapped(double v) { return std::round(v * 1e9) / 1e9; }
} // namespace

std::string plain_number(UpgradeNumber number) {
    double v = number.value;
    if (!std::isfinite(v)) return "0";
    if (!number.real && v == std::trunc(v) && std::fabs(v) < 9e15) {
        return std::to_string(static_cast<long long>(v));
    }
    std::array<char, 64> buf{};
    auto [end, ec] = std::to_chars(buf.data(), buf.data() + buf.size(), v);
    std::string text(buf.data(), ec == std::errc{} ? end : buf.data());
    if (text.find_first_of(".e") == std::string::npos) text += ".0";
    return text;
}

std::string formatted_value(ValueFormat format, UpgradeNumber number) {
    switch (format) {
    case ValueFormat::PERCENTAGE: {
        double percent = std::round(snapped(number.value * 100.0)); // std::round: halves away from zero
        if (percent == 0.0) percent = 0.0;                          // no "-0%"
        return std::to_string(static_cast<long long>(percent)) + "%";
    }
    case ValueFormat::PERCENTAGE_DECIMALS: {
        std::array<char, 64> buf{};
        std::snprintf(buf.data(), buf.size(), "%.2f%%", snapped(number.value * 100.0));
        return buf.data();
    }
    case ValueFormat::NUMBER:
    default:
        return plain_number(number);
    }
}

} // namespace upgrade_text_format
