#pragma once
// A world for the meta dialogs' tests: the game's services in either edition
// with a GUI root and counted sounds, helpers to set campaign progress and
// spending, and a scripted leaderboard whose answers arrive when the test says.

#include <deque>
#include <memory>
#include <vector>

#include "engine/core/signal.h"
#include "levels/levels.h"
#include "ui/leaderboard/leaderboard_rows_source.h"
#include "ui/tooltip.h"
#include "ui_kit/ui_world.h"
#include "utilities/tokens.h"

inline BuildFlags edition_flags(bool demo) {
    BuildFlags f;
    f.demo_build = demo;
    return f;
}

/// The interface kit's world (counted sounds, a GUI root) at full-HD size.
struct DialogWorld : UiWorld {
    explicit DialogWorld(bool demo = false, const std::string& prefs = "") : UiWorld(edition_flags(demo), prefs) {
        gui->set_viewport_size({1920, 1080});
        Tooltip::tooltip_layers.clear();
    }
    ~DialogWorld() { Tooltip::tooltip_layers.clear(); }

    Services& services() { return *world.services; }
    Levels& levels() { return world.services->get<Levels>(); }
    CampaignProgress& progress() { return levels().progress(); }
    Tokens& tokens() { return world.services->get<Tokens>(); }
    void run_seconds(double s) { world.run_seconds(s); }

    /// The NORMAL campaign cleared up to `order`.
    void clear_up_to(int order) { progress().completed_levels = order; }
    void clear_campaign() { clear_up_to(levels().get_level_count()); }
    /// Makes `spent` more of a kind spent, past the wallets' caps if need be.
    void spend(Tokens::Types kind, int spent) { tokens().entry(kind).total += spent; }
};

/// Leaderboard rows a test scripts: every fetch waits until the test answers it.
class ScriptedRows : public LeaderboardRowsSource {
public:
    struct Request {
        LevelType level;
        DataRequest request;
        Mode mode;
        int amount;
        std::shared_ptr<engine::Signal<>> answered;
        std::shared_ptr<LeaderboardResult> result;
    };

    bool available = true;
    std::uint64_t own_id = 57;
    std::vector<Request> requests;

    bool is_available() const override { return available; }
    std::string get_persona_name(std::uint64_t id) override { return "P" + std::to_string(id); }
    std::uint64_t get_own_steam_id() override { return own_id; }

    engine::Task<LeaderboardResult> get_leaderboard(LevelType level, DataRequest request, Mode mode,
                                                    int amount) override {
        Request r{level, request, mode, amount, std::make_shared<engine::Signal<>>(),
                  std::make_shared<LeaderboardResult>()};
        requests.push_back(r);
        co_await *r.answered;
        co_return *r.result;
    }

    /// Answers request `i` with ranks (ids equal to ranks, score = rank × 10); no board when `found` is false.
    void answer(size_t i, const std::vector<int>& ranks, bool found = true) {
        Request r = requests.at(i);
        r.result->this_handle = found ? std::optional<std::uint64_t>(1) : std::nullopt;
        for (int rank : ranks) r.result->leaderboard_entries.push_back({rank, std::uint64_t(rank), rank * 10});
        r.answered->emit();
    }
    static std::vector<int> range(int from, int to) {
        std::vector<int> out;
        for (int i = from; i <= to; ++i) out.push_back(i);
        return out;
    }
};
