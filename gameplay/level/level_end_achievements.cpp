/*
 * Turns the campaign progress into yes-or-no conditions first and then tests them in a fixed
 * sequence, so the achievement for completing everything can reuse the earlier results. Nothing is
 * remembered between calls: the same progress gives the same list, and Level::check_achievements
 * does the granting.
 */
#include "gameplay/level/level_end_achievements.h"

#include "levels/campaign_progress.h"

std::vector<LevelEndAchievements::Achievement> LevelEndAchievements::earned(const CampaignProgress& p,
                                                                            std::int64_t level_count,
                                                                            std::int64_t artifact_level_count) {
    using A = Achievement;
    // With 10 levels, 9 entries are enough. With a single level this is 0, and the per-mode
    // conditions hold even for empty progress.
    const std::int64_t almost = level_count - 1;
    const bool game = p.completed_levels == level_count;
    const bool time_all = std::int64_t(p.completed_time_challenges.size()) >= almost;
    const bool level_all = std::int64_t(p.completed_level_challenges.size()) >= almost;
    const bool token_all = std::int64_t(p.completed_token_limit_challenges.size()) >= almost;
    const bool hard_all = p.completed_hard_levels >= almost;
    // This and artifacts_all have no achievement of their own; they count only towards
    // COMPLETE_ALL_CHALLENGES.
    const bool endless_all = std::int64_t(p.completed_endless_levels.size()) >= almost;
    const bool artifacts_all = std::int64_t(p.completed_artifact_levels.size()) >= artifact_level_count;
    std::vector<A> out;
    auto test = [&out](bool condition, A a) {
        if (condition) out.push_back(a);
    };
    test(game, A::COMPLETE_GAME);
    test(time_all, A::COMPLETE_TIME_CHALLENGES);
    test(level_all, A::COMPLETE_LEVEL_CHALLENGES);
    test(token_all, A::COMPLETE_TOKEN_LIMIT_CHALLENGES);
    test(hard_all, A::COMPLETE_HARD_MODE);
    test(game && time_all && level_all && token_all && hard_all && endless_all && artifacts_all,
         A::COMPLETE_ALL_CHALLENGES);
    test(p.completed_levels >= 1, A::FIRST_LEVEL);
    test(p.completed_hard_levels >= 1, A::FIRST_HARD_MODE);
    test(!p.completed_time_challenges.empty(), A::FIRST_TIME);
    test(!p.completed_level_challenges.empty(), A::FIRST_CHALLENGE);
    test(!p.completed_token_limit_challenges.empty(), A::FIRST_TOKEN_LIMIT);
    return out;
}
