#pragma once
// An area hit and its blast. explode_at shows the blast, hits every enemy of
// the level's world in the circle, charges towers caught in it, and may leave
// a pool or throw fireballs through the world's hooks. The object itself is
// the short-lived blast visual.

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/signal.h"
#include "engine/scene/node2d.h"
#include "effects/combat/explosion_entity.h"
#include "effects/combat/explosion_hit.h"
#include "effects/combat/explosion_options.h"
#include "effects/combat/explosion_type.h"
#include "gameplay/level/level_world.h"

class DamageEntity;
class TowerInterface;

class Explosion : public engine::Node2D {
    ENGINE_CLASS(Explosion, engine::Node2D)

public:
    using ExplosionType = ::ExplosionType;
    static constexpr int EXPLOSION_CHARGE_COOLDOWN_MS = 250;
    static constexpr std::string_view LAST_EXPLOSION_CHARGE_TIME_KEY = "last_explosion_charge_time";
    static constexpr int MAX_RESULTS = 32;
    static constexpr float FIREBALL_DISTANCE = 500.0f;

    struct StaticSignals {
        engine::Signal<engine::Handle<engine::Node>, std::shared_ptr<DamageEntity>, ExplosionEntity> hit;
    };
    static inline StaticSignals static_signals;

    using FireballSpawner = LevelWorld::FireballSpawner;
    using SlowZoneMaker = LevelWorld::SlowZoneMaker;
    /// Throws one fireball into `world`'s level from `start` to `target` (level coordinates).
    using FireballThrower = std::function<void(LevelWorld& world, engine::Vec2 start, engine::Vec2 target,
                                               double burn_damage, double explosion_damage)>;
    /// The fireball of every level whose world has no spawner of its own; the fire tower's ball
    /// installs it at start-up. Returns the one it replaces.
    static FireballThrower set_fireball_spawner(FireballThrower thrower);

    Explosion();

    int radius = 100;
    double duration = 0.35;
    /// Progress of the blast, 0 to 1.
    double time = 0.0;

    /// The blast at world point `pos` in `world`'s level.
    static std::vector<ExplosionHit> explode_at(LevelWorld& world, engine::Vec2 pos, const ExplosionEntity& explosion);
    /// Charges one tower, at most once per cooldown.
    static void handle_tower_hit(LevelWorld& world, TowerInterface& tower, engine::ObjectId tower_id);
    static void roll_for_pool(LevelWorld& world, engine::Vec2 pos);
    static void roll_for_fireball(LevelWorld& world, double damage, engine::Vec2 pos, engine::Vec2 direction);
    static void spawn_fireball(LevelWorld& world, double explosion_damage, engine::Vec2 pos, engine::Vec2 direction);
    /// A slow zone at the end of the frame (explosions' pools and slowed enemies' deaths).
    static void create_slow_zone(LevelWorld& world, engine::Vec2 world_position);
    /// Game time in ms of the tower's last explosion charge in the level; 0 when never.
    static double get_last_charge_time(const LevelWorld& world, engine::ObjectId tower_id);

protected:
    void _enter_tree() override;
    void _process(double delta) override;
    void _draw(engine::Canvas& canvas) override;
};
