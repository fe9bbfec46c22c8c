#pragma once
// LeaderboardRowsSource: what the leaderboard view asks of the online
// boards: whether they can be reached, the rows of one fetch, the players'
// names and the player's own id. The game reads Steam through
// SteamLeaderboardRows; tests hand in scripted rows.

#include <cstdint>
#include <string>

#include "engine/core/task.h"
#include "levels/level_ids.h"
#include "utilities/leaderboard_result.h"
#include "utilities/steamworks.h"

class LeaderboardRowsSource {
public:
    using DataRequest = Steamworks::Api::DataRequest;

    virtual ~LeaderboardRowsSource() = default;
    /// False without a running Steam client: the view then stays empty.
    virtual bool is_available() const = 0;
    /// The rows of one request; suspends until they arrive.
    virtual engine::Task<LeaderboardResult> get_leaderboard(LevelType level, DataRequest request, Mode mode,
                                                            int amount) = 0;
    /// The name a player goes by.
    virtual std::string get_persona_name(std::uint64_t steam_id) = 0;
    /// The player's own id; 0 when unknown.
    virtual std::uint64_t get_own_steam_id() = 0;
};
