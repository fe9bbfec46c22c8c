#pragma once
// What the endless generator needs to know of the level's spawn points: the
// regular (non-leaper) ones by their place among all spawn points, and the
// spawn manager's rotation for an entry without its own spawn point. The
// running level fills it from its spawn manager; from_config gives the same
// answers from the level's row for tests, benchmarks and tools.

#include <cstdint>
#include <functional>
#include <vector>

#include "entities/enemy/enemies.h"

class LevelConfig;

struct EndlessSpawnSite {
    /// Places of the regular spawn points among all spawn points, in the spawn manager's order.
    std::vector<int> regular_spawn_point_indices;
    /// The spawn point a spawn of `type` without its own index takes at running spawn index `spawn_index`.
    std::function<int(Enemies::Types type, std::int64_t spawn_index)> implicit_spawn_point_index;

    int implicit_index(Enemies::Types type, std::int64_t spawn_index) const {
        return implicit_spawn_point_index ? implicit_spawn_point_index(type, spawn_index) : 0;
    }

    /// From the row alone: the regular spawn points are the first
    /// spawn_point_count - leaper_spawn_point_count, the leaper ones follow, and
    /// the rotations are the row's lists or those defaults.
    static EndlessSpawnSite from_config(const LevelConfig& config);
};
