#pragma once
// SteamLeaderboardRows: the leaderboard view's rows from the game's
// Leaderboard service and the Steam client of a Services context.

#include "ui/leaderboard/leaderboard_rows_source.h"

class Services;

class SteamLeaderboardRows : public LeaderboardRowsSource {
public:
    explicit SteamLeaderboardRows(Services& services) : services_(services) {}

    bool is_available() const override;
    engine::Task<LeaderboardResult> get_leaderboard(LevelType level, DataRequest request, Mode mode,
                                                    int amount) override;
    /// The player's own persona name for the player; the client offers no
    /// lookup of other players' names, so they read as their id.
    std::string get_persona_name(std::uint64_t steam_id) override;
    std::uint64_t get_own_steam_id() override;

private:
    Steamworks::Api* api() const;
    Services& services_;
};
