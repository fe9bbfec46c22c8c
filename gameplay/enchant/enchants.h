#pragma once
// Enchants: the elemental modifiers a tower carries for life. This holds the
// kinds and their string ids (which map cells, scenario files and analytics
// carry: "FIRE"), the catalogue of kinds with their colours and menu icons,
// the name keys, and the one operation that fixes an enchant to a tower.
//
// The kind ids are shared by lower layers (stats blocks, the action list, the
// map); the catalogue and the enchant objects live in enchants.cpp and beside
// it, on top of the towers.

#include <array>
#include <string>
#include <string_view>

#include "engine/math/color.h"

class Tower;
struct EnchantTypeRow;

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
    /// The content path of the kind's artifact icon in the tower menu; "" for NONE.
    static std::string get_artifact_option_icon(Type enchant);
    /// The name key, "FIRE_ENCHANT".
    static std::string get_enchant_name(Type enchant);
    /// The heading key, "FIRE_ENCHANT_TITLE".
    static std::string get_enchant_title(Type enchant);
    /// The kind's catalogue row; NONE has one too (no node, white, no icon).
    static const EnchantTypeRow& get_row(Type enchant);

    /// Makes the kind's enchant object, adds it to `tower` (where it sets itself up), sets the
    /// tower's enchant and announces it. `from_artifact` also notes the artifact on the tower
    /// (a demolish gives it back) and records ENCHANT_TOWER. False, changing nothing, for NONE.
    static bool add_enchant_to_tower(Tower& tower, Type enchant, bool from_artifact = false);
};
