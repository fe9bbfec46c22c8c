/*
 * Flies a node on two springs: the first writes its world position through a callback, the second
 * is read by steer for the stretch. Call start first, since launch and steer pass over a spring
 * that does not exist.
 */
#include "effects/homing_flight.h"

#include <algorithm>

#include "effects/spring.h"
#include "engine/scene/node2d.h"

using engine::Vec2;

void HomingFlight::start(engine::Node2D& shot, const Tuning& tuning) {
    const Vec2 from = shot.get_global_position();
    engine::Handle<engine::Node2D> self(&shot);
    position_spring_ = engine::Handle<Spring>(Spring::create({
        .add_to = &shot,
        .animated_callback =
            [self](const AnimatedValue& v) {
                // The handle makes an update that comes after the shot is freed do nothing.
                if (engine::Node2D* s = self.get()) s->set_global_position(v.as_vec2());
            },
        .start = from,
        .target = from,
        .stiffness = tuning.position_stiffness,
        .damping = tuning.position_damping,
    }));
    scale_spring_ = engine::Handle<Spring>(Spring::create({
        .add_to = &shot,
        .start = Vec2{1.0f, 1.0f},
        .target = Vec2{1.0f, 1.0f},
        .stiffness = tuning.scale_stiffness,
        .damping = tuning.scale_damping,
    }));
}

void HomingFlight::launch(engine::Node2D& shot, Vec2 target) const {
    shot.look_at(target);
    if (Spring* s = position_spring_.get()) s->set_target(target);
    // Stretched along its flight at launch.
    if (Spring* s = scale_spring_.get()) s->add_velocity(Vec2{4.0f, 0.0f});
}

void HomingFlight::steer(engine::Node2D& shot, Vec2 aim) const {
    // The shot only ever stretches along its length.
    const Spring* scale = scale_spring_.get();
    // A spring that swings back below its rest value is held at 1: 0.8 gives 1, while 1.3 stays
    // 1.3.
    const float stretch = scale ? std::max(1.0f, scale->get_value().as_vec2().x) : 1.0f;
    shot.set_scale({stretch, 1.0f});
    shot.look_at(aim);
    if (Spring* s = position_spring_.get()) s->set_target(aim);
}

Vec2 HomingFlight::aim_past(Vec2 here, Vec2 target, float beyond) {
    // From (0, 0) past (30, 40) by 10, the direction is (0.6, 0.8) and the result (36, 48).
    return target + (target - here).normalized() * beyond;
}
