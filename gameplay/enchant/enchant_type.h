#pragma once
// The enchant kinds and their string forms. Towers, build points, artifacts
// and the action list name enchants by these; saves and scenario files use
// the member names, never the numbers.

#include <optional>
#include <string_view>

#include "engine/math/color.h"

enum class EnchantType { NONE, FIRE, LIGHT, ICE, EARTH, WIND };
inline constexpr int ENCHANT_TYPE_COUNT = 6;

/// "NONE" ... "WIND"; empty for a value outside the enum.
std::string_view enchant_type_name(EnchantType enchant);
std::optional<EnchantType> enchant_type_from_name(std::string_view name);
/// The enchant's colour (white for NONE).
engine::Color enchant_type_color(EnchantType enchant);
