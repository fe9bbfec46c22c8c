#pragma once
// LevelEndAchievements: the achievements the end-of-level check grants,
// worked out from the campaign progress alone, in the order they are tested
// and granted. The campaign's last level has only the normal mode, so the
// per-mode achievements ask for one level fewer than the level count.

#include <cstdint>
#include <vector>

#include "utilities/achievements.h"

class CampaignProgress;

class LevelEndAchievements {
public:
    using Achievement = Achievements::AchievementsEnum;

    /// Every achievement whose rule holds for `progress`, in grant order; `level_count` is the
    /// edition's campaign length, `artifact_level_count` the number of artifact levels.
    static std::vector<Achievement> earned(const CampaignProgress& progress, std::int64_t level_count,
                                           std::int64_t artifact_level_count);
};
