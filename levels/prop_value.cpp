/*
 * Turns property text into typed values and back, trying the strictest reading first so that a
 * whole number stays an integer and writing reals so that they are read as reals again.
 */
#include "levels/prop_value.h"

#include <charconv>
#include <cmath>
#include <cstdio>

std::optional<std::int64_t> parse_integer(std::string_view text) {
    std::int64_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The end check rejects trailing characters, so "12x" and "1.5" both fail here instead of
    // giving 12 and 1.
    if (error != std::errc{} || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return value;
}

static std::optional<double> parse_plain_real(std::string_view text) {
    double value = 0.0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars also reads "inf" and "nan", which the finite check turns away.
    if (error != std::errc{} || end != text.data() + text.size() || text.empty() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<double> parse_real(std::string_view text) {
    auto slash = text.find('/');
    if (slash == std::string_view::npos) return parse_plain_real(text);
    // Only the first slash splits: "3/4" gives 0.75, while "1/2/3" fails because "2/3" is no plain
    // real.
    auto numerator = parse_plain_real(text.substr(0, slash));
    auto denominator = parse_plain_real(text.substr(slash + 1));
    if (!numerator || !denominator || *denominator == 0.0) return std::nullopt;
    return *numerator / *denominator;
}

std::optional<PropValue> parse_prop_value(std::string_view text) {
    if (text == "true") return PropValue{true};
    if (text == "false") return PropValue{false};
    // Integers go first, or "5" would become a double. A whole number too big for 64 bits fails
    // here and ends up as a double.
    if (auto i = parse_integer(text)) return PropValue{*i};
    if (auto r = parse_real(text)) return PropValue{*r};
    return std::nullopt;
}

std::string prop_value_text(const PropValue& value) {
    if (auto b = std::get_if<bool>(&value)) return *b ? "true" : "false";
    if (auto i = std::get_if<std::int64_t>(&value)) return std::to_string(*i);
    char buffer[64];
    double r = std::get<double>(value);
    // 17 significant digits are enough to give back the same double.
    std::snprintf(buffer, sizeof buffer, "%.17g", r);
    std::string text = buffer;
    // Keep a real a real when read back.
    if (text.find_first_of(".eE") == std::string::npos) text += ".0";
    return text;
}

double prop_value_real(const PropValue& value) {
    if (auto b = std::get_if<bool>(&value)) return *b ? 1.0 : 0.0;
    if (auto i = std::get_if<std::int64_t>(&value)) return static_cast<double>(*i);
    return std::get<double>(value);
}
