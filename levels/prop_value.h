#pragma once
// A value of a named property in the level tables (wave props, challenge
// props): a flag, a whole number or a real, as written in the file.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

using PropValue = std::variant<bool, std::int64_t, double>;

/// "true"/"false" -> bool, a plain integer -> int64, any other number -> double
/// ("a/b" is accepted and divided). Nothing for text that is none of these.
std::optional<PropValue> parse_prop_value(std::string_view text);
/// Parses a real, accepting "a/b" as a fraction.
std::optional<double> parse_real(std::string_view text);
std::optional<std::int64_t> parse_integer(std::string_view text);
/// The value as text that parse_prop_value reads back.
std::string prop_value_text(const PropValue& value);
/// The value as a real: bool -> 0/1.
double prop_value_real(const PropValue& value);
