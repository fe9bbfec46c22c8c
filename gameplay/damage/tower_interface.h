#pragma once
// What combat needs of a tower: explosions charge it, a death credits it,
// and the shield tells arrow towers apart.

class Enemy;

class TowerInterface {
public:
    virtual ~TowerInterface() = default;
    virtual bool is_arrow_tower() const { return false; }
    /// Lowers the shot cool-down by `base_seconds` plus the charge upgrades.
    virtual void charge(double base_seconds, bool allow_charge) = 0;
    virtual void register_defeated_enemy(Enemy& enemy) {}
};
