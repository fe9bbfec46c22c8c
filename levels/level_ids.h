#pragma once
// The level and mode enumerations and their string forms. Saves, analytics,
// leaderboards and scenario files use the member names, never the numbers.
// Levels re-exports both as Levels::LevelType and Levels::Mode.

#include <optional>
#include <string_view>

enum class LevelType {
    LEVEL_1,
    LEVEL_2,
    LEVEL_3,
    LEVEL_4,
    LEVEL_5,
    LEVEL_6,
    LEVEL_7,
    LEVEL_8,
    LEVEL_9,
    LEVEL_10,
    LEVEL_ARTIFACT_ICE,
    LEVEL_ARTIFACT_FIRE,
    LEVEL_ARTIFACT_LIGHT,
    LEVEL_ARTIFACT_WIND,
    LEVEL_ARTIFACT_EARTH,
};
inline constexpr int LEVEL_TYPE_COUNT = 15;

enum class Mode {
    NORMAL,
    HARD,
    ENDLESS,
    TOKEN_LIMIT,
    UNRESTRICTED_ENDLESS,
};
inline constexpr int MODE_COUNT = 5;

/// "LEVEL_1" ... "LEVEL_ARTIFACT_EARTH"; empty for a value outside the enum.
std::string_view level_type_name(LevelType level);
std::optional<LevelType> level_type_from_name(std::string_view name);
/// "NORMAL" ... "UNRESTRICTED_ENDLESS"; empty for a value outside the enum.
std::string_view mode_name(Mode mode);
std::optional<Mode> mode_from_name(std::string_view name);
