#pragma once
// Display hints a source attaches to a hit for its damage number.

#include <optional>

#include "engine/math/color.h"
#include "engine/math/vec2.h"

struct DamageNumberProps {
    engine::Vec2 global_position;
    int crit_level = 0;
    /// Absent: the number's normal colour.
    std::optional<engine::Color> modulate;
    float impact_strength = 80.0f;
    bool show_damage_number = true;
    double delay = 0.0;
    std::optional<int> font_size;
};
