/*
 * Supplies fallbacks for catalogue rows that leave out jump distances or a mode block.
 */
#include "levels/level_config.h"

#include <string>

#include "engine/core/log.h"

std::vector<std::int64_t> LevelConfig::CellSettings::jump_distances() const {
    // An empty list counts as unset, so the result holds at least one distance.
    if (cycled_jump_tile_distances && !cycled_jump_tile_distances->empty()) return *cycled_jump_tile_distances;
    return {DEFAULT_JUMP_DISTANCE};
}

const ModeConfig& LevelConfig::mode_or_normal(Mode m) const {
    if (auto it = mode.find(m); it != mode.end()) return it->second;
    engine::log_warning("Mode " + std::string(mode_name(m)) + " not found for level " +
                        std::to_string(static_cast<int>(level)) + ", using normal mode");
    if (auto it = mode.find(Mode::NORMAL); it != mode.end()) return it->second;
    // Static, so the returned reference stays valid after the call.
    static const ModeConfig EMPTY;
    return EMPTY;
}
