#pragma once
// ChargeGunMode (an EARTH bank tower): holding the cannon pours one shot's
// gems into a charge every 0.2 s, up to 7 times in 1.5 s, while a ring shows
// where and how wide the blast will be. Letting go of a charge of three
// batches or more lobs a bullet that explodes where it lands (100 × charge /
// 1.5 damage, radius round(100 × charge / 1.5) from 0.5 s of charge on); a
// smaller charge gives its gems back. Automatic fire charges fully, fires,
// waits a second and charges again; a refused batch stops it until the
// stash can pay again.

#include <cstdint>
#include <memory>

#include "effects/animated_value.h"
#include "engine/core/task.h"
#include "gameplay/gem_cannon/gun_mode.h"

class GemCannonChargeTarget;
class NonceState;

class ChargeGunMode : public GunMode {
    ENGINE_CLASS(ChargeGunMode, GunMode)

public:
    static constexpr double MAX_CHARGE_TIME = 1.5;
    static constexpr double GEM_SPEND_INTERVAL = 0.2;
    static constexpr double BASE_DAMAGE_CHARGED = 100.0;
    static constexpr float AUTO_SHOOT_TARGET_AHEAD = 50.0f;
    /// Charges below this make a blast of radius 0.
    static constexpr double MIN_RADIUS_CHARGE = 0.5;
    /// Seconds after a release before an automatic charge may start again.
    static constexpr double RECHARGE_WAIT = 1.0;
    /// The pile's springiness while it settles after a release.
    static constexpr double RELEASE_STIFFNESS = 250.0;
    static constexpr double RELEASE_DAMPING = 10.0;

    /// Hears every lob landing of its stash from now on.
    ChargeGunMode();
    ~ChargeGunMode() override;

    bool is_charging = false;
    double charge_time = 0.0;
    double time_since_last_spend = 0.0;
    int64_t coins_spent_this_charge = 0;
    /// The charge of the last lob this mode fired; 0 before the first.
    double last_shot_charge_time = 0.0;
    engine::Handle<GemCannonChargeTarget> active_target;
    /// Whether automatic charging may start (false after a refused batch until the stash can pay).
    std::shared_ptr<NonceState> can_start_auto_charging_again;
    bool played_sound_last_tick = false;

    /// Also listens to the stash's balance, which reopens automatic charging.
    void setup(GemStash& owner) override;
    /// Stops hearing landings and the balance, lets go of the ring and gives the pile back.
    void teardown() override;
    /// 1.0 s; this mode shows no cooldown fill.
    double get_shoot_cooldown() const override { return 1.0; }
    void tick(double delta) override;

    /// One step of a held charge.
    void charge(double delta);
    /// Fires (three batches or more with an aim) or gives the gems back, then rests 1.0 s.
    void release();
    /// Drops the gems of the current charge back.
    void reimburse_current_charge();
    /// The blast of every lob of this stash that lands at `position` (world).
    void explode(engine::Vec2 position);
    /// 0 under 0.5 s of charge, else round(100 × charge / 1.5).
    static int get_explosion_radius(double charge);
    bool can_auto_charge() const;

private:
    engine::Task<> reopen_after_release(int nonce, uint64_t serial);
    void restore_pile_springiness();

    engine::Connection gems_changed_;
    engine::Connection landed_;
    /// The pile's own stiffness and damping while a release's stiffer settling is pending.
    bool pile_restore_pending_ = false;
    AnimatedValue pile_stiffness_;
    AnimatedValue pile_damping_;
    uint64_t release_serial_ = 0;
};
