#include "utilities/achievements.h"

#include <string>

#include "engine/core/log.h"

namespace {
constexpr std::array<std::string_view, Achievements::ACHIEVEMENT_COUNT> NAMES = {
    "RESPEC",          "STATUS_EFFECT_COUNT",
    "COMPLETE_GAME",   "COMPLETE_TIME_CHALLENGES",
    "COMPLETE_LEVEL_CHALLENGES", "COMPLETE_TOKEN_LIMIT_CHALLENGES",
    "COMPLETE_HARD_MODE",        "COMPLETE_ALL_CHALLENGES",
    "FIRST_LEVEL",     "FIRST_HARD_MODE",
    "FIRST_TIME",      "FIRST_CHALLENGE",
    "FIRST_TOKEN_LIMIT",
};
}

std::string_view Achievements::name_of(AchievementsEnum achievement) {
    const auto i = static_cast<size_t>(achievement);
    return i < NAMES.size() ? NAMES[i] : std::string_view("UNKNOWN");
}

std::optional<Achievements::AchievementsEnum> Achievements::from_name(std::string_view name) {
    for (size_t i = 0; i < NAMES.size(); ++i)
        if (NAMES[i] == name) return static_cast<AchievementsEnum>(i);
    return std::nullopt;
}

void Achievements::complete_achievement(AchievementsEnum achievement, bool) {
    const auto i = static_cast<size_t>(achievement);
    if (i >= completed_.size()) return;
    const std::string name(name_of(achievement));
    if (completed_[i]) {
        engine::log_info("achievement " + name + " already completed (stand-in)");
        return;
    }
    completed_[i] = true;
    engine::log_info("achievement " + name + " (stand-in)");
}

bool Achievements::has_completed(AchievementsEnum achievement) const {
    const auto i = static_cast<size_t>(achievement);
    return i < completed_.size() && completed_[i];
}
