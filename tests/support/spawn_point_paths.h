#pragma once
// Combat tests use real spawn points outside any map: they keep the paths they
// are given. add_path gives one path to every kind of enemy.

#include <utility>
#include <vector>

#include "engine/math/vec2.h"
#include "entities/spawn_point/spawn_point.h"

namespace test_support {

/// Appends `path` to the sharp, rounded and leaper lists alike.
inline void add_path(SpawnPoint& spawn_point, std::vector<engine::Vec2> path) {
    spawn_point.paths.push_back(path);
    spawn_point.rounded_paths.push_back(path);
    spawn_point.leaper_paths.push_back(std::move(path));
}

} // namespace test_support
