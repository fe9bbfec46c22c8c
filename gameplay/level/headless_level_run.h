#pragma once
// One level in one mode without a window, as fast as the CPU allows: the
// level player makes the level, a scenario replay performs the recorded
// actions and starts the waves, and the run goes until the end's steps have
// all run or a step cap stops it. The result prints as one line; the same
// input gives the same line byte for byte.
//
// The caller owns the scene tree and its Services context (the program's, or
// a test's); the run adds its level player under the root and frees it again.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "gameplay/scenario_loader/scenario_record.h"
#include "levels/level_ids.h"

namespace engine {
class SceneTree;
}

class HeadlessLevelRun {
public:
    /// Two hours of game time: no level of the catalogue lasts that long.
    static constexpr std::int64_t DEFAULT_MAX_TICKS = 60LL * 60 * 60 * 2;

    struct Options {
        LevelType level = LevelType::LEVEL_1;
        Mode mode = Mode::NORMAL;
        /// Actions, upgrades and seed to replay; none runs the waves with no actions.
        std::optional<ScenarioRecord> scenario;
        /// Overrides the scenario's seed.
        std::optional<std::uint64_t> seed;
        std::int64_t max_ticks = DEFAULT_MAX_TICKS;
        /// Development and benchmarks: the core loses no health, so a run without towers sees every wave.
        bool invulnerable_core = false;
        /// Benchmarks: the heads-up display is made as in the game, and this runs
        /// after every step (to draw the level, say).
        bool show_hud = false;
        std::function<void(std::int64_t tick)> after_tick;
    };

    struct Result {
        /// The end's steps all ran (false: the step cap stopped the run).
        bool finished = false;
        bool won = false;
        int waves_completed = 0;
        int waves_total = 0;
        double core_health = 0.0;
        std::int64_t gems = 0;
        /// "BASIC 6 STAR 1", or "none".
        std::string rewards;
        /// Game ticks from the run's start to the end's decision.
        std::uint64_t end_tick = 0;
        /// Physics steps the run took.
        std::int64_t ticks = 0;
        /// Hash of the replay's log (waves started, actions done, with their ticks) and the level's action list.
        std::uint64_t action_hash = 0;
        std::uint64_t seed = 0;

        /// "won waves=5/5 core=3 gems=120 rewards=BASIC 6 STAR 1 end_tick=4321 actions=0123abcd...".
        std::string line() const;
    };

    /// Plays the run in `tree` (whose Services context must be current).
    static Result run(engine::SceneTree& tree, const Options& options);
};
