/*
 * Converts enchant kinds to and from their names through one table, and to colours through a
 * switch.
 */
#include "gameplay/enchant/enchant_type.h"

#include <array>

#include "engine/core/enum_names.h"
#include "ui/project_colors.h"

namespace {
// Indexed by the enum's value, so the order must follow EnchantType: NONE at 0 up to WIND at 5.
// Swapping two entries would change the meaning of stored names.
constexpr std::array<std::string_view, ENCHANT_TYPE_COUNT> ENCHANT_NAMES = {
    "NONE", "FIRE", "LIGHT", "ICE", "EARTH", "WIND",
};
} // namespace

std::string_view enchant_type_name(EnchantType enchant) { return engine::enum_name(ENCHANT_NAMES, enchant); }

std::optional<EnchantType> enchant_type_from_name(std::string_view name) {
    return engine::enum_from_name<EnchantType>(ENCHANT_NAMES, name);
}

// NONE and values outside the enum both reach the white at the end.
engine::Color enchant_type_color(EnchantType enchant) {
    switch (enchant) {
    case EnchantType::FIRE: return ProjectColors::FIRE_ENCHANT;
    case EnchantType::LIGHT: return ProjectColors::LIGHT_ENCHANT;
    case EnchantType::ICE: return ProjectColors::ICE_ENCHANT;
    case EnchantType::EARTH: return ProjectColors::EARTH_ENCHANT;
    case EnchantType::WIND: return ProjectColors::WIND_ENCHANT;
    case EnchantType::NONE: break;
    }
    return {1, 1, 1, 1};
}
