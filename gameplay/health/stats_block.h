#pragma once
// What the stats panel shows for a tower, an enemy or the core.

#include <string>
#include <vector>

#include "gameplay/health/stats_row.h"

struct StatsBlock {
    std::string title;
    std::vector<StatsRow> items;
    std::vector<StatsRow> damage_items;
    std::vector<StatsRow> bottom_items;
};
