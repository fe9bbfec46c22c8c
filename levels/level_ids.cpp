#include "levels/level_ids.h"

#include <array>

namespace {
constexpr std::array<std::string_view, LEVEL_TYPE_COUNT> LEVEL_NAMES = {
    "LEVEL_1", "LEVEL_2", "LEVEL_3", "LEVEL_4", "LEVEL_5", "LEVEL_6", "LEVEL_7", "LEVEL_8", "LEVEL_9", "LEVEL_10",
    "LEVEL_ARTIFACT_ICE", "LEVEL_ARTIFACT_FIRE", "LEVEL_ARTIFACT_LIGHT", "LEVEL_ARTIFACT_WIND",
    "LEVEL_ARTIFACT_EARTH",
};
constexpr std::array<std::string_view, MODE_COUNT> MODE_NAMES = {
    "NORMAL", "HARD", "ENDLESS", "TOKEN_LIMIT", "UNRESTRICTED_ENDLESS",
};
} // namespace

std::string_view level_type_name(LevelType level) {
    auto i = static_cast<size_t>(level);
    return i < LEVEL_NAMES.size() ? LEVEL_NAMES[i] : std::string_view{};
}

std::optional<LevelType> level_type_from_name(std::string_view name) {
    for (size_t i = 0; i < LEVEL_NAMES.size(); ++i)
        if (LEVEL_NAMES[i] == name) return static_cast<LevelType>(i);
    return std::nullopt;
}

std::string_view mode_name(Mode mode) {
    auto i = static_cast<size_t>(mode);
    return i < MODE_NAMES.size() ? MODE_NAMES[i] : std::string_view{};
}

std::optional<Mode> mode_from_name(std::string_view name) {
    for (size_t i = 0; i < MODE_NAMES.size(); ++i)
        if (MODE_NAMES[i] == name) return static_cast<Mode>(i);
    return std::nullopt;
}
