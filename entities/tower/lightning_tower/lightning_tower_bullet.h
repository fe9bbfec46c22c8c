#pragma once
// LightningTowerBullet: one discharge of a lightning tower. It does all its
// work in the step it is fired: one roll for the whole chain, the first hit,
// the jumps in spawn order with their falloff and free extra jumps, the
// status spread, the crit charge and the pooled bolt that shows the chain.
// Then it goes. It sits at the level's origin and draws in world coordinates.

#include <set>
#include <vector>

#include "engine/core/object.h"
#include "engine/math/vec2.h"
#include "engine/scene/node2d.h"
#include "entities/tower/damage_roll.h"

class Enemy;
class LightningStrike;
class LightningTower;
namespace engine {
class Canvas;
}

class LightningTowerBullet : public engine::Node2D {
    ENGINE_CLASS_WITH_PROPERTIES(LightningTowerBullet, engine::Node2D)

public:
    using Scene = engine::PackedScene<LightningTowerBullet>;

    /// Free jumps one discharge earns at most.
    static constexpr int MAX_FREE_JUMPS = 10;
    /// Damage numbers of later jumps wait this much more each, up to the cap.
    static constexpr double DAMAGE_NUMBER_DELAY_PER_JUMP = 0.025;
    static constexpr double MAX_DAMAGE_NUMBER_DELAY = 0.25;
    static constexpr double BOLT_SECONDS = 1.0;
    static constexpr float START_CIRCLE_RADIUS = 10.0f;

    LightningTowerBullet();

    /// The tower that fired it (exposed by name as "shooter_node", its id).
    engine::Handle<LightningTower> shooter_node;
    /// The enemies hit, in chain order.
    std::vector<engine::Handle<Enemy>> targets;
    engine::Handle<LightningStrike> lightning_strike;
    /// LIGHTNING_TOWER_CHANCE_TO_JUMP_AGAIN + _EXTRA, read when ready.
    double extra_jump_chance = 0.0;

    /// The whole discharge at `enemy`; the bullet is removed afterwards.
    void shoot_at(Enemy& enemy);
    /// One hit of the chain: the roll's damage × the jump multiplier^jump_index.
    void damage_enemy(const DamageRoll& roll, Enemy& enemy, int jump_index);
    /// With LIGHTNING_TOWER_SPREAD_STATUS, copies of the first target's statuses along the chain.
    void spread_status(const std::vector<engine::Handle<Enemy>>& chain);
    /// With LIGHTNING_TOWER_CRIT_CHARGE, a crit charges the tower.
    void charge_tower(const DamageRoll& roll);

    /// Free jumps given in the last discharge.
    int get_free_jumps() const { return free_jumps_; }

protected:
    void _ready() override;
    void _draw(engine::Canvas& canvas) override;

private:
    engine::Vec2 start_position_;
    int free_jumps_ = 0;
    bool fired_ = false;
};
