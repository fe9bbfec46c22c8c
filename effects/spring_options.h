#pragma once
// What a Spring is built from. Every field is optional; the defaults make a
// number spring from 0 to 1 with stiffness 170 and damping 25.
//
//     Spring::create({.add_to = this, .animated_node = {sprite},
//                     .animated_prop = "scale", .start = Vec2{1, 1}, .target = Vec2{1, 1}});

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "effects/animated_value.h"
#include "engine/core/object.h"
#include "engine/scene/node.h"

struct SpringOptions {
    /// Node the spring becomes a child of.
    engine::Node* add_to = nullptr;
    /// Objects written at every change (one or a list).
    std::vector<engine::Handle<engine::Object>> animated_node;
    /// Property written on each of them ("scale", "position:y", "modulate:a").
    std::string animated_prop;
    /// Called with the value at every change, after the objects are written.
    std::function<void(const AnimatedValue&)> animated_callback;
    AnimatedValue start = 0.0;
    AnimatedValue target = 1.0;
    /// A number, or a vector of the value's kind acting per component.
    AnimatedValue stiffness = 170.0;
    AnimatedValue damping = 25.0;
    double add_velocity_cooldown = 0.1;
    /// Seconds of spring time before the first step.
    double delay = 0.0;
    /// [min, max]; limits apply only with exactly two entries.
    std::vector<AnimatedValue> clamp_values;
    /// How the spring processes while it moves (ALWAYS keeps it going in pause).
    engine::Node::ProcessMode active_process_mode = engine::Node::ProcessMode::INHERIT;
    /// Switches the animated objects to smoothed drawing between physics steps.
    bool interpolate = true;
    /// Frees the spring when it comes to rest.
    bool auto_destroy = false;
    /// First velocity in units per step; nothing means zero.
    std::optional<AnimatedValue> start_velocity;
};
