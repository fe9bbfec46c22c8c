#pragma once
// Spring: a damped mass on a spring that moves one value (a number, a 2D or a
// 3D vector) towards a target and writes each new value into a property of
// its animated objects and/or hands it to a callback. It steps on physics
// steps by exactly 1/60 s each (semi-implicit Euler) and switches its own
// processing off when it comes to rest, so idle springs cost nothing.

#include <vector>

#include "effects/spring_options.h"
#include "engine/core/signal.h"
#include "engine/scene/node.h"

class Spring : public engine::Node {
    ENGINE_CLASS(Spring, engine::Node)

public:
    static constexpr int FPS = 60;
    static constexpr double REST_THRESHOLD = 0.01;
    static constexpr double ADD_VELOCITY_COOLDOWN = 0.1;

    /// Builds a spring: writes the start value at once and, unless it starts
    /// at rest, starts moving. Not yet in any tree.
    explicit Spring(const SpringOptions& options = {});
    /// Builds a spring and makes it a child of `options.add_to` (required);
    /// returns it (owned by that parent), or null without a parent.
    static Spring* create(const SpringOptions& options);

    /// Moves the rest point and wakes the spring (delay and velocity are kept).
    void set_target(const AnimatedValue& new_target);
    /// Adds an impulse in units per step; one within the cool-down of the
    /// previous is weakened by (since / cool-down)^2.
    void add_velocity(const AnimatedValue& added_velocity);
    /// Jumps to a value and comes to rest there.
    void skip_to(const AnimatedValue& new_value);
    const AnimatedValue& get_value() const { return value; }
    /// Limits, keeps and writes out a value; target, velocity and rest state stay.
    void set_value(const AnimatedValue& new_value);
    /// The rest switch: true emits `completed` (when it was moving) and stops processing.
    void set_is_completed(bool completed_now);

    /// Emitted each time the spring comes to rest.
    engine::Signal<> completed;

    AnimatedValue start;
    AnimatedValue value;
    AnimatedValue target;
    AnimatedValue stiffness;
    AnimatedValue damping;
    std::vector<AnimatedValue> clamp_values;
    bool should_clamp = false;
    double add_velocity_cooldown = ADD_VELOCITY_COOLDOWN;
    ProcessMode active_process_mode = ProcessMode::INHERIT;
    std::vector<engine::Handle<engine::Object>> animated_nodes;
    std::string animated_prop;
    std::function<void(const AnimatedValue&)> animated_callback;
    bool auto_destroy = false;
    /// Units per simulated second.
    AnimatedValue velocity;
    /// Seconds of processing since construction, starting at minus the delay.
    double elapsed_time = 0.0;
    bool is_completed = false;
    /// The animated objects were switched to smoothed drawing between physics steps.
    bool interpolate = true;
    double last_add_velocity_time = -1.0;

protected:
    void _enter_tree() override;
    void _physics_process(double delta) override;

private:
    void fixed_step();
    void set_processing(bool on);
    bool free_when_in_tree_ = false;
};
