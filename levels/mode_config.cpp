/*
 * Answers lookups on one mode block, giving a neutral 1.0 instead of failing when a factor is
 * missing.
 */
#include "levels/mode_config.h"

#include <algorithm>
#include <string>

#include "engine/core/log.h"

bool ModeConfig::AdvancedTokenEnemies::contains(Enemies::Types type) const {
    // With `all` set, `kinds` is not looked at, so the list may be empty.
    return all || std::find(kinds.begin(), kinds.end(), type) != kinds.end();
}

double ModeConfig::token_multiplier(TokenKind kind) const {
    // The first pair of a kind wins; a later duplicate has no effect.
    for (const auto& [k, factor] : token_multipliers)
        if (k == kind) return factor;
    return 1.0;
}

double ModeConfig::health_multiplier_for_wave(int wave_index) const {
    if (!base_health_multiplier || base_health_multiplier->values.empty()) {
        engine::log_warning("Mode block has no base_health_multiplier; using 1.0");
        return 1.0;
    }
    const auto& values = base_health_multiplier->values;
    // A single factor serves any index, even a negative one, so the range check comes after it.
    if (!base_health_multiplier->per_wave) return values.front();
    if (wave_index < 0 || static_cast<size_t>(wave_index) >= values.size()) {
        engine::log_warning("No base_health_multiplier for wave index " + std::to_string(wave_index) + " (list has " +
                            std::to_string(values.size()) + "); using 1.0");
        return 1.0;
    }
    return values[static_cast<size_t>(wave_index)];
}
