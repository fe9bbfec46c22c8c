/*
 * Converts levels and modes to their names and back through one table per enum, which both
 * directions share so that they cannot drift apart.
 */
#include "levels/level_ids.h"

#include <array>

#include "engine/core/enum_names.h"

namespace {
// Listed in the order of LevelType. With too few names the array would still compile, its tail
// filled with empty views.
constexpr std::array<std::string_view, LEVEL_TYPE_COUNT> LEVEL_NAMES = {
    "LEVEL_1", "LEVEL_2", "LEVEL_3", "LEVEL_4", "LEVEL_5", "LEVEL_6", "LEVEL_7", "LEVEL_8", "LEVEL_9", "LEVEL_10",
    "LEVEL_ARTIFACT_ICE", "LEVEL_ARTIFACT_FIRE", "LEVEL_ARTIFACT_LIGHT", "LEVEL_ARTIFACT_WIND",
    "LEVEL_ARTIFACT_EARTH",
};
constexpr std::array<std::string_view, MODE_COUNT> MODE_NAMES = {
    "NORMAL", "HARD", "ENDLESS", "TOKEN_LIMIT", "UNRESTRICTED_ENDLESS",
};
} // namespace

std::string_view level_type_name(LevelType level) { return engine::enum_name(LEVEL_NAMES, level); }

std::optional<LevelType> level_type_from_name(std::string_view name) {
    return engine::enum_from_name<LevelType>(LEVEL_NAMES, name);
}

std::string_view mode_name(Mode mode) { return engine::enum_name(MODE_NAMES, mode); }

std::optional<Mode> mode_from_name(std::string_view name) { return engine::enum_from_name<Mode>(MODE_NAMES, name); }
