#pragma once
// Core: what the player defends, one per level on the map's CORE cell. It
// holds the level's life: an enemy that reaches the end of its path enters
// the core, costs it the enemy's core damage and is removed; at 0 health the
// level is lost.
//
// This is the core's rule set without its looks or its upgrades' extras
// (heal option, burn pulse, wave burn, tower charge, stats panel), which come
// with the core's own work.

#include <memory>

#include "engine/core/object.h"
#include "engine/math/vec2.h"
#include "engine/scene/node2d.h"
#include "gameplay/damage/damageable.h"

class DamageEntity;
class Enemy;
class HealthComponent;

class Core : public engine::Node2D, public Damageable {
    ENGINE_CLASS(Core, engine::Node2D)

public:
    /// Health every core has before upgrades.
    static constexpr double BASE_HEALTH = 3.0;

    Core();
    ~Core() override;

    /// A map preview's core: inert, registers nowhere.
    bool preview = false;
    /// Total damage taken this level; heals never lower it.
    double health_damaged = 0.0;

    HealthComponent* health_component = nullptr;
    HealthComponent* get_health_component() const override { return health_component; }

    /// 3 + CORE_HEALTH + CORE_HEALTH_2 + CORE_HEALTH_3.
    static double max_health_from_upgrades();

    /// An enemy whose path ends here: the core takes its core damage, the enemy takes a
    /// CORE hit and is removed (also when the core is already at 0).
    void enter_with_enemy(Enemy& enemy);
    /// The lost-health damage factor on every hit on enemies (1.0 without the upgrade).
    double get_bonus_damage_multiplier() const;

    void _enter_tree() override;

private:
    void on_hit(const std::shared_ptr<DamageEntity>& hit);
    void remove_enemy(Enemy& enemy, bool core_alive);

    bool set_up_ = false;
};
