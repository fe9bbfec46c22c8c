#pragma once
// One run of spawns of a single enemy kind inside a wave.

#include <cstdint>
#include <optional>
#include <utility>

#include "entities/enemy/enemies.h"
#include "levels/enemy_wave_props.h"

class SpawnEntry {
public:
    static constexpr double DEFAULT_SPAWN_COOLDOWN = 0.75;

    Enemies::Types type = Enemies::Types::GRUNT;
    std::int64_t count = 1;
    /// Spawn-clock seconds before each spawn of the entry, the first included.
    double spawn_cooldown = DEFAULT_SPAWN_COOLDOWN;
    /// Extra spawn-clock seconds before the first spawn; ignored when overlapping.
    double delay = 0.0;
    /// Starts alongside the previous entry instead of after it.
    bool overlaps_with_previous = false;
    /// Index into the level's spawn points; none means the spawn manager's rotation.
    std::optional<int> spawn_point_index;
    EnemyWaveProps props;
    /// Written only by the endless templates: the range the generator keeps
    /// the count within. The spawn manager ignores it.
    std::optional<std::pair<std::int64_t, std::int64_t>> original_count_range;

    /// The delay added before the entry's first spawn, given the entry before
    /// it (none for a wave's first entry): −(previous cooldown × previous count)
    /// when overlapping, else `delay`.
    double effective_delay(const SpawnEntry* previous) const;

    /// `spawn_point_index` checked against the spawn points the level has:
    /// an index the level lacks logs a warning and yields none, so the spawn
    /// falls back to the rotation.
    std::optional<int> checked_spawn_point_index(int spawn_point_count) const;

    bool operator==(const SpawnEntry&) const = default;
};
