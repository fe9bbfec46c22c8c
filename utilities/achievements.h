#pragma once
// Achievements, as a stand-in: it keeps this run's record of completed
// achievements and logs each completion, but talks to no Steam client yet.
// Only the achievements the progression and combat rules grant are listed.

#include <array>
#include <optional>
#include <string_view>

class Achievements {
public:
    enum class AchievementsEnum { RESPEC, STATUS_EFFECT_COUNT };
    static constexpr int ACHIEVEMENT_COUNT = 2;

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
