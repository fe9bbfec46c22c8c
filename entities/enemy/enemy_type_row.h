#pragma once
// One row of the enemy catalogue.

#include <array>
#include <string_view>

#include "engine/math/color.h"

struct EnemyTypeRow {
    std::string_view name;
    std::string_view name_plural;
    std::string_view icon;
    engine::Color base_color{1, 1, 1, 1};
    /// Minimum and maximum sideways spread, world units.
    std::array<int, 2> spawn_offset_range{0, 0};
    bool is_boss = false;
    bool is_elite = false;
    int base_gem_drops = 0;
    int base_token_drops = 0;
    int base_max_health = 0;
};
