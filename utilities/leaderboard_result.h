#pragma once
// The record of one leaderboard fetch: Steam's rows in rank order, or an
// empty list and no board when none could be had.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "utilities/steamworks.h"

struct LeaderboardResult {
    std::string message;
    std::optional<Steamworks::Api::BoardHandle> this_handle;
    std::vector<Steamworks::Api::Entry> leaderboard_entries;
    /// Milliseconds on the program's clock when the record was made.
    std::int64_t time_fetched = 0;
};
