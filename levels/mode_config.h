#pragma once
// The block of one playable mode of a level. NORMAL and HARD blocks hold
// waves and multipliers; the ENDLESS block holds the endless settings;
// the TOKEN_LIMIT block holds its entry limits and reward. Keys a mode does
// not use stay at their defaults.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "entities/enemy/enemies.h"
#include "levels/token_kind.h"
#include "levels/wave.h"

class ModeConfig {
public:
    static constexpr std::int64_t DEFAULT_WAVE_TO_REACH = 20;
    static constexpr const char* DEFAULT_HEALTH_CURVE = "gameplay/level/loop_health_multiplier";

    /// Either one factor for every wave or one per wave (0-based).
    struct HealthMultiplier {
        bool per_wave = false;
        std::vector<double> values;  ///< one element when not per wave
        bool operator==(const HealthMultiplier&) const = default;
    };

    /// Which enemy kinds drop ADVANCED tokens: every kind, or the listed ones.
    struct AdvancedTokenEnemies {
        bool all = false;
        std::vector<Enemies::Types> kinds;
        bool contains(Enemies::Types type) const;
        bool operator==(const AdvancedTokenEnemies&) const = default;
    };

    // Wave modes (NORMAL, HARD).
    std::vector<Wave> waves;
    std::optional<HealthMultiplier> base_health_multiplier;
    TokenMultipliers token_multipliers;
    AdvancedTokenEnemies advanced_token_enemies;

    // ENDLESS (also read by UNRESTRICTED_ENDLESS).
    bool unrestricted_endless = false;
    std::optional<std::int64_t> wave_to_reach;  ///< the dialog needs the key; the check defaults to 20
    double boss_multiplier = 1.0;
    std::optional<double> unrestricted_base_health_multiplier;  ///< default: NORMAL's wave-0 factor
    std::string seed_suffix;
    std::string health_curve = DEFAULT_HEALTH_CURVE;
    double health_curve_multiplier = 1.0;
    std::optional<std::vector<Enemies::Types>> allowed_bosses;  ///< default: the generator's boss order
    bool hide_requirements_panel = false;

    // ENDLESS and TOKEN_LIMIT.
    TokenAmountList max_tokens;
    TokenAmountList reward_tokens;

    /// The block's factor for a token kind, 1.0 when the map lacks it.
    double token_multiplier(TokenKind kind) const;
    /// `wave_to_reach`, or 20 when absent.
    std::int64_t wave_to_reach_or_default() const { return wave_to_reach.value_or(DEFAULT_WAVE_TO_REACH); }
    /// The base health factor of a wave. A missing block key, or a wave past
    /// the end of a per-wave list, logs a warning and gives the neutral 1.0.
    double health_multiplier_for_wave(int wave_index) const;

    bool operator==(const ModeConfig&) const = default;
};
