#pragma once
// Achievements, as a stand-in: it keeps this run's record of completed
// achievements and logs each completion, but talks to no Steam client yet.
// Only the achievements the progression, combat and level rules grant are listed.

#include <array>
#include <optional>
#include <string_view>

class Achievements {
public:
    enum class AchievementsEnum {
        RESPEC,
        STATUS_EFFECT_COUNT,
        COMPLETE_GAME,
        COMPLETE_TIME_CHALLENGES,
        COMPLETE_LEVEL_CHALLENGES,
        COMPLETE_TOKEN_LIMIT_CHALLENGES,
        COMPLETE_HARD_MODE,
        COMPLETE_ALL_CHALLENGES,
        FIRST_LEVEL,
        FIRST_HARD_MODE,
        FIRST_TIME,
        FIRST_CHALLENGE,
        FIRST_TOKEN_LIMIT,
    };
    static constexpr int ACHIEVEMENT_COUNT = 13;

    /// The key text of an achievement ("RESPEC").
    static std::string_view name_of(AchievementsEnum achievement);
    /// The achievement a key text names, or none.
    static std::optional<AchievementsEnum> from_name(std::string_view name);

    /// Marks the achievement completed in this run's record and logs
    /// "achievement <name> (stand-in)"; one already completed is only logged.
    /// `upload` is kept for the Steam version, which sends the stats with it.
    void complete_achievement(AchievementsEnum achievement, bool upload = true);
    /// True when the achievement is completed in this run's record.
    bool has_completed(AchievementsEnum achievement) const;

private:
    std::array<bool, ACHIEVEMENT_COUNT> completed_{};
};
