#pragma once
// What the multi-part bosses need of the running level beyond the combat
// level interface: the spawn manager's registry, the boss bar's binding to a
// shared pool, the level's spawn points and which level it is. The level
// implements it beside LevelInterface; without it the bosses still fight,
// and only these services are skipped.

#include <string_view>
#include <vector>

#include "gameplay/level/level_interface.h"

namespace engine {
class Node;
}
class Enemy;
class HealthComponent;

class BossLevelServices {
public:
    virtual ~BossLevelServices() = default;

    /// The services of the level `node` is in, or null when it offers none.
    static BossLevelServices* of(const engine::Node* node) {
        return dynamic_cast<BossLevelServices*>(LevelInterface::of(node));
    }

    /// Hands an enemy made outside the spawn queue to the spawn manager (counted and tracked).
    virtual void register_spawned_enemy(Enemy& enemy) = 0;
    /// No spawn is queued any more.
    virtual bool is_spawn_queue_empty() const = 0;
    /// The enemies the spawn manager still tracks (valid for the current call only).
    virtual std::vector<Enemy*> get_active_enemies() const = 0;
    /// Rebinds the boss health bar to a shared pool.
    virtual void set_boss_health_component(HealthComponent& pool) = 0;
    /// The spawn manager's spawn points in registration order.
    virtual std::vector<engine::Node*> get_spawn_points() const = 0;
    /// The running level's string id ("LEVEL_10").
    virtual std::string_view get_level_id() const = 0;
};
