#pragma once
// What a Transition is built from. Every field is optional; the defaults
// move a number from 0 to 1 over 0.25 s.

#include <functional>
#include <string>
#include <vector>

#include "effects/animated_value.h"
#include "engine/core/object.h"
#include "engine/scene/node.h"

struct TransitionOptions {
    enum class ProcessMode { FRAME, PHYSICS };

    /// Node the transition becomes a child of.
    engine::Node* add_to = nullptr;
    std::vector<engine::Handle<engine::Object>> animated_node;
    std::string animated_prop;
    /// Called with the value at every change, before the objects are written.
    std::function<void(const AnimatedValue&)> animated_callback;
    AnimatedValue start = 0.0;
    /// A tween towards it starts at construction when it differs from `start`.
    AnimatedValue target = 1.0;
    double duration = 0.25;
    double delay = 0.0;
    /// Whether the tween advances every frame or every physics step. Physics
    /// steps by default, so timed changes play out the same at any frame rate.
    ProcessMode process_mode = ProcessMode::PHYSICS;
};
