#pragma once
// GatlingGunMode (a WIND bank tower): held fire spins the cannon up from 2.25
// to 11.25 shots per second, half a shot per second faster with every shot,
// and the faster it turns the wider its bullets scatter (up to 45 units).
// A pause of more than 0.5 s spins it down by 15 shots per second per second.

#include "gameplay/gem_cannon/gun_mode.h"

class GatlingGunMode : public GunMode {
    ENGINE_CLASS(GatlingGunMode, GunMode)

public:
    static constexpr double BASE_GATLING_FIRE_RATE = BASE_FIRE_RATE * 0.75;
    static constexpr double MAX_FIRE_RATE = BASE_GATLING_FIRE_RATE * 5.0;
    /// Seconds without a shot before the spin-down starts.
    static constexpr double SPIN_DOWN_AFTER = 0.5;
    static constexpr double SPIN_DOWN_RATE_PER_SECOND = 15.0;
    static constexpr double SPIN_UP_RATE_PER_SHOT = 0.5;
    static constexpr double MAX_SPREAD = 45.0;

    /// Shots per second now (before the fire-rate upgrade).
    double fire_rate = BASE_GATLING_FIRE_RATE;

    /// 1 / (fire_rate × (1 + GEM_CANNON_FIRE_RATE)) s.
    double get_shoot_cooldown() const override;
    void tick(double delta) override;
    /// One shot at `target` if the cooldown allows and the stash pays: spins up, then down
    /// for a long pause, and scatters the aim by the spin.
    void gatling_shoot(engine::Vec2 target);
    /// The scatter radius at the current rate.
    double get_spread() const;
};
