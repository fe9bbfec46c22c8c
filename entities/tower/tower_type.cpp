/*
 * Translates tower kinds to their names and back through one shared table.
 */
#include "entities/tower/tower_type.h"

#include <array>

#include "engine/core/enum_names.h"

namespace {
// Entries follow TowerType's declaration order, so a new kind needs its name at the same position.
constexpr std::array<std::string_view, TOWER_TYPE_COUNT> TOWER_NAMES = {
    "BASE", "ARROW", "SLOW", "BANK", "LIGHTNING", "FIRE",
};
} // namespace

std::string_view tower_type_name(TowerType type) { return engine::enum_name(TOWER_NAMES, type); }

std::optional<TowerType> tower_type_from_name(std::string_view name) {
    return engine::enum_from_name<TowerType>(TOWER_NAMES, name);
}
