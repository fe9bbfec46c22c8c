#pragma once
// A scripted Steam client for tests: known boards and their rows, the
// achievements Steam knows, how many frames each answer takes, and answers
// held back to be delivered in any order.

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "utilities/steamworks.h"

class FakeSteamClient : public Steamworks::Api {
public:
    // --- script ---
    InitResult init_result;
    bool running = true;
    std::uint64_t steam_id = 76561190000000001ull;
    std::string persona = "Tester";
    std::string ui_language = "english", game_language = "english";
    /// Keys Steam knows, and whether each is achieved.
    std::map<std::string, bool> achievement_states;
    /// Boards Steam finds, by name; any other name is not found.
    std::map<std::string, BoardHandle> boards;
    /// Rows a download of a board returns.
    std::map<BoardHandle, std::vector<Entry>> rows;
    /// Frames an answer takes before the pump delivers it.
    int delay_frames = 0;
    /// Held answers wait for deliver(call).
    bool hold = false;

    // --- record ---
    std::vector<std::int64_t> init_ids;
    std::vector<int64_t> opened;
    std::vector<std::string> set_keys;
    int stores = 0;
    int pumps = 0;
    std::vector<std::string> finds;
    struct Download {
        CallId call;
        BoardHandle board;
        DataRequest request;
        int start, end;
    };
    std::vector<Download> downloads;
    struct Upload {
        CallId call;
        BoardHandle board;
        UploadScoreMethod method;
        int score;
    };
    std::vector<Upload> uploads;

    InitResult init(std::int64_t app_id) override {
        init_ids.push_back(app_id);
        return init_result;
    }
    bool is_steam_running() override { return running; }
    std::uint64_t get_steam_id() override { return steam_id; }
    std::string get_persona_name() override { return persona; }
    std::string get_steam_ui_language() override { return ui_language; }
    std::string get_current_game_language() override { return game_language; }
    void activate_game_overlay_to_store(int64_t app_id) override { opened.push_back(app_id); }
    std::optional<bool> get_achievement(const std::string& key) override {
        auto it = achievement_states.find(key);
        if (it == achievement_states.end()) return std::nullopt;
        return it->second;
    }
    void set_achievement(const std::string& key) override { set_keys.push_back(key); }
    void store_stats() override { ++stores; }

    CallId find_or_create_leaderboard(const std::string& name, SortMethod, DisplayType) override {
        finds.push_back(name);
        const CallId call = ++last_call_;
        auto it = boards.find(name);
        FindResult r{call, it == boards.end() ? 0 : it->second, it != boards.end()};
        queue(call, [this, r] { leaderboard_found.emit(r); });
        return call;
    }
    CallId download_leaderboard_entries(BoardHandle board, DataRequest request, int start, int end) override {
        const CallId call = ++last_call_;
        downloads.push_back({call, board, request, start, end});
        ScoresDownloaded r{call, board, rows[board]};
        queue(call, [this, r] { scores_downloaded.emit(r); });
        return call;
    }
    CallId upload_leaderboard_score(BoardHandle board, UploadScoreMethod method, int score) override {
        const CallId call = ++last_call_;
        uploads.push_back({call, board, method, score});
        ScoreUploaded r{call, true, board, score};
        queue(call, [this, r] { score_uploaded.emit(r); });
        return call;
    }

    void run_callbacks() override {
        ++pumps;
        if (hold) return;
        std::vector<Pending> due;
        for (auto it = pending_.begin(); it != pending_.end();) {
            if (it->frames_left-- <= 0) {
                due.push_back(std::move(*it));
                it = pending_.erase(it);
            } else {
                ++it;
            }
        }
        for (Pending& p : due) p.fire();
    }
    /// Delivers one held answer now; false when there is none for the call.
    bool deliver(CallId call) {
        for (auto it = pending_.begin(); it != pending_.end(); ++it) {
            if (it->call != call) continue;
            Pending p = std::move(*it);
            pending_.erase(it);
            p.fire();
            return true;
        }
        return false;
    }
    size_t pending_count() const { return pending_.size(); }
    /// Sends the user's stats now.
    void send_stats() { user_stats_received.emit(); }

private:
    struct Pending {
        CallId call;
        int frames_left;
        std::function<void()> fire;
    };
    void queue(CallId call, std::function<void()> fire) { pending_.push_back({call, delay_frames, std::move(fire)}); }

    CallId last_call_ = 0;
    std::vector<Pending> pending_;
};
