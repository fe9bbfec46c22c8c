/*
 * Converts enchant kinds to and from their text ids through one name table, and maps each kind to
 * its display colour.
 */
#include "gameplay/enchants/enchants.h"

#include "ui/project_colors.h"

#include "engine/core/enum_names.h"

std::string_view Enchants::get_enchant_string_id(Type enchant) { return engine::enum_name(TYPE_NAMES, enchant); }

Enchants::Type Enchants::get_enchant_by_string_id(std::string_view string_id) {
    return engine::enum_from_name<Type>(TYPE_NAMES, string_id).value_or(Type::NONE);
}

engine::Color Enchants::get_enchant_color(Type enchant) {
    switch (enchant) {
        case Type::FIRE: return ProjectColors::FIRE_ENCHANT;
        case Type::LIGHT: return ProjectColors::LIGHT_ENCHANT;
        case Type::ICE: return ProjectColors::ICE_ENCHANT;
        case Type::EARTH: return ProjectColors::EARTH_ENCHANT;
        case Type::WIND: return ProjectColors::WIND_ENCHANT;
        case Type::NONE: break;
    }
    // Also reached by a value outside the enumeration, which matches no case.
    return {1, 1, 1, 1};
}
