#pragma once
// What the stats panel shows for a tower, an enemy or the core.

#include <string>
#include <vector>

#include "engine/core/object_id.h"
#include "gameplay/enchant/enchants.h"
#include "gameplay/health/stats_row.h"

struct StatsBlock {
    std::string title;
    std::vector<StatsRow> items;
    std::vector<StatsRow> damage_items;
    std::vector<StatsRow> bottom_items;
    /// Towers: their enchant and its node (invalid without one).
    Enchants::Type enchant = Enchants::Type::NONE;
    engine::ObjectId enchant_node = engine::INVALID_OBJECT_ID;
};
