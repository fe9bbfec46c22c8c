#pragma once
// One slot of the damage number ring. All slots are made once when the
// manager is set up and reused in ring order, so a hit never allocates.

#include <string>

#include "engine/math/color.h"
#include "engine/math/vec2.h"
#include "gameplay/damage/damage_component.h"

struct DamageNumber {
    /// Font weights: plain numbers and critical ones.
    static constexpr int PLAIN_FONT_WEIGHT = 800;
    static constexpr int CRIT_FONT_WEIGHT = 900;

    bool active = false;
    engine::Vec2 start_position;
    engine::Vec2 position;
    engine::Vec2 target_position;
    engine::Vec2 position_velocity;
    double scale = 0.0;
    double target_scale = 1.0;
    double scale_velocity = 0.0;
    /// The damage shown; a sum once hits have stacked into it.
    double damage = 0.0;
    int stacks = 0;
    int crit_level = 0;
    DamageComponent::DamageReportType report_as = DamageComponent::DamageReportType::NONE;
    bool stackable = false;
    /// Age in seconds.
    double animation_time = 0.0;
    double opacity = 0.0;
    std::string text;
    /// Weight of the interface font: PLAIN_FONT_WEIGHT or CRIT_FONT_WEIGHT.
    int font = PLAIN_FONT_WEIGHT;
    double font_size = 0.0;
    engine::Color fill_color;
    engine::Color shadow_color;
    engine::Vec2 impact_direction;
};
