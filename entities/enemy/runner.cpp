#include "entities/enemy/runner.h"

#include "gameplay/damage/upgrade_values.h"

ENGINE_REGISTER_CLASS(Runner)

void Runner::configure() {
    if (type == Enemies::Types::BASE) {
        type = Enemies::Types::RUNNER;
        movement_velocity = 250;
        core_damage = 1;
        base_explosive_chance = UpgradeValues::current().get_value("EXPLOSIVE_RUNNERS_CHANCE");
    }
    Enemy::configure();
    picture_ = picture_for(direction);
    direction_changed.connect([this](engine::Vec2 o, engine::Vec2 n) { on_direction_changed(o, n); }, this);
}

std::string_view Runner::picture_for(engine::Vec2 d) {
    if (d.x == 1.0f) return "right";
    if (d.x == -1.0f) return "left";
    if (d.y == 1.0f) return "down";
    if (d.y == -1.0f) return "up";
    return "right";
}

void Runner::on_direction_changed(engine::Vec2 old_direction, engine::Vec2 new_direction) {
    // Jump to the angle from the new direction to the old one, then spring back to 0.
    float angle = old_direction.angle() - new_direction.angle();
    while (angle > 3.14159265f) angle -= 6.2831853f;
    while (angle < -3.14159265f) angle += 6.2831853f;
    swing_ = angle;
    swing_velocity_ = 0.0f;
    picture_ = picture_for(new_direction);
    if (sprite) sprite->set_rotation(swing_);
}

void Runner::_physics_process(double delta) {
    Enemy::_physics_process(delta);
    // Rotation spring: stiffness 400, damping 20.
    float dt = float(delta);
    swing_velocity_ += (-400.0f * swing_ - 20.0f * swing_velocity_) * dt;
    swing_ += swing_velocity_ * dt;
    if (sprite) sprite->set_rotation(swing_);
}
