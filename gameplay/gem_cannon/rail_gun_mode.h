#pragma once
// RailGunMode (a LIGHT bank tower): one heavy instant strike every 5 / (1 +
// r) s for 5 gems more than a shot. A bolt runs from the stash to the aim
// point and bends to the live enemy nearest it (within 75 units), which takes
// a hit rolled around 1000. The stash shows the reload as its cooldown fill.

#include "gameplay/gem_cannon/gun_mode.h"

class RailGunMode : public GunMode {
    ENGINE_CLASS(RailGunMode, GunMode)

public:
    static constexpr double RAILGUN_BASE_DAMAGE = 1000.0;
    static constexpr double BASE_COOLDOWN_S = 5.0;
    /// Gems a rail shot costs on top of one shot's cost.
    static constexpr int64_t EXTRA_COST = 5;
    static constexpr float LINE_WIDTH = 48.0f;
    static constexpr double STRIKE_DURATION = 0.5;
    /// Camera shake per crit level, and its cap.
    static constexpr float SHAKE_PER_CRIT_LEVEL = 10.0f;
    static constexpr float MAX_SHAKE = 30.0f;

    /// Set by a shot, cleared with the reload effects just before the cooldown ends.
    bool is_on_cooldown = false;

    /// Shows the stash's cooldown fill.
    void setup(GemStash& owner) override;
    /// 5 / (1 + GEM_CANNON_FIRE_RATE) s.
    double get_shoot_cooldown() const override;
    void tick(double delta) override;
    /// The strike at `target` (world): refused within the cooldown or when the stash cannot pay.
    void shoot(engine::Vec2 target, const DamageRoll& damage) override;
    /// The shake strength of a strike with this roll.
    static float get_shake_strength(const DamageRoll& damage);
};
