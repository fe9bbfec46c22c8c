#pragma once
// Transition: moves one value from where it is to a target in a fixed time,
// on a straight line in time, writing every step into a property of its
// animated objects and/or handing it to a callback. Each set_target to a
// different value starts a new tween (after `delay`, over `duration`) from
// the value at that moment; the tween pauses with the transition's parent.

#include "effects/transition_options.h"
#include "engine/core/signal.h"
#include "engine/scene/node.h"

class Transition : public engine::Node {
    ENGINE_CLASS(Transition, engine::Node)

public:
    using TweenProcessMode = TransitionOptions::ProcessMode;

    /// Builds a transition: writes the start value at once and starts
    /// towards the target when it differs. Not yet in any tree.
    explicit Transition(const TransitionOptions& options = {});
    /// Builds one as a child of `options.add_to` (required); null without it.
    static Transition* create(const TransitionOptions& options);

    /// Starts moving from the current value; a running tween stops where it
    /// is without `finished`. No tween (and no `finished`) when equal.
    void set_target(const AnimatedValue& new_target);
    /// Jumps to a value and stays there; emits nothing.
    void skip_to(const AnimatedValue& new_value);
    /// For tweens started by later set_target calls.
    void set_duration(double new_duration) { duration = new_duration; }
    /// Sets and writes out a value; target and tween stay.
    void set_value(const AnimatedValue& new_value);
    const AnimatedValue& get_value() const { return value; }
    const AnimatedValue& get_target() const { return target; }
    /// True while a tween runs.
    bool is_moving() const { return tween_.running; }

    /// Emitted when a tween reaches its target.
    engine::Signal<> finished;

    AnimatedValue start;
    AnimatedValue value;
    AnimatedValue target;
    double duration = 0.25;
    double delay = 0.0;
    std::vector<engine::Handle<engine::Object>> animated_nodes;
    std::string animated_prop;
    std::function<void(const AnimatedValue&)> animated_callback;
    TweenProcessMode tween_process_mode = TweenProcessMode::PHYSICS;

protected:
    void _process(double delta) override;
    void _physics_process(double delta) override;

private:
    struct Tween {
        bool running = false;
        AnimatedValue from;
        AnimatedValue to;
        double delay = 0.0;
        double duration = 0.0;
        double elapsed = 0.0;
    };
    void advance(double delta);
    void stop_tween();

    Tween tween_;
};
