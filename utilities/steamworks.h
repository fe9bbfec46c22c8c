#pragma once
// Steamworks: the game's door to the Steam client. This build carries no
// Steam binding, so `is_available` is false and every online caller skips
// its work quietly. A binding (or a test fake) is handed in through
// ServicesConfig::steam_binding; with one, the ready step obtains the
// client handle, starts it for the edition's application id, and pumps its
// callbacks every frame.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/signal.h"

class Services;

class Steamworks : public engine::Object {
    ENGINE_CLASS(Steamworks, engine::Object)

public:
    /// The part of the Steam client interface the game calls. Asynchronous
    /// calls return an id of their own; their results arrive, carrying that
    /// id, on the signals below while `run_callbacks` runs.
    class Api {
    public:
        enum class SortMethod { NONE, ASCENDING, DESCENDING };
        enum class DisplayType { NONE, NUMERIC, TIME_SECONDS, TIME_MILLISECONDS };
        enum class DataRequest { GLOBAL, GLOBAL_AROUND_USER, FRIENDS };
        enum class UploadScoreMethod { NONE, KEEP_BEST, FORCE_UPDATE };
        using CallId = std::uint64_t;
        using BoardHandle = std::uint64_t;

        struct InitResult {
            /// 0 is success; above 0 names the failure.
            int status = 0;
            std::string message;
        };
        struct Entry {
            int global_rank = 0;
            std::uint64_t steam_id = 0;
            int score = 0;
        };
        struct FindResult {
            CallId call = 0;
            BoardHandle handle = 0;
            bool found = false;
        };
        struct ScoresDownloaded {
            CallId call = 0;
            BoardHandle handle = 0;
            std::vector<Entry> entries;
        };
        struct ScoreUploaded {
            CallId call = 0;
            bool success = false;
            BoardHandle handle = 0;
            int score = 0;
        };

        virtual ~Api() = default;
        /// Starts the client for an application id.
        virtual InitResult init(std::int64_t app_id) = 0;
        /// True while the Steam client runs.
        virtual bool is_steam_running() = 0;
        virtual std::uint64_t get_steam_id() = 0;
        virtual std::string get_persona_name() = 0;
        /// Language of the Steam client's interface, as a Steam name ("english", "latam").
        virtual std::string get_steam_ui_language() = 0;
        /// Language chosen for the game in Steam.
        virtual std::string get_current_game_language() = 0;
        /// Opens the store page of an application in the Steam overlay.
        virtual void activate_game_overlay_to_store(std::int64_t app_id) = 0;

        /// Whether the achievement is achieved; none when Steam does not know the key.
        virtual std::optional<bool> get_achievement(const std::string& key) = 0;
        virtual void set_achievement(const std::string& key) = 0;
        virtual void store_stats() = 0;

        virtual CallId find_or_create_leaderboard(const std::string& name, SortMethod sort, DisplayType display) = 0;
        virtual CallId download_leaderboard_entries(BoardHandle board, DataRequest request, int range_start,
                                                    int range_end) = 0;
        virtual CallId upload_leaderboard_score(BoardHandle board, UploadScoreMethod method, int score) = 0;

        /// Delivers pending Steam callbacks; called once per frame.
        virtual void run_callbacks() {}

        /// The user's stats have arrived.
        engine::Signal<> user_stats_received;
        engine::Signal<const FindResult&> leaderboard_found;
        engine::Signal<const ScoresDownloaded&> scores_downloaded;
        engine::Signal<const ScoreUploaded&> score_uploaded;
    };
    using Binding = std::function<std::unique_ptr<Api>()>;

    explicit Steamworks(Services& services);
    ~Steamworks() override;
    void ready_step();

    /// True when this build carries a Steam binding (set at construction, as
    /// the preferences read it before the ready step). A client that fails to
    /// start turns it false, so nothing online acts on a dead client.
    bool is_available = false;
    /// The client handle, obtained in the ready step; null without Steam.
    Api* steam_api() const { return api_.get(); }
    /// The editions' application ids (build settings; 0 when unset).
    int64_t app_id = 0;
    int64_t demo_app_id = 0;
    int64_t playtest_app_id = 0;
    /// The running edition's application id.
    int64_t get_app_id() const;

    /// Opens the game's store page through the overlay; false without Steam.
    bool open_store_page();

private:
    Services& services_;
    Binding binding_;
    std::unique_ptr<Api> api_;
};
