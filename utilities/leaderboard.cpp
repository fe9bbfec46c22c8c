/*
 * Fetches leaderboard rows and uploads scores through the Steam API as coroutines, and caches rows
 * per level, mode and request. ready_step must have found Steam running before api() hands out a
 * client. Fetches and uploads both get their board from get_leaderboard_handle, which runs one
 * search at a time, and then wait for the answer that carries their own call id. The counters in
 * last_ticket_ and stale_before_ decide which rows may enter the cache, so that late answers do
 * not replace newer ones.
 */
#include "utilities/leaderboard.h"

#include <algorithm>
#include <climits>

#include "engine/core/log.h"
#include "utilities/console.h"
#include "utilities/play_time_service.h"
#include "utilities/services.h"

ENGINE_REGISTER_CLASS(Leaderboard)

namespace {
// The names become part of the cache key, so each request needs its own; two with the same name
// would share cached rows.
const char* request_name(Steamworks::Api::DataRequest request) {
    switch (request) {
        case Steamworks::Api::DataRequest::GLOBAL: return "GLOBAL";
        case Steamworks::Api::DataRequest::GLOBAL_AROUND_USER: return "GLOBAL_AROUND_USER";
        case Steamworks::Api::DataRequest::FRIENDS: return "FRIENDS";
    }
    return "GLOBAL";
}
}  // namespace

Leaderboard::Leaderboard(Services& services) : services_(services) {}

void Leaderboard::ready_step() {
    Console* console = services_.find<Console>();
    const Steamworks* steam = services_.find<Steamworks>();
    Api* client = steam && steam->is_available ? steam->steam_api() : nullptr;
    if (!client || !client->is_steam_running()) {
        if (console) console->log("Steam is not running");
        return;
    }
    // Set only past the check above; api() returns null while this is false.
    running_ = true;
    if (console) console->log("Steam is running. Setup leaderboard");
    debug_log("Steam app id: " + std::to_string(steam->get_app_id()));
}

// Looks the client up anew on each call instead of storing it, so callers that have waited should
// ask again.
Steamworks::Api* Leaderboard::api() const {
    const Steamworks* steam = services_.find<Steamworks>();
    return running_ && steam && steam->is_available ? steam->steam_api() : nullptr;
}

bool Leaderboard::steam_running() const { return api() != nullptr; }

void Leaderboard::debug_log(const std::string& line) const {
    if (Console* console = services_.find<Console>()) console->debug_log(line);
}

// The number is part of the board's name and of the cache key. Raising it moves a mode to a new
// board and leaves the scores of the old one behind.
int Leaderboard::get_leaderboard_version(Mode mode) {
    switch (mode) {
        case Mode::NORMAL: return 2;
        case Mode::ENDLESS: return 3;
        case Mode::UNRESTRICTED_ENDLESS: return 1;
        default: return 1;
    }
}

// Must agree with get_leaderboard_display_type: NORMAL scores are times in seconds, so the lowest
// ranks first, while both endless modes rank the highest number first.
Steamworks::Api::SortMethod Leaderboard::get_leaderboard_sort_method(Mode mode) {
    switch (mode) {
        case Mode::NORMAL: return Api::SortMethod::ASCENDING;
        case Mode::ENDLESS:
        case Mode::UNRESTRICTED_ENDLESS: return Api::SortMethod::DESCENDING;
        default: return Api::SortMethod::NONE;
    }
}

Steamworks::Api::DisplayType Leaderboard::get_leaderboard_display_type(Mode mode) {
    switch (mode) {
        case Mode::NORMAL: return Api::DisplayType::TIME_SECONDS;
        case Mode::ENDLESS:
        case Mode::UNRESTRICTED_ENDLESS: return Api::DisplayType::NUMERIC;
        default: return Api::DisplayType::NONE;
    }
}

std::string Leaderboard::get_leaderboard_key(LevelType level, Mode mode) const {
    // This is the name the board is found or created under. A NORMAL board in a release build ends
    // in "_v2_build:true"; the last part keeps scores from development builds on boards of their
    // own.
    const std::string key = std::string(level_type_name(level)) + "_" + std::string(mode_name(mode)) + "_v" +
                            std::to_string(get_leaderboard_version(mode)) + "_build:" +
                            (services_.flags().release ? "true" : "false");
    debug_log("Leaderboard key: " + key);
    return key;
}

std::string Leaderboard::get_cache_key(LevelType level, Mode mode, Api::DataRequest request) const {
    return std::string(level_type_name(level)) + "|" + std::string(mode_name(mode)) + "|" + request_name(request) +
           "|" + std::to_string(get_leaderboard_version(mode));
}

// Callers return this without caching it, so the next request tries again at once.
LeaderboardResult Leaderboard::failure() const {
    LeaderboardResult r;
    r.message = FETCH_FAILED;
    r.time_fetched = services_.real_time_msec();
    return r;
}

