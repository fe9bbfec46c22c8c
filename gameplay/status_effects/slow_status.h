#pragma once
// Slow: on top of the speed the enemy derives itself, tracks the stun,
// refuses slow records beyond a cap, raises the damage a slowed or stunned
// enemy takes, may make it vulnerable, and links part of a direct hit to
// other slowed enemies.

#include "gameplay/health/health_component.h"
#include "gameplay/status/status_component.h"
#include "gameplay/status_effects/status_effect.h"

class SlowStatus : public StatusEffect {
    ENGINE_CLASS(SlowStatus, StatusEffect)

public:
    static constexpr double STUN_THRESHOLD = 0.95;
    static constexpr int MAX_SLOW_STATUS_COUNT = 15;

    SlowStatus();

    bool is_stunned = false;
    double get_last_stun_time() const { return last_stun_time_; }
    void set_last_stun_time(double ms) { last_stun_time_ = ms; }
    const std::shared_ptr<StatusEntity>& get_last_applied_vulnerable_status() const { return last_vulnerable_; }

    bool check_is_stunned() const;
    static bool is_effect_value_above_stun_threshold(double value) { return value >= STUN_THRESHOLD; }
    bool can_be_stunned() const { return true; }

    void remove() override;
    std::vector<StatsRow> get_stats() const override;

protected:
    void setup() override;

private:
    void on_slow_applied(const std::shared_ptr<StatusEntity>& status);
    void on_slow_removed(const std::shared_ptr<StatusEntity>& status);
    bool status_hook(const std::shared_ptr<StatusEntity>& status);
    bool damage_bonus_hook(DamageEntity& hit);
    bool linked_damage_hook(DamageEntity& hit);
    void set_stunned(bool stunned);

    double last_stun_time_ = 0.0;
    std::shared_ptr<StatusEntity> last_vulnerable_;
    bool share_sources_ = false;
    double slow_damage_bonus_ = 0.0;
    HealthComponent::CallbackId before_hook_ = 0;
    HealthComponent::CallbackId after_hook_ = 0;
    StatusComponent::CallbackId status_hook_ = 0;
    engine::Connection applied_connection_;
    engine::Connection removed_connection_;
};
