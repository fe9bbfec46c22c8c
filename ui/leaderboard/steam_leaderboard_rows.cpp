/*
 * Answers the leaderboard view by looking its services up in the Services context at each call, so
 * nothing is cached between calls. Whatever needs the Steam client goes through one availability
 * check and falls back to a plain value when that check fails.
 */
#include "ui/leaderboard/steam_leaderboard_rows.h"

#include "utilities/leaderboard.h"
#include "utilities/services.h"

Steamworks::Api* SteamLeaderboardRows::api() const {
    Steamworks* steam = services_.find<Steamworks>();
    // A registered service that is not available counts the same as a missing one.
    return steam && steam->is_available ? steam->steam_api() : nullptr;
}

bool SteamLeaderboardRows::is_available() const { return api() != nullptr; }

engine::Task<LeaderboardResult> SteamLeaderboardRows::get_leaderboard(LevelType level, DataRequest request, Mode mode,
                                                                      int amount) {
    if (Leaderboard* board = services_.find<Leaderboard>()) co_return co_await board->get_leaderboard(level, request, mode, amount);
    co_return LeaderboardResult{Leaderboard::FETCH_FAILED, std::nullopt, {}, 0};
}

std::string SteamLeaderboardRows::get_persona_name(std::uint64_t steam_id) {
    Steamworks::Api* steam = api();
    if (!steam) return std::to_string(steam_id);
    if (steam_id == steam->get_steam_id()) return steam->get_persona_name();
    return std::to_string(steam_id);
}

std::uint64_t SteamLeaderboardRows::get_own_steam_id() {
    Steamworks::Api* steam = api();
    // Without a client the id is 0.
    return steam ? steam->get_steam_id() : 0;
}
