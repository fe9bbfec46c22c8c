#pragma once
// A coloured tag in a stats block (the statuses line of an enemy).

#include <string>

#include "engine/math/color.h"

struct StatsTag {
    std::string name;
    engine::Color color;
};
