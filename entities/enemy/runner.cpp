/*
 * Configures a runner and turns its picture, light occluder and body swing with its walking
 * direction. configure settles the stats, runs the enemy setup and then subscribes to direction
 * changes. Each change picks a picture and kicks a spring, whose callback rotates the sprite back
 * to rest.
 */
#include "entities/enemy/runner.h"

#include "effects/spring.h"
#include "engine/scene/camera.h"
#include "utilities/upgrade_values.h"

ENGINE_REGISTER_CLASS(Runner)

void Runner::configure() {
    // Boss and elite set their type and stats before calling this; without the test they would be
    // overwritten here.
    if (type == Enemies::Types::BASE) {
        type = Enemies::Types::RUNNER;
        movement_velocity = 250;
        core_damage = 1;
        base_explosive_chance = upgrade_values().get_value(UpgradeId::EXPLOSIVE_RUNNERS_CHANCE);
    }
    Enemy::configure();
    picture_ = picture_for(direction);
    if (light_occluder) light_occluder->set_rotation(direction.angle());
    rotation_spring_ = Spring::create({.add_to = this,
                                       .animated_callback =
                                           [this](const AnimatedValue& v) { sprite->set_rotation(float(v.as_number())); },
                                       .start = 0.0,
                                       .target = 0.0,
                                       .stiffness = 400.0,
                                       .damping = 20.0});
    direction_changed.connect([this](engine::Vec2 o, engine::Vec2 n) { on_direction_changed(o, n); }, this);
}

// Exact comparison: a diagonal unit vector or zero falls back to right.
std::string_view Runner::picture_for(engine::Vec2 d) {
    if (d.x == 1.0f) return "right";
    if (d.x == -1.0f) return "left";
    if (d.y == 1.0f) return "down";
    if (d.y == -1.0f) return "up";
    return "right";
}

// From left (pi) to up (-pi/2) the difference is 4.71, wrapped to -1.57, so the swing goes the
// short way round.
void Runner::on_direction_changed(engine::Vec2 old_direction, engine::Vec2 new_direction) {
    // Jump to the angle from the new direction to the old one, then spring back to 0.
    float angle = old_direction.angle() - new_direction.angle();
    while (angle > 3.14159265f) angle -= 6.2831853f;
    while (angle < -3.14159265f) angle += 6.2831853f;
    picture_ = picture_for(new_direction);
    if (light_occluder) light_occluder->set_rotation(new_direction.angle());
    if (rotation_spring_) {
        rotation_spring_->skip_to(double(angle));
        rotation_spring_->set_target(0.0);
    }
}

float Runner::get_swing() const { return rotation_spring_ ? float(rotation_spring_->get_value().as_number()) : 0.0f; }
