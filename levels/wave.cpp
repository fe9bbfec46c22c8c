/*
 * Counts a wave's enemies and lays its entries out in time, leaving out entries whose count is
 * zero or negative.
 */
#include "levels/wave.h"

std::int64_t Wave::enemy_count() const {
    std::int64_t total = 0;
    for (const auto& entry : entries) total += entry.count > 0 ? entry.count : 0;
    return total;
}

std::map<Enemies::Types, std::int64_t> Wave::kind_counts() const {
    std::map<Enemies::Types, std::int64_t> counts;
    for (const auto& entry : entries)
        if (entry.count > 0) counts[entry.type] += entry.count;
    return counts;
}

std::vector<Wave::ScheduledSpawn> Wave::schedule(double clock, std::optional<double> last_queued_due) const {
    std::vector<ScheduledSpawn> spawns;
    std::optional<double> last_due = last_queued_due;
    const SpawnEntry* previous = nullptr;
    for (size_t e = 0; e < entries.size(); ++e) {
        const SpawnEntry& entry = entries[e];
        double delay = entry.effective_delay(previous);
        for (std::int64_t i = 0; i < entry.count; ++i) {
            // Taking off the cooldown that is added back below makes the first spawn due at
            // `clock` itself: 10 - 0.75 + 0.75.
            double base = last_due ? *last_due : clock - entry.spawn_cooldown;
            // An overlap's negative delay can put due times before ones already queued, so the
            // list is not sorted by time.
            if (i == 0 && delay != 0.0) base += delay;
            double due = base + entry.spawn_cooldown;
            spawns.push_back({static_cast<int>(e), static_cast<int>(i), due});
            last_due = due;
        }
        previous = &entry;
    }
    return spawns;
}
