#pragma once
// Leaderboard: the game's online boards on Steam, one per level, mode,
// board version and kind of build. Uploads finish in the background; fetches
// suspend their caller until Steam answers and are served from a 30 s cache.
// Without a running Steam client an upload does nothing and a fetch returns
// the failure record at once.

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>

#include "engine/core/object.h"
#include "engine/core/signal.h"
#include "engine/core/task.h"
#include "levels/level_ids.h"
#include "utilities/leaderboard_result.h"
#include "utilities/leaderboard_service.h"
#include "utilities/steamworks.h"

class Services;

class Leaderboard : public engine::Object, public LeaderboardService {
    ENGINE_CLASS(Leaderboard, engine::Object)

public:
    using Api = Steamworks::Api;
    static constexpr std::int64_t CACHE_TIME_MS = 30000;
    static constexpr int NUM_ENTRIES_TO_FETCH = 20;
    static constexpr const char* FETCH_FAILED = "Could not fetch leaderboard";

    struct UploadResult {
        bool success = false;
        std::optional<Api::BoardHandle> handle;
        int score = 0;
    };

    explicit Leaderboard(Services& services);
    void ready_step();

    static int get_leaderboard_version(Mode mode);
    static Api::SortMethod get_leaderboard_sort_method(Mode mode);
    static Api::DisplayType get_leaderboard_display_type(Mode mode);
    /// "LEVEL_3_NORMAL_v2_build:true": level, mode, board version, release build.
    std::string get_leaderboard_key(LevelType level, Mode mode = Mode::NORMAL) const;

    /// The rows of a board; suspends until they arrive (or serves the cache).
    engine::Task<LeaderboardResult> get_leaderboard(LevelType level,
                                                    Api::DataRequest request = Api::DataRequest::GLOBAL,
                                                    Mode mode = Mode::NORMAL, int amount = NUM_ENTRIES_TO_FETCH);
    /// Uploads a score, keeping the player's best; suspends until Steam answers.
    engine::Task<UploadResult> upload_entry(LevelType level, std::int64_t score, Mode mode = Mode::NORMAL);
    /// The level's call: the upload runs on without it.
    void upload_level_entry(LevelType level, std::int64_t score, Mode mode) override;

private:
    struct CacheSlot {
        LeaderboardResult result;
        /// Which request made it: a slower, older answer never replaces a newer one.
        std::uint64_t ticket = 0;
    };

    Api* api() const;
    bool steam_running() const;
    std::string get_cache_key(LevelType level, Mode mode, Api::DataRequest request) const;
    engine::Task<std::optional<Api::BoardHandle>> get_leaderboard_handle(std::string name, Api::SortMethod sort,
                                                                         Api::DisplayType display);
    LeaderboardResult failure() const;
    void debug_log(const std::string& line) const;

    Services& services_;
    bool running_ = false;
    std::map<std::string, CacheSlot> cache_;
    std::map<std::string, std::uint64_t> last_ticket_;
    /// Requests below this ticket were sent before the last upload; their rows are not cached.
    std::map<std::string, std::uint64_t> stale_before_;
    std::map<std::string, Api::BoardHandle> leaderboard_handles_;
    bool find_in_flight_ = false;
    /// Raised when a find request has its answer, for the ones waiting their turn.
    engine::Signal<> find_finished_;
};
