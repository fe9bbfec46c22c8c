#pragma once
// NormalGunMode: the cannon every level starts with. While SHOOT is held (or
// auto-shoot has a target) it fires a homing bullet every 1 / (3 × (1 + r))
// s, each costing one shot's gems.

#include "gameplay/gem_cannon/gun_mode.h"

class NormalGunMode : public GunMode {
    ENGINE_CLASS(NormalGunMode, GunMode)

public:
    /// 1 / (3.0 × (1 + GEM_CANNON_FIRE_RATE)) s.
    double get_shoot_cooldown() const override;
    void tick(double delta) override;
    /// Refuses within the cooldown and when the stash cannot pay, else fires the homing shot.
    void shoot(engine::Vec2 target_position, const DamageRoll& damage) override;
};