engine::Task<std::optional<Steamworks::Api::BoardHandle>> Leaderboard::get_leaderboard_handle(
    std::string name, Api::SortMethod sort, Api::DisplayType display) {
    // A find answer does not say which board it is for, so one is out at a time.
    while (find_in_flight_) co_await find_finished_;
    // Looked up after the wait, since the search that just ended may have been for this very
    // board.
    if (auto it = leaderboard_handles_.find(name); it != leaderboard_handles_.end()) co_return it->second;
    Api* client = api();
    if (!client) co_return std::nullopt;
    // Nothing is awaited between the wait loop and this line, so no other coroutine on the same
    // thread can start a search in between.
    find_in_flight_ = true;
    const Api::CallId call = client->find_or_create_leaderboard(name, sort, display);
    Api::FindResult found;
    do {
        found = co_await client->leaderboard_found;
    } while (found.call != call);
    find_in_flight_ = false;
    std::optional<Api::BoardHandle> handle;
    if (found.found) {
        leaderboard_handles_[name] = found.handle;
        handle = found.handle;
    } else {
        debug_log("Leaderboard not found: " + name);
    }
    // Comes after the flag is cleared and the handle stored, because waiters may resume inside
    // emit. Earlier, they would see the flag still set and wait again, or miss the handle and
    // repeat the search.
    find_finished_.emit();
    co_return handle;
}

engine::Task<LeaderboardResult> Leaderboard::get_leaderboard(LevelType level, Api::DataRequest request, Mode mode,
                                                             int amount) {
    const std::string key = get_cache_key(level, mode, request);
    // Rows are reused while their age is below CACHE_TIME_MS; at exactly that age they are fetched
    // anew. This comes before the Steam check, so fresh rows are still served when Steam is gone.
    if (auto it = cache_.find(key);
        it != cache_.end() && services_.real_time_msec() - it->second.result.time_fetched < CACHE_TIME_MS)
        co_return it->second.result;
    if (!steam_running()) co_return failure();

    // Taken before the first wait, so ticket numbers follow the order of the requests and not that
    // of the answers.
    const std::uint64_t ticket = ++last_ticket_[key];
    const std::optional<Api::BoardHandle> handle = co_await get_leaderboard_handle(
        get_leaderboard_key(level, mode), get_leaderboard_sort_method(mode), get_leaderboard_display_type(mode));
    Api* client = api();
    if (!handle || !client) co_return failure();

    int start = 0, end = amount;
    // This range counts from the user's own place: -1 to 1 asks for the entry before, the user's
    // and the one after. The amount plays no part here.
    if (request == Api::DataRequest::GLOBAL_AROUND_USER) start = -1, end = 1;
    const Api::CallId call = client->download_leaderboard_entries(*handle, request, start, end);
    Api::ScoresDownloaded rows;
    do {
        rows = co_await client->scores_downloaded;
    } while (rows.call != call);

    LeaderboardResult result;
    result.message = "Downloaded " + std::to_string(rows.entries.size()) + " entries";
    result.this_handle = rows.handle;
    result.leaderboard_entries = rows.entries;
    result.time_fetched = services_.real_time_msec();
    // Two fetches of one board may overlap and answer out of order: the answer
    // to the newer request stands, and the older caller is given it too.
    if (auto it = cache_.find(key); it != cache_.end() && it->second.ticket > ticket) co_return it->second.result;
    // If ticket 3 is waiting when an upload sets the limit to 4, its rows go to the caller but not
    // into the cache; the next fetch gets 5 and may be cached. Without an upload the limit is 0,
    // and tickets start at 1.
    if (ticket < stale_before_[key]) co_return result;
    cache_[key] = CacheSlot{result, ticket};
    co_return result;
}

engine::Task<Leaderboard::UploadResult> Leaderboard::upload_entry(LevelType level, std::int64_t score, Mode mode) {
    if (!steam_running()) co_return UploadResult{};
    // Development builds skip this check; their board key keeps them apart from the release
    // boards.
    if (services_.flags().release) {
        const auto* clock = services_.find<PlayTimeService>();
        if (clock && !clock->is_valid()) {
            engine::log_warning("Not uploading leaderboard entry because save is not valid");
            co_return UploadResult{};
        }
    }
    const std::optional<Api::BoardHandle> handle = co_await get_leaderboard_handle(
        get_leaderboard_key(level, mode), get_leaderboard_sort_method(mode), get_leaderboard_display_type(mode));
    Api* client = api();
    if (!handle || !client) {
        debug_log("Could not get leaderboard handle");
        co_return UploadResult{};
    }
    // The API takes an int, so the score is limited before the cast: -5 becomes 0 and 3000000000
    // becomes 2147483647.
    const int value = static_cast<int>(std::clamp<std::int64_t>(score, 0, INT32_MAX));
    const Api::CallId call = client->upload_leaderboard_score(*handle, Api::UploadScoreMethod::KEEP_BEST, value);
    Api::ScoreUploaded uploaded;
    do {
        uploaded = co_await client->score_uploaded;
    } while (uploaded.call != call);
    // A new score can shift the rows of all three requests, so each loses its cached rows. This
    // happens after a failed upload too, which costs no more than another fetch.
    for (Api::DataRequest r :
         {Api::DataRequest::GLOBAL, Api::DataRequest::GLOBAL_AROUND_USER, Api::DataRequest::FRIENDS}) {
        const std::string key = get_cache_key(level, mode, r);
        cache_.erase(key);
        // A fetch still waiting from before the upload must not refill the cache with old rows.
        stale_before_[key] = ++last_ticket_[key];
    }
    debug_log("Uploaded leaderboard entry: success " + std::string(uploaded.success ? "true" : "false") +
              ", board " + std::to_string(uploaded.handle) + ", score " + std::to_string(uploaded.score));
    co_return UploadResult{uploaded.success, uploaded.handle, uploaded.score};
}

void Leaderboard::upload_level_entry(LevelType level, std::int64_t score, Mode mode) {
    // The result is dropped, so the outcome shows only in the log. The coroutine uses members
    // after its waits, so this object has to outlive it.
    engine::detach(upload_entry(level, score, mode));
}
