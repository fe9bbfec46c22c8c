#pragma once
// GemCannonBullet: the homing shot of the normal and gatling modes. It
// springs towards the point it was fired at (overshooting a little so it
// flies through rather than stopping short) and, once close, hits the live
// enemy nearest that point within 75 units, whoever it was aimed at, or
// nothing. Either way it goes in the same step. Lives under the level.
//
// It flies from the wallet's place in the level, which decides when and whom
// it hits, drawn or headless; it is drawn leaving the cannon as the player
// sees it (the display's wallet) and joins its true path as it nears its
// target.

#include <memory>
#include <optional>

#include "effects/homing_flight.h"
#include "engine/core/signal.h"
#include "engine/math/vec2.h"
#include "engine/scene/node2d.h"
#include "entities/tower/damage_roll.h"

class DamageEntity;
class Enemy;
class GemStash;
class LevelWorld;
namespace engine {
class Canvas;
}

class GemCannonBullet : public engine::Node2D {
    ENGINE_CLASS(GemCannonBullet, engine::Node2D)

public:
    using Scene = engine::PackedScene<GemCannonBullet>;

    static constexpr double POSITION_STIFFNESS = 125.0;
    static constexpr double POSITION_DAMPING = 15.0;
    static constexpr double SCALE_STIFFNESS = 200.0;
    static constexpr double SCALE_DAMPING = 15.0;
    /// How far past its target the bullet aims.
    static constexpr float AIM_BEYOND = 25.0f;
    /// Distance to the aim point at which the bullet resolves.
    static constexpr float RESOLVE_DISTANCE = 50.0f;
    /// How far from its target point the bullet finds an enemy.
    static constexpr float HIT_RADIUS = 75.0f;

    GemCannonBullet();
    ~GemCannonBullet() override;

    /// Makes a bullet of `shooter` at world point `from`, adds it to the shooter's level and
    /// launches it at `target` (world). It is drawn from `drawn_from` (world; `from` when not
    /// given). Null outside a level.
    static GemCannonBullet* fire(GemStash& shooter, engine::Vec2 from, const DamageRoll& damage, engine::Vec2 target,
                                 std::optional<engine::Vec2> drawn_from = std::nullopt);

    engine::Vec2 target_position;
    engine::Handle<GemStash> shooter_node;
    DamageRoll damage;
    /// The bullet hit this enemy with this hit (after the damage was applied).
    engine::Signal<Enemy*, std::shared_ptr<DamageEntity>> hit;

    /// The live enemy of `world` nearest `point` whose centre is within HIT_RADIUS, or null (the
    /// rail strike finds its enemy the same way). Read it at once.
    static Enemy* find_target(const LevelWorld& world, engine::Vec2 point);

    /// Sets the target (world) and launches; the bullet must be in the level already.
    void shoot_at(engine::Vec2 pos);
    /// Where it is drawn now (world): its place, shifted towards where it was drawn leaving.
    engine::Vec2 get_drawn_position() const;

protected:
    void _ready() override;
    void _physics_process(double delta) override;
    void _draw(engine::Canvas& canvas) override;

private:
    void resolve();

    HomingFlight flight_;
    engine::Vec2 start_position_;
    /// From where it flies to where it was drawn leaving (world).
    engine::Vec2 drawn_offset_;
    /// Share of that offset it is drawn with: 1 at launch, falling as it nears its target.
    float drawn_share_ = 1.0f;
    bool launched_ = false;
    bool resolved_ = false;
};
