#pragma once
// One row of a stats block.

#include <optional>
#include <string>
#include <vector>

#include "engine/math/color.h"
#include "gameplay/health/stats_tag.h"
#include "gameplay/status/status.h"

struct StatsRow {
    /// A translation key (HEALTH, BURN_DAMAGE).
    std::string name;
    /// Formatted text.
    std::string value;
    bool hidden = false;
    std::optional<engine::Color> color;
    bool bold = false;
    std::optional<Status::Type> status_type;
    /// Tags shown in place of the text (the STATUSES row).
    std::vector<StatsTag> tags;
};
