#pragma once
// The token economy simulator, a sandbox scene: it estimates what the
// campaign pays out to a player who fails each level at a later wave on
// every try, and writes the figures to "simulation.json" in the user data
// folder. Levels without a settings row (LEVEL_10, the artifact levels) are
// skipped. `simulate` is the whole computation, for tests.

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/scene/node.h"
#include "levels/level_ids.h"

class Levels;

class Simulator : public engine::Node {
    ENGINE_CLASS(Simulator, engine::Node)

public:
    static constexpr const char* OUTPUT_FILE = "simulation.json";

    struct Settings {
        LevelType level;
        /// Tries in place of the number of waves.
        std::optional<int> override_tries;
        /// The BASIC_TOKEN_DROPS level the player is assumed to own there.
        int basic_token_drops_level = 0;
    };
    static const std::vector<Settings>& level_settings();

    /// Kind name -> tokens, for BASIC, ADVANCED, STAR, TIME and CHALLENGE.
    using Tokens = std::map<std::string, long long>;
    struct LevelResult {
        std::string level_name;
        int tries = 0, waves = 0, basic_token_drops_level = 0;
        long long enemies = 0, enemies_killed = 0;
        std::vector<long long> wave_enemy_hps;
        Tokens tokens_this_level, total_tokens;
        /// From the second level on.
        std::optional<Tokens> token_increase_from_last;
    };
    struct Output {
        std::vector<LevelResult> levels;
        Tokens totals;
        /// The indented JSON text written to the output file.
        std::string to_json() const;
    };

    /// Waves played on try `t` of `tries` for a level of `waves` waves: ceil(waves × t / tries).
    static int waves_on_try(int waves, int t, int tries);
    /// Runs the simulation; `basic_drop_value(level)` is BASIC_TOKEN_DROPS' value at a level,
    /// and every report line goes to `print`.
    static Output simulate(const Levels& levels, const std::function<double(int)>& basic_drop_value,
                           const std::function<void(const std::string&)>& print);

    Simulator();

protected:
    void _ready() override;
};
