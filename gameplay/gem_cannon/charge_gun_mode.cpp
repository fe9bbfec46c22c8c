#include "gameplay/gem_cannon/charge_gun_mode.h"

#include <algorithm>
#include <cmath>

#include "effects/combat/explosion.h"
#include "effects/spring.h"
#include "engine/scene/scene_tree.h"
#include "entities/enemy/enemy.h"
#include "entities/gem_stash/gem_stash.h"
#include "gameplay/damage/combat_sound.h"
#include "gameplay/gem_cannon/gem_cannon_charge_target.h"
#include "gameplay/gem_cannon/gem_cannon_lob_bullet.h"
#include "gameplay/level/level_world.h"
#include "utilities/nonce_state.h"

ENGINE_REGISTER_CLASS(ChargeGunMode)

using engine::Vec2;

namespace {
/// Physics steps add up 1/60 s at a time; a sum that should reach a boundary may fall a hair short.
constexpr double TIME_SLACK = 1e-9;

bool is_valid_aim(Vec2 aim) { return !(aim == GemStash::INVALID_AIM_POSITION); }
} // namespace

ChargeGunMode::ChargeGunMode() : can_start_auto_charging_again(NonceState::make(true)) {
    // Bound to this mode: the connection goes with it, and teardown drops it earlier.
    landed_ = GemCannonLobBullet::static_signals.landed.connect(
        [this](const Vec2& position, const engine::ObjectId& shooter) {
            const GemStash* owner = active_stash();
            if (owner && owner->get_instance_id() == shooter) explode(position);
        },
        this);
}

ChargeGunMode::~ChargeGunMode() { GemCannonLobBullet::static_signals.landed.disconnect(landed_); }

void ChargeGunMode::setup(GemStash& owner) {
    GunMode::setup(owner);
    gems_changed_ = owner.gems_changed.connect(
        [this](const int64_t& value) {
            const GemStash* s = active_stash();
            if (s && !can_auto_charge() && value >= s->get_coin_cannon_cost())
                can_start_auto_charging_again->set_value(true);  // a held gate ignores this
        },
        this);
}

void ChargeGunMode::teardown() {
    GemCannonLobBullet::static_signals.landed.disconnect(landed_);
    if (GemStash* owner = stash.get()) owner->gems_changed.disconnect(gems_changed_);
    if (GemCannonChargeTarget* ring = active_target.get()) ring->untarget();
    active_target = {};
    // A release whose settling was still pending would never give the pile its springiness back.
    restore_pile_springiness();
    GunMode::teardown();
}

bool ChargeGunMode::can_auto_charge() const { return can_start_auto_charging_again->get_value().to_bool(); }

int ChargeGunMode::get_explosion_radius(double charge) {
    if (charge < MIN_RADIUS_CHARGE) return 0;
    return int(std::lround(100.0 * charge / MAX_CHARGE_TIME));
}

void ChargeGunMode::tick(double delta) {
    GemStash* owner = active_stash();
    if (!owner) return;
    // On mobile the shoot button is the automatic fire: letting it go releases.
    const bool release_wanted = owner->is_mobile() ? !owner->auto_shooting : owner->was_shoot_released();
    if (should_shoot()) charge(delta);
    else if (release_wanted && is_charging) release();
}

void ChargeGunMode::charge(double delta) {
    GemStash* owner = active_stash();
    if (!owner) return;
    // Only automatic charging waits for the gate; the player may always charge by hand.
    if (!can_auto_charge() && owner->auto_shooting) return;
    const int64_t cost = owner->get_coin_cannon_cost();
    if (!is_charging) {
        is_charging = true;
        if (GemCannonChargeTarget* old = active_target.get()) old->untarget();
        active_target = {};
        const Vec2 aim = owner->get_aim_position(AUTO_SHOOT_TARGET_AHEAD);
        if (owner->value > cost && is_valid_aim(aim))
            active_target = engine::Handle<GemCannonChargeTarget>(
                GemCannonChargeTarget::target_at(*owner, aim, get_explosion_radius(MAX_CHARGE_TIME)));
        is_controlling_gem_stash_size = true;
        charge_time = 0.0;
        time_since_last_spend = 0.0;
    }
    charge_time = std::min(charge_time + delta, MAX_CHARGE_TIME);
    if (charge_time > MAX_CHARGE_TIME - TIME_SLACK) charge_time = MAX_CHARGE_TIME;
    if (GemCannonChargeTarget* ring = active_target.get()) {
        if (std::floor((charge_time + TIME_SLACK) / GEM_SPEND_INTERVAL) > 0) {
            ring->show();
            ring->set_spring_scale(charge_time / MAX_CHARGE_TIME);
        } else {
            ring->hide();
            ring->set_spring_scale(0.0);
        }
    }
    time_since_last_spend += delta;

    // The pile squashes and sinks as the charge drains it.
    if (charge_time > 0.3 && charge_time < MAX_CHARGE_TIME) {
        const double b = std::clamp(0.1 + 0.4 * double(owner->value) / 100.0, 0.1, 0.5);
        const double k = charge_time / MAX_CHARGE_TIME;
        if (Spring* s = owner->get_scale_spring())
            s->set_target(Vec2{float(b * (1.0 + 0.25 * k)), float(b * (1.0 - 0.25 * k))});
        if (Spring* s = owner->get_position_spring()) s->set_target(s->get_value().as_vec2() + Vec2{0.0f, 10.0f});
    }

    if (charge_time < MAX_CHARGE_TIME && time_since_last_spend >= GEM_SPEND_INTERVAL - TIME_SLACK) {
        time_since_last_spend = 0.0;
        if (!owner->spend_gems(cost)) {
            can_start_auto_charging_again->set_value(false);  // a held gate ignores this
            release();
            return;
        }
        coins_spent_this_charge += cost;
        engine::Handle<ChargeGunMode> self(this);
        owner->roll_for_reimburse_gem();
        if (!self || !active_stash()) return;
        if (!played_sound_last_tick) {
            const float pitch = float(std::clamp(0.25 + 0.5 * charge_time / MAX_CHARGE_TIME, 0.5, 1.5));
            CombatSound::play(Audio::sfx::COINS_2, owner->get_drawn_world_position(), pitch, pitch, -10.0f);
        }
        played_sound_last_tick = !played_sound_last_tick;
    }
    if (owner->auto_shooting && charge_time >= MAX_CHARGE_TIME) release();
}

