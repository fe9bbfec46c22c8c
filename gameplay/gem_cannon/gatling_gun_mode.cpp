/*
 * Turns held fire into single shots whose rate carries over from one shot to the next. Each tick
 * passes an aim point to the shot routine, which checks the cooldown, takes the gems, updates the
 * rate and scatters the aim. The rate feeds both the next cooldown and the spread.
 */
#include "gameplay/gem_cannon/gatling_gun_mode.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "entities/gem_stash/gem_stash.h"
#include "gameplay/level/level_interface.h"

ENGINE_REGISTER_CLASS(GatlingGunMode)

double GatlingGunMode::get_shoot_cooldown() const { return 1.0 / (fire_rate * (1.0 + fire_rate_bonus())); }

void GatlingGunMode::tick(double) {
    GemStash* owner = active_stash();
    if (!owner || !should_shoot()) return;
    gatling_shoot(owner->get_aim_position(HOMING_AIM_AHEAD));
}

double GatlingGunMode::get_spread() const {
    const double t = (fire_rate - BASE_GATLING_FIRE_RATE) / (MAX_FIRE_RATE - BASE_GATLING_FIRE_RATE);
    return MAX_SPREAD * t;
}

void GatlingGunMode::gatling_shoot(engine::Vec2 target) {
    GemStash* owner = active_stash();
    if (!owner) return;
    const double elapsed = now_ms() - last_shoot_time;
    if (!has_waited(get_shoot_cooldown() * 1000.0)) return;
    if (!owner->spend_gems(owner->get_coin_cannon_cost())) return;
    const DamageRoll damage = get_damage();
    // This shot's spin-up counts before a long pause's spin-down is taken off.
    fire_rate = std::min(fire_rate + SPIN_UP_RATE_PER_SHOT, MAX_FIRE_RATE);
    // The whole pause counts, not just the part past 0.5 s: at 11.25, a pause of 0.6 s takes off 9
    // and lands on 2.25.
    if (elapsed > SPIN_DOWN_AFTER * 1000.0)
        fire_rate = std::max(fire_rate - SPIN_DOWN_RATE_PER_SECOND * elapsed / 1000.0, BASE_GATLING_FIRE_RATE);
    const double spread = get_spread();
    if (spread > 0.0) {
        // Only the direction is random; the offset is always the full spread, 22.5 units at a rate
        // of 6.75.
        const double angle = double(LevelInterface::rng_of(owner).randf()) * 2.0 * std::numbers::pi;
        target += engine::Vec2{float(std::cos(angle)), float(std::sin(angle))} * float(spread);
    }
    GunMode::shoot(target, damage);
}
