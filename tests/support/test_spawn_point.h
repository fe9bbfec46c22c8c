#pragma once
// A spawn point for combat test levels: the paths it was given, handed out in
// turn (or the one an index asks for), and the jump coordinates leapers use.

#include <vector>

#include "engine/math/vec2.h"
#include "engine/scene/node2d.h"
#include "gameplay/level/level_interface.h"

namespace test_support {

class TestSpawnPoint : public engine::Node2D, public LevelInterface::SpawnPointInterface {
public:
    std::vector<std::vector<engine::Vec2>> paths;
    std::vector<engine::Vec2> jump_coords;
    int next_index = 0;

    int get_spawn_index() override { return next_index++; }
    LevelInterface::EnemyPath get_path_for_enemy(const Enemy&, int index_override) override {
        if (paths.empty()) return {};
        const int n = static_cast<int>(paths.size());
        int i = index_override >= 0 ? index_override % n : (next_index - 1) % n;
        if (i < 0) i = 0;
        return {paths[static_cast<size_t>(i)], i};
    }
    const std::vector<engine::Vec2>& get_jump_world_coords() const override { return jump_coords; }
};

} // namespace test_support
