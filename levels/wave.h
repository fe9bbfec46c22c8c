#pragma once
// A wave: its spawn entries in order, and the timing rule that turns them
// into due times on the spawn manager's clock.

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include "levels/spawn_entry.h"

class Wave {
public:
    /// One spawn of a scheduled wave, in queue order.
    struct ScheduledSpawn {
        int entry_index = 0;
        int spawn_in_entry = 0;
        double due_time = 0.0;  ///< spawn-clock seconds
    };

    std::vector<SpawnEntry> entries;

    /// Sum of the entries' counts (boss parts made later are not spawns).
    std::int64_t enemy_count() const;
    /// Spawns per enemy kind over the whole wave.
    std::map<Enemies::Types, std::int64_t> kind_counts() const;

    /// Due times of every spawn, in the order they are queued (the spawn manager
    /// sorts them afterwards). Each spawn follows the last one queued by its
    /// cooldown; `last_queued_due` is the latest due time left in the queue from
    /// earlier waves, none for an empty queue, in which case the first spawn is
    /// due at `clock`. An entry's effective delay goes before its first spawn.
    std::vector<ScheduledSpawn> schedule(double clock, std::optional<double> last_queued_due = std::nullopt) const;

    bool operator==(const Wave&) const = default;
};
