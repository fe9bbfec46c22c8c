#pragma once
// The hit points of one damageable object (an enemy, an enemy part, the
// core). Every hit passes its before-hooks, is applied with overkill worked
// out, feeds the source's meter and is announced on the component and then
// class-wide.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/hook_list.h"
#include "engine/core/signal.h"
#include "engine/scene/node.h"

class DamageEntity;

class HealthComponent : public engine::Node {
    ENGINE_CLASS_WITH_PROPERTIES(HealthComponent, engine::Node)

public:
    enum class CallbackEvents { BEFORE_APPLY_DAMAGE, AFTER_APPLY_DAMAGE };
    /// A hook: may change the hit's damage; false (before-hooks only) cancels the hit.
    using Callback = std::function<bool(DamageEntity&)>;
    using CallbackId = engine::HookList<DamageEntity&>::Id;

    struct StaticSignals {
        engine::Signal<std::shared_ptr<DamageEntity>> receive_damage;
    };
    /// One holder for every component: each applied hit, after the component's own signal.
    static inline StaticSignals static_signals;

    HealthComponent();

    double max_health = 100.0;
    double regeneration_timeout = 0.0;
    bool infinite_health = false;

    /// Applies one hit (see the steps in the .cpp).
    void apply_damage(const std::shared_ptr<DamageEntity>& damage_entity, bool apply_hooks = true);

    /// Appends a hook; it is dropped once `owner` (when given) is freed.
    CallbackId register_callback(CallbackEvents event, const engine::Object* owner, Callback callback);
    void unregister_callback(CallbackEvents event, CallbackId id);
    int callback_count(CallbackEvents event) const;

    double get_health() const { return health_; }
    /// max(0, value), no upper bound; `health_changed` unless silent or unchanged.
    void set_health(double new_health, bool silent = false);
    void reset_health() { set_health(max_health); }
    void heal(double amount);
    /// health ÷ max_health; 0 when the maximum is 0 or less.
    double get_health_percentage() const;
    double get_health_ratio() const { return get_health_percentage(); }
    double get_lost_health() const { return max_health - health_; }
    bool is_alive() const { return health_ > 0.0; }
    void set_disabled(bool disabled);
    bool get_disabled() const { return disabled_; }
    double get_damage_taken_total() const { return damage_taken_total_; }
    const std::shared_ptr<DamageEntity>& get_last_damage_entity() const { return last_damage_entity_; }
    bool is_regenerating() const { return regeneration_left_ > 0.0; }

    engine::Signal<std::shared_ptr<DamageEntity>> receive_damage;
    engine::Signal<std::shared_ptr<DamageEntity>> before_apply_damage;
    engine::Signal<double, double> health_changed;
    engine::Signal<> health_depleted;
    engine::Signal<bool> health_disabled_changed;

protected:
    void _enter_tree() override;
    void _physics_process(double delta) override;

private:
    void start_regeneration();
    void stop_regeneration();

    double health_ = 100.0;
    bool disabled_ = false;
    double damage_taken_total_ = 0.0;
    double regeneration_left_ = 0.0;
    std::shared_ptr<DamageEntity> last_damage_entity_;
    engine::HookList<DamageEntity&> before_{"callback is not valid"};
    engine::HookList<DamageEntity&> after_;
};
