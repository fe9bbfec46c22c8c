#pragma once
// What combat needs of the running level: its generator, mode, core, wallet,
// meters, camera and spawn points. The level implements it and makes itself
// active while it runs; test levels implement the few parts a test uses.
//
// Class-wide state that belongs to one level (tower charge times, explosive
// chances) compares level_serial() with the serial it was filled under and
// starts afresh when they differ.

#include <cstdint>
#include <vector>

#include "engine/core/object.h"
#include "engine/math/vec2.h"
#include "engine/random/rng.h"

namespace engine {
class Node;
class Node2D;
}
class Enemy;
class DamageComponent;

class LevelInterface {
public:
    /// A path a spawn point hands an enemy.
    struct EnemyPath {
        std::vector<engine::Vec2> path;
        int path_index = 0;
    };

    /// What an enemy needs of the spawn point that released it.
    class SpawnPointInterface {
    public:
        virtual ~SpawnPointInterface() = default;
        /// The next running number of this spawn point, from 0.
        virtual int get_spawn_index() = 0;
        /// The path for `enemy` (by its kind), index `index_override` or the enemy's turn.
        virtual EnemyPath get_path_for_enemy(const Enemy& enemy, int index_override) = 0;
        /// World points of the jump cells.
        virtual const std::vector<engine::Vec2>& get_jump_world_coords() const = 0;
    };

    virtual ~LevelInterface() = default;

    /// The running level, or null outside a level.
    static LevelInterface* active_level();
    /// Makes `level` (a node that implements this interface) the running level; null ends it.
    static void set_active_level(engine::Node* level);
    /// Changes whenever the active level changes.
    static uint64_t level_serial() { return serial_; }
    /// The running level's generator; outside a level a fixed fallback (seed 0).
    static engine::Rng& rng();

    /// The level's node: effects and explosions are added to it, in its coordinates.
    virtual engine::Node2D* get_level_node() = 0;
    virtual engine::Rng& get_rng() = 0;

    virtual bool is_game_over() const { return false; }
    virtual bool is_hard_mode() const { return false; }
    virtual bool is_artifact_level() const { return false; }
    virtual bool is_any_endless_mode() const { return false; }
    /// The mode's health factor of wave `wave_index`.
    virtual double get_base_health_multiplier(int wave_index) const { return 1.0; }
    /// The endless boss health factor of wave `wave_index`.
    virtual double get_boss_health_multiplier(int wave_index) const { return 1.0; }

    virtual DamageComponent* get_global_damage_component() { return nullptr; }
    virtual void register_defeated_enemy(Enemy& enemy, bool get_rewards) {}

    /// The core takes `enemy` in (and with it the hit, the defeat and its destruction).
    virtual void core_enter_with_enemy(Enemy& enemy) {}
    virtual double get_core_bonus_damage_multiplier() const { return 1.0; }

    virtual void boss_health_bar_appear(Enemy& boss) {}
    /// The player's mark is on `enemy`.
    virtual bool is_marked_enemy(const Enemy& enemy) const { return false; }
    virtual void untarget_marked_enemy() {}
    /// Asks the stats panel to refresh if it shows `object`.
    virtual void update_stats(engine::Object& object, bool throttle) {}
    virtual void shake_camera(engine::Vec2 direction, float intensity) {}
    /// Gems in the wallet.
    virtual double get_gem_stash_value() const { return 0.0; }
    /// Drops `count` gems at `position` (world).
    virtual void drop_gems(int count, engine::Vec2 position) {}
    /// Converts a world point to the level node's own coordinates.
    engine::Vec2 to_level_local(engine::Vec2 world_point);

private:
    static inline engine::ObjectId active_id_ = engine::INVALID_OBJECT_ID;
    static inline LevelInterface* active_ = nullptr;
    static inline uint64_t serial_ = 0;
};
