#pragma once
// EnemyTarget: the player's mark on one enemy. With the targeting upgrade the
// "TARGET" action marks the live enemy nearest the pointer; with the
// auto-target upgrade (or during a replay) the mark passes on by itself to
// the enemy nearest the core. The marked enemy is vulnerable while marked,
// towers and the gem cannon's aim prefer it, and the level can pin its stats.
//
// Marking completes one physics step after it is asked for; each completion
// replaces the vulnerable status of the one before, so at most one exists.
//
// Also the combat model's pick of the nearest live enemy in a shape query
// (find_closest_enemy), which the collision queries leave to their users.

#include <memory>
#include <span>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/object_id.h"
#include "engine/core/signal.h"
#include "engine/core/task.h"
#include "engine/math/vec2.h"
#include "engine/scene/node2d.h"

class CollisionCheck;
class Enemy;
class StatusEntity;
class PolygonNode;

class EnemyTarget : public engine::Node2D {
    ENGINE_CLASS(EnemyTarget, engine::Node2D)

public:
    static constexpr float TARGET_RADIUS = 50.0f;
    static constexpr const char* TARGET_ACTION = "TARGET";

    EnemyTarget();
    ~EnemyTarget() override;

    /// The nearest living enemy in `world` within `radius` of `pos`, skipping
    /// the ids in `excluded_enemies`; null when there is none. Of equally near
    /// ones, the first in the query's grid order.
    static Enemy* find_closest_enemy(const CollisionCheck& world, engine::Vec2 pos, float radius,
                                     std::span<const engine::ObjectId> excluded_enemies = {});

    /// Manual marking allowed (TARGETTING bought), read when the mark is made.
    bool active = false;
    /// Auto-marking allowed (TARGETTING_AUTO bought), read when the mark enters the tree.
    bool has_auto_target_upgrade = false;
    engine::Handle<Enemy> current_target;
    std::shared_ptr<StatusEntity> last_applied_vulnerable_status;

    /// A new enemy is marked (its id).
    engine::Signal<engine::ObjectId> target_changed;
    engine::Signal<> target_removed;

    /// Marks the live enemy nearest the pointer within 50 units, if any.
    void attempt_to_target();
    /// Marks `enemy` one physics step from now (nothing when it is marked already).
    void target(Enemy& enemy);
    /// Releases the mark; with `auto_target`, when auto-marking applies, marks the
    /// live enemy with the highest targeting priority (nearest the core).
    void untarget(bool auto_target = true);
    bool should_auto_target() const;
    Enemy* get_current_target() const;

protected:
    void _ready() override;
    void _exit_tree() override;
    void _physics_process(double delta) override;
    void _input(const engine::InputEvent& event) override;

private:
    struct Link {
        engine::Handle<Enemy> enemy;
        engine::Connection died;
        engine::Connection destroyed;
    };

    engine::Task<> complete_target(engine::Handle<Enemy> enemy);
    engine::Task<> auto_target_after_wave_start();
    void on_enemy_spawned(engine::ObjectId id);
    void on_wave_started(engine::ObjectId level, int wave_index);
    void unlink(const Enemy* enemy);
    void follow_target();

    std::vector<Link> links_;
    std::vector<engine::Connection> static_connections_;
    engine::Handle<PolygonNode> picture_;
    /// Physics steps left on which the mark jumps instead of gliding.
    int jump_steps_ = 0;
};
