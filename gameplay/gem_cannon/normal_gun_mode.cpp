#include "gameplay/gem_cannon/normal_gun_mode.h"

#include "entities/gem_stash/gem_stash.h"

ENGINE_REGISTER_CLASS(NormalGunMode)

double NormalGunMode::get_shoot_cooldown() const { return 1.0 / (BASE_FIRE_RATE * (1.0 + fire_rate_bonus())); }

void NormalGunMode::tick(double) {
    GemStash* owner = active_stash();
    if (!owner || !should_shoot()) return;
    // Rolled only for a shot that can go, so a held trigger does not drain the level's rolls.
    if (!has_waited(get_shoot_cooldown() * 1000.0) || owner->value < owner->get_coin_cannon_cost()) return;
    shoot(owner->get_aim_position(HOMING_AIM_AHEAD), get_damage());
}

void NormalGunMode::shoot(engine::Vec2 target_position, const DamageRoll& damage) {
    GemStash* owner = active_stash();
    if (!owner || !has_waited(get_shoot_cooldown() * 1000.0)) return;
    if (!owner->spend_gems(owner->get_coin_cannon_cost())) return;
    GunMode::shoot(target_position, damage);
}