void ChargeGunMode::reimburse_current_charge() {
    if (GemStash* owner = active_stash()) owner->drop_gems_below(coins_spent_this_charge);
}

void ChargeGunMode::release() {
    GemStash* owner = active_stash();
    if (!owner) return;
    const int64_t cost = owner->get_coin_cannon_cost();
    const Vec2 aim = owner->get_aim_position(AUTO_SHOOT_TARGET_AHEAD);
    engine::Handle<ChargeGunMode> self(this);
    if (coins_spent_this_charge > 2 * cost && is_valid_aim(aim)) {
        // The lob lands where it was aimed after its fixed flight, wherever it started: it
        // starts from the wallet as the player sees it.
        const Vec2 from = owner->get_drawn_world_position() + Vec2{0.0f, -50.0f};
        GemCannonLobBullet::fire(*owner, from, aim);
        last_shot_charge_time = charge_time;
        shot_fired.emit(aim);
        if (!self || !active_stash()) return;
        CombatSound::play(Audio::sfx::SHOOT, owner->get_drawn_world_position(), 0.5f, 0.75f, -10.0f);
    } else {
        reimburse_current_charge();
    }
    coins_spent_this_charge = 0;
    if (GemCannonChargeTarget* ring = active_target.get()) ring->untarget();
    active_target = {};
    is_charging = false;

    const int nonce = can_start_auto_charging_again->set_value(false);
    can_start_auto_charging_again->hold();
    charge_time = 0.0;
    time_since_last_spend = 0.0;
    is_controlling_gem_stash_size = false;

    if (Spring* s = owner->get_scale_spring()) {
        // A release within a second of the last one keeps the pile's own values, not the stiff ones.
        if (!pile_restore_pending_) {
            pile_stiffness_ = s->stiffness;
            pile_damping_ = s->damping;
            pile_restore_pending_ = true;
        }
        s->stiffness = RELEASE_STIFFNESS;
        s->damping = RELEASE_DAMPING;
    }
    owner->update_value();
    engine::detach(reopen_after_release(nonce, ++release_serial_));
}

engine::Task<> ChargeGunMode::reopen_after_release(int nonce, uint64_t serial) {
    co_await engine::wait_seconds(RECHARGE_WAIT);
    can_start_auto_charging_again->release();
    can_start_auto_charging_again->set_safe(true, nonce);
    // Only the latest release's wait gives the pile back its springiness.
    if (serial == release_serial_) restore_pile_springiness();
}

void ChargeGunMode::restore_pile_springiness() {
    if (!pile_restore_pending_) return;
    pile_restore_pending_ = false;
    if (GemStash* owner = stash.get())
        if (Spring* s = owner->get_scale_spring()) {
            s->stiffness = pile_stiffness_;
            s->damping = pile_damping_;
        }
}

void ChargeGunMode::explode(Vec2 position) {
    GemStash* owner = active_stash();
    if (!owner) return;
    // A fresh mode that has fired nothing has no charge to blow up.
    if (!(last_shot_charge_time > 0.0)) return;
    LevelWorld* world = LevelWorld::of(owner);
    if (!world) return;
    ExplosionOptions options;
    options.base_damage = BASE_DAMAGE_CHARGED * last_shot_charge_time / MAX_CHARGE_TIME;
    options.base_radius = get_explosion_radius(last_shot_charge_time);
    options.source = engine::Handle<engine::Node>(owner);
    const std::vector<ExplosionHit> hits = Explosion::explode_at(*world, position, ExplosionEntity(options));
    engine::Handle<ChargeGunMode> self(this);
    for (const ExplosionHit& hit : hits) {
        if (!self || !active_stash()) return;
        if (auto* enemy = engine::object_cast<Enemy>(hit.target.get())) shot_hit.emit(enemy, hit.damage);
    }
}
