#pragma once
// Enchants: the elemental modifiers a tower can carry for life. This holds the
// kinds and their string ids, which map cells, scenario files and analytics
// carry ("FIRE"); the catalogue and fixing an enchant to a tower come with the
// towers.

#include <array>
#include <string_view>

#include "engine/math/color.h"

class Enchants {
public:
    /// The enchant kinds; NONE means no enchant.
    enum class Type { NONE, FIRE, LIGHT, ICE, EARTH, WIND };
    static constexpr int TYPE_COUNT = 6;
    static constexpr std::array<std::string_view, TYPE_COUNT> TYPE_NAMES = {"NONE", "FIRE", "LIGHT",
                                                                           "ICE",  "EARTH", "WIND"};

    /// The member name ("FIRE"); "" for a value outside the enumeration.
    static std::string_view get_enchant_string_id(Type enchant);
    /// The member of that name, or NONE when the text names no member.
    static Type get_enchant_by_string_id(std::string_view string_id);
    /// The enchant's colour; white for NONE.
    static engine::Color get_enchant_color(Type enchant);
};
