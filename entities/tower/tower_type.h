#pragma once
// The tower kinds and their string forms. BASE is the bare base class and has
// no catalogue row. The action list, analytics and scenario files use the
// member names ("ARROW"), never the numbers. Towers re-exports the enum as
// Towers::Types.

#include <optional>
#include <string_view>

enum class TowerType { BASE, ARROW, SLOW, BANK, LIGHTNING, FIRE };
inline constexpr int TOWER_TYPE_COUNT = 6;

/// "BASE" ... "FIRE"; empty for a value outside the enum.
std::string_view tower_type_name(TowerType type);
std::optional<TowerType> tower_type_from_name(std::string_view name);
