/*
 * Moves a value linearly to a target over a fixed time. set_target copies the end points, delay
 * and duration into tween_, and the frame or physics callback, whichever fits the chosen mode,
 * drives advance, which interpolates and hands each value to set_value. stop_tween clears the
 * running flag and both processing switches together.
 */
#include "effects/transition.h"

#include "engine/core/log.h"

ENGINE_REGISTER_CLASS(Transition)

Transition::Transition(const TransitionOptions& o) : Node("Transition") {
    start = o.start;
    target = o.target;
    duration = o.duration;
    delay = o.delay;
    tween_process_mode = o.process_mode;
    animated_nodes = o.animated_node;
    animated_prop = o.animated_prop;
    animated_callback = o.animated_callback;
    // set_target compares against value, so the start must be in place first.
    set_value(start);
    set_target(target);
}

Transition* Transition::create(const TransitionOptions& options) {
    if (!options.add_to) {
        engine::log_warning("Transition::create needs add_to");
        return nullptr;
    }
    return options.add_to->make_child<Transition>(options);
}

void Transition::set_target(const AnimatedValue& new_target) {
    target = new_target;
    stop_tween();
    if (value == target) return;
    // The tween pauses with whatever holds the transition.
    set_process_mode(ProcessMode::INHERIT);
    tween_ = Tween{true, value, target, delay, duration, 0.0};
    if (tween_process_mode == TweenProcessMode::PHYSICS) set_physics_process(true);
    else set_process(true);
}

void Transition::skip_to(const AnimatedValue& new_value) {
    stop_tween();
    set_value(new_value);
    target = new_value;
}

void Transition::set_value(const AnimatedValue& new_value) {
    value = new_value;
    if (animated_callback) animated_callback(value);
    write_animated_objects(animated_nodes, animated_prop, value);
}

void Transition::stop_tween() {
    tween_.running = false;
    set_process(false);
    set_physics_process(false);
}

void Transition::_process(double delta) {
    if (tween_process_mode == TweenProcessMode::FRAME) advance(delta);
}

void Transition::_physics_process(double delta) {
    if (tween_process_mode == TweenProcessMode::PHYSICS) advance(delta);
}

void Transition::advance(double delta) {
    if (!tween_.running) return;
    tween_.elapsed += delta;
    double moving = tween_.elapsed - tween_.delay;
    if (moving < 0.0) return;
    // With delay 0.1 and duration 0.25, an elapsed 0.225 gives t = 0.5; a zero duration finishes
    // at once and avoids the division.
    double t = tween_.duration > 0.0 ? moving / tween_.duration : 1.0;
    // The margin absorbs rounding in the summed deltas, which could otherwise cost an extra step.
    if (t >= 1.0 - 1e-9) {
        // Stopping before the signal lets a listener call set_target without its new tween being
        // cancelled.
        stop_tween();
        set_value(tween_.to);
        finished.emit();
        return;
    }
    set_value(tween_.from.lerp(tween_.to, t));
}
