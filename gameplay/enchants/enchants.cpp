#include "gameplay/enchants/enchants.h"

#include "engine/core/enum_names.h"

std::string_view Enchants::get_enchant_string_id(Type enchant) { return engine::enum_name(TYPE_NAMES, enchant); }

Enchants::Type Enchants::get_enchant_by_string_id(std::string_view string_id) {
    return engine::enum_from_name<Type>(TYPE_NAMES, string_id).value_or(Type::NONE);
}
