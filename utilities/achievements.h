#pragma once
// Achievements: mirrors the player's Steam achievements. The entries fill
// when Steam delivers the user's stats; a grant sets the achievement by key
// and stores the stats. Without Steam every call does nothing. The grant
// rules live where their events happen (the level's end, a target's
// statuses, the upgrade tree and catalogue).

#include <array>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/object.h"

class Services;

class Achievements : public engine::Object {
    ENGINE_CLASS(Achievements, engine::Object)

public:
    /// A member's name is its Steam key.
    enum class AchievementsEnum {
        COMPLETE_GAME,
        COMPLETE_TIME_CHALLENGES,
        COMPLETE_LEVEL_CHALLENGES,
        COMPLETE_TOKEN_LIMIT_CHALLENGES,
        COMPLETE_HARD_MODE,
        COMPLETE_ALL_CHALLENGES,
        COMPLETE_GAME_FAST,
        STATUS_EFFECT_COUNT,
        MAX_TREE,
        COMPLETE_WITHOUT_DYING,
        RESPEC,
        FIRST_LEVEL,
        FIRST_ARTIFACT,
        FIRST_CHALLENGE,
        FIRST_TIME,
        FIRST_TOKEN_LIMIT,
        FIRST_HARD_MODE,
    };
    static constexpr int ACHIEVEMENT_COUNT = 17;
    /// Constants of the two achievements no rule grants yet.
    static constexpr int COMPLETE_GAME_FAST_TIME_S = 2 * 60 * 60;
    static constexpr int COMPLETE_GAME_NO_DEATHS_THRESHOLD = 3;

    explicit Achievements(Services& services);
    /// Listens for the user's stats when Steam runs.
    void ready_step();

    /// The key text of an achievement ("RESPEC").
    static std::string_view name_of(AchievementsEnum achievement);
    static std::string get_string(AchievementsEnum achievement) { return std::string(name_of(achievement)); }
    /// The achievement a key text names, or none.
    static std::optional<AchievementsEnum> from_name(std::string_view name);

    /// Grants the achievement: sets it in Steam and, with `upload`, stores the
    /// stats. One already completed is only noted in the development log.
    void complete_achievement(AchievementsEnum achievement, bool upload = true);
    /// True once Steam reported it achieved or this run granted it.
    bool has_completed(AchievementsEnum achievement) const;

private:
    void read_stats();

    Services& services_;
    std::map<AchievementsEnum, bool> achievements_;
};
