#pragma once
// GunMode: how the gem cannon fires. The gem stash owns exactly one mode and
// ticks it every physics step while the cannon is unlocked; enchanted bank
// towers make the stash swap it for another kind. The base holds what every
// kind shares: the damage roll and its crit rule, the plain homing shot, the
// firing condition and the cooldown clock (game milliseconds, so it stops in
// pause and follows the game speed).
//
// A mode is a plain object, not a node. It reports through `shot_fired` and
// `shot_hit`, which the stash relays. A replaced mode is torn down first:
// from then on it never acts again, even if something still holds it.

#include <array>
#include <memory>

#include "engine/core/object.h"
#include "engine/core/signal.h"
#include "engine/math/vec2.h"
#include "entities/tower/damage_roll.h"

class DamageEntity;
class Enemy;
class GemStash;

class GunMode : public engine::Object {
    ENGINE_CLASS(GunMode, engine::Object)

public:
    static constexpr double BASE_DAMAGE = 25.0;
    static constexpr double DAMAGE_VARIANCE = 0.2;
    /// Shots per second of the normal mode before upgrades.
    static constexpr double BASE_FIRE_RATE = 3.0;
    /// The game time (ms) of "never shot": far enough back that the first shot is free.
    static constexpr double NEVER_SHOT_MS = -9999.0;
    /// How far ahead of a moving automatic target the homing shots aim.
    static constexpr float HOMING_AIM_AHEAD = 10.0f;

    GunMode();
    ~GunMode() override;

    /// A shot left the cannon for this world point.
    engine::Signal<engine::Vec2> shot_fired;
    /// An enemy was hit, with the hit (one emission per enemy).
    engine::Signal<Enemy*, std::shared_ptr<DamageEntity>> shot_hit;

    engine::Handle<GemStash> stash;
    /// Game ms of the last shot.
    double last_shoot_time = NEVER_SHOT_MS;
    /// While set, the stash leaves the size of its pile to this mode (a held charge).
    bool is_controlling_gem_stash_size = false;

    /// Remembers the stash; the base hides the stash's cooldown fill.
    virtual void setup(GemStash& owner);
    /// Called by the stash when it replaces this mode: afterwards the mode does nothing.
    virtual void teardown();
    bool is_torn_down() const { return torn_down_; }

    /// [low, high] of a roll around `base_damage` with the cannon's damage upgrades.
    std::array<int, 2> get_damage_range(double base_damage, double damage_variance) const;
    /// A whole damage drawn in the range, then the crit roll (tower rules) applied to it.
    DamageRoll get_damage(double base_damage = BASE_DAMAGE, double damage_variance = DAMAGE_VARIANCE);
    /// value × level_scaling^(for_level − 1), with no softening at high levels.
    static double level_multiply(int for_level, double value, double level_scaling = 1.25);
    /// The largest of GEM_CANNON_CRIT_CHANCE and the crit chances of the stash's bank towers.
    double get_crit_chance(int for_level = 1) const;
    /// 0 right after a shot, 1 once the cooldown has passed.
    double get_shoot_cooldown_progress() const;
    /// The plain homing shot; the caller has already checked the cooldown and paid.
    virtual void shoot(engine::Vec2 target_position, const DamageRoll& damage);
    /// Automatic: when the stash has an automatic target; manual: while SHOOT is held.
    bool should_shoot() const;
    /// A bullet hit: passed on as `shot_hit`.
    void on_shot_hit(Enemy* target, const std::shared_ptr<DamageEntity>& damage);

    /// One physics step of the cannon (seconds).
    virtual void tick(double delta) = 0;
    /// Seconds between shots.
    virtual double get_shoot_cooldown() const = 0;

    /// The game clock in ms.
    static double now_ms();
    /// The value of GEM_CANNON_FIRE_RATE (r): cooldowns are divided by 1 + r.
    static double fire_rate_bonus();
    /// Whether `ms` have passed since the last shot (a hair of float noise forgiven, so a
    /// cooldown of whole physics steps fires on its step).
    bool has_waited(double ms) const;

protected:
    /// The stash, or null once it is gone or this mode is torn down.
    GemStash* active_stash() const;

private:
    bool torn_down_ = false;
};
