#pragma once
// What combat needs of its level: its world (generator, shape queries, pools,
// per-level records), mode, core, wallet, meters, camera and spawn points.
// The level's node implements it; test levels implement the few parts a test
// uses. Entities find their level through the tree (LevelInterface::of), so
// two levels side by side never share anything.

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/signal.h"
#include "engine/math/vec2.h"
#include "engine/random/rng.h"
#include "entities/enemy/enemies.h"
#include "entities/tower/tower_type.h"
#include "gameplay/enchant/enchants.h"
#include "utilities/tokens.h"

namespace engine {
class Node;
class Node2D;
}
class Enemy;
class DamageComponent;
class LevelWorld;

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

    /// What the player did, kept in the level's action list (scenarios and analytics read it).
    enum class ActionType { BUILD_TOWER, UPGRADE_TOWER, DEMOLISH_TOWER, ENCHANT_TOWER, UNLOCK_BUILD_POINT };
    struct PlayerAction {
        ActionType type = ActionType::BUILD_TOWER;
        /// The cell of the tower or build point.
        engine::Vec2i coords;
        /// Builds and demolitions name the tower kind.
        std::optional<TowerType> tower_type;
        /// Enchants name the enchant.
        std::optional<Enchants::Type> enchant;
    };

    /// Whether a level plays (its generator serves code without a node at hand) or only shows a map.
    enum class Role { RUNNING, PREVIEW };
    /// The group running levels join (one per tree at a time is expected).
    static constexpr std::string_view RUNNING_GROUP = "running_level";

    /// `self`: the level's own node, a base declared before this one; `seed`: the level's generator.
    LevelInterface(engine::Node& self, uint64_t seed, Role role = Role::RUNNING);
    virtual ~LevelInterface();
    LevelInterface(const LevelInterface&) = delete;
    LevelInterface& operator=(const LevelInterface&) = delete;

    /// The level `node` is in (`node` itself included), or null outside a level.
    static LevelInterface* of(const engine::Node* node);
    /// The running level of the current tree, or null.
    static LevelInterface* running();
    /// The generator of the level `node` is in; without one, that of the running level of the
    /// current tree; outside any level a fixed fallback (seed 0).
    static engine::Rng& rng_of(const engine::Node* node);
    /// For code with no node at hand: the running level's generator (or the fallback).
    static engine::Rng& rng() { return rng_of(nullptr); }

    /// The level's own world; it lives exactly as long as the level.
    LevelWorld& world() { return *world_; }
    const LevelWorld& world() const { return *world_; }
    Role role() const { return role_; }

    /// The level's node: effects and explosions are added to it, in its coordinates.
    virtual engine::Node2D* get_level_node() = 0;
    /// The level's seeded generator (its world's).
    engine::Rng& get_rng();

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
    /// Takes `amount` gems from the wallet; false, with nothing taken, when it holds fewer.
    virtual bool spend_gems(int64_t amount) { return false; }
    /// Adds `amount` gems to the wallet at once.
    virtual void gain_gems(int64_t amount) {}

    // --- towers --------------------------------------------------------------------
    /// Whether the level has finished its set-up. Until then towers wait for `became_ready`.
    virtual bool is_level_ready() const { return true; }
    /// Emitted once when the set-up is done (the level emits it).
    engine::Signal<> became_ready;
    /// A tower starts counting as standing (its id is kept, never the pointer).
    virtual void register_built_tower(engine::Node& tower) {}
    /// A tower no longer stands.
    virtual void remove_tower(engine::Node& tower) {}
    /// Towers of `type` standing now.
    virtual int get_built_tower_count(TowerType type) const { return 0; }
    /// Appends to the level's action list.
    virtual void register_action(const PlayerAction& action) {}
    /// True while a started wave still has live or queued enemies.
    virtual bool is_any_wave_in_progress() const { return false; }
    /// Emitted with the id of each enemy the level releases (the level emits it).
    engine::Signal<engine::ObjectId> enemy_spawned;
    /// The enemy the player marked, or null. Read it at once; never keep it.
    virtual Enemy* get_marked_enemy() const { return nullptr; }
    /// The level's living enemies by spawn index (equal indices in the order they entered),
    /// worked out once per physics step. The level's spawn manager answers this where there is
    /// one; the default gathers this level's members of the "enemies" group. Read the list at
    /// once; never keep its pointers.
    virtual std::vector<Enemy*> get_alive_enemies_sorted_by_spawn_index() const;
    /// The token kind this level gives for enemies of `enemy_type` (bank tower tokens): BASIC unless
    /// the level says otherwise.
    virtual Tokens::Types get_enemy_token_type(Enemies::Types enemy_type) const { return Tokens::Types::BASIC; }

    /// Converts a world point to the level node's own coordinates.
    engine::Vec2 to_level_local(engine::Vec2 world_point);

private:
    std::unique_ptr<LevelWorld> world_;
    Role role_;
    /// The spawn-order list of the physics frame `alive_frame_` (ids: enemies may go meanwhile).
    mutable std::vector<engine::ObjectId> alive_in_spawn_order_;
    mutable uint64_t alive_frame_ = ~uint64_t(0);
};
