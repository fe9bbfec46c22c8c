#pragma once
// What gameplay asks of the online leaderboards: upload one score to the
// board of a level and mode. It finishes in the background; the caller never
// waits. The Steam leaderboards implement it; until then a stand-in logs.

#include <cstdint>

#include "levels/level_ids.h"

class LeaderboardService {
public:
    virtual ~LeaderboardService() = default;
    /// Uploads `score` (waves reached, or whole seconds of play time) to the board of `level` and `mode`.
    virtual void upload_level_entry(LevelType level, std::int64_t score, Mode mode) = 0;
};
