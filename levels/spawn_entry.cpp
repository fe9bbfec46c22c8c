/*
 * Settles when and where an entry's spawns start, from its own fields and from what the caller
 * passes in: the entry before it and the level's number of spawn points.
 */
#include "levels/spawn_entry.h"

#include <string>

#include "engine/core/log.h"

double SpawnEntry::effective_delay(const SpawnEntry* previous) const {
    if (!overlaps_with_previous) return delay;
    if (!previous) return 0.0;  // nothing to overlap with: starts as a plain entry
    // Cancels the time the previous entry took: 4 spawns at 0.75 give -3.0.
    return -(previous->spawn_cooldown * static_cast<double>(previous->count));
}

std::optional<int> SpawnEntry::checked_spawn_point_index(int spawn_point_count) const {
    if (!spawn_point_index) return std::nullopt;
    if (*spawn_point_index >= 0 && *spawn_point_index < spawn_point_count) return spawn_point_index;
    engine::log_warning("Spawn point " + std::to_string(*spawn_point_index) + " of a " +
                        std::string(Enemies::type_name(type)) + " entry is not among the level's " +
                        std::to_string(spawn_point_count) + " spawn points; using the rotation");
    return std::nullopt;
}
