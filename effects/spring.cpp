/*
 * Integrates a damped spring on physics steps and pushes each new value to objects and a callback.
 * The physics callback counts time and gates fixed_step, which turns distance and velocity into a
 * new velocity and passes the moved value to set_value for limiting and writing. Rest is a flag
 * paired with physics processing; set_is_completed switches both, so set_target and add_velocity
 * use it to wake a resting spring.
 */
#include "effects/spring.h"

#include "engine/core/log.h"
#include "engine/scene/canvas_item.h"

ENGINE_REGISTER_CLASS(Spring)

Spring::Spring(const SpringOptions& o) : Node("Spring") {
    set_processing(false);
    start = o.start;
    target = o.target;
    stiffness = o.stiffness;
    damping = o.damping;
    add_velocity_cooldown = o.add_velocity_cooldown;
    // With a delay of 0.5 the clock starts at -0.5, and no spring step runs until it rises above
    // zero.
    elapsed_time = -o.delay;
    clamp_values = o.clamp_values;
    should_clamp = clamp_values.size() == 2;
    active_process_mode = o.active_process_mode;
    animated_nodes = o.animated_node;
    animated_prop = o.animated_prop;
    animated_callback = o.animated_callback;
    interpolate = o.interpolate;
    auto_destroy = o.auto_destroy;
    // Springs move their objects once per physics step; smoothing makes that look even above 60 fps.
    if (interpolate)
        for (const auto& h : animated_nodes)
            if (auto* item = engine::object_cast<engine::CanvasItem>(h.get())) item->set_physics_interpolated(true);
    // The option is in units per step, the field in units per second: 0.5 becomes 30.
    velocity = (o.start_velocity ? *o.start_velocity : start.zero()) * FPS;
    set_value(start);
    if ((target - value).is_below(REST_THRESHOLD)) {
        is_completed = true;
        completed.emit();
        if (auto_destroy) free_when_in_tree_ = true;
    } else {
        set_processing(true);
    }
}

Spring* Spring::create(const SpringOptions& options) {
    if (!options.add_to) {
        engine::log_warning("Spring::create needs add_to");
        return nullptr;
    }
    return options.add_to->make_child<Spring>(options);
}

void Spring::_enter_tree() {
    if (free_when_in_tree_) {
        free_when_in_tree_ = false;
        queue_free();
    }
}

void Spring::set_processing(bool on) {
    if (on) set_process_mode(active_process_mode);
    set_physics_process(on);
}

void Spring::_physics_process(double delta) {
    elapsed_time += delta;
    if (elapsed_time > 0.0 && !is_completed) fixed_step();
}

void Spring::fixed_step() {
    AnimatedValue displacement = target - value;
    // Both must be small, or a spring rushing through its target would stop there.
    if (displacement.is_below(REST_THRESHOLD) && velocity.is_below(REST_THRESHOLD)) {
        skip_to(target);
        return;
    }
    // Accelerations use the old velocity, the move uses the new one. From 0 to 1 with stiffness
    // 170, the first step gives velocity 170 / 60 = 2.83 and value 0.047.
    AnimatedValue next_velocity = velocity;
    for (int i = 0; i < velocity.components(); ++i) {
        double accel = stiffness.component_or_scalar(i) * displacement.c[i] - velocity.c[i] * damping.component_or_scalar(i);
        next_velocity.c[i] += accel / FPS;
    }
    velocity = next_velocity;
    set_value(value + velocity / FPS);
}

void Spring::set_value(const AnimatedValue& new_value) {
    AnimatedValue v = new_value;
    if (should_clamp) {
        if (v.ordered_below(clamp_values[0])) v = clamp_values[0];
        else if (clamp_values[1].ordered_below(v)) v = clamp_values[1];
    }
    value = v;
    write_animated_objects(animated_nodes, animated_prop, value);
    if (animated_callback) animated_callback(value);
}

void Spring::set_target(const AnimatedValue& new_target) {
    target = new_target;
    set_is_completed(false);
}

void Spring::add_velocity(const AnimatedValue& added_velocity) {
    AnimatedValue impulse = added_velocity;
    double since = elapsed_time - last_add_velocity_time;
    // An impulse 0.05 s after the last, with a cool-down of 0.1, keeps a quarter of its strength;
    // a negative time means no earlier one counts.
    if (since < add_velocity_cooldown && last_add_velocity_time >= 0.0) {
        double f = since / add_velocity_cooldown;
        impulse = impulse * (f * f);
    }
    last_add_velocity_time = elapsed_time;
    velocity = velocity + impulse * FPS;
    set_is_completed(false);
}

void Spring::skip_to(const AnimatedValue& new_value) {
    set_value(new_value);
    target = new_value;
    velocity = velocity.zero();
    // Forgetting the last impulse lets the next one act at full strength.
    last_add_velocity_time = -1.0;
    if (!is_completed) set_is_completed(true);
}

void Spring::set_is_completed(bool completed_now) {
    if (completed_now) {
        if (is_completed) return;
        is_completed = true;
        // Processing goes off before the signal, so a listener that calls set_target leaves the
        // spring awake.
        set_processing(false);
        completed.emit();
        if (auto_destroy) {
            if (is_inside_tree()) queue_free();
            else free_when_in_tree_ = true;
        }
    } else {
        is_completed = false;
        set_processing(true);
    }
}
