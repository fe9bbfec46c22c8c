/*
 * Runs each hit through a fixed sequence: before-hooks, before_apply_damage, the overkill split,
 * the health change, the source's meter, the receive signals, the after-hooks, and last either
 * depletion or regeneration. The hit record is shared and mutable, so later stages see what
 * earlier ones did to its damage. A survived hit restarts the regeneration countdown when a
 * timeout is set, and a killing hit stops it. While disabled, the component ignores hits, but
 * set_health and heal still work.
 */
#include "gameplay/health/health_component.h"

#include <algorithm>

#include "engine/core/log.h"
#include "gameplay/damage/damage_entity.h"

ENGINE_REGISTER_CLASS_WITH_PROPERTIES(HealthComponent)

void HealthComponent::bind_properties(engine::ClassBuilder<HealthComponent>& b) {
    b.property("max_health", &HealthComponent::max_health)
        .property("regeneration_timeout", &HealthComponent::regeneration_timeout)
        .property("infinite_health", &HealthComponent::infinite_health);
}

HealthComponent::HealthComponent() : engine::Node("HealthComponent") {}

// Fills health on entering the tree, so max_health must be set before then. The field is written
// directly, so no health_changed goes out.
void HealthComponent::_enter_tree() { health_ = max_health; }

void HealthComponent::apply_damage(const DamageEntityRef& entity_ref, bool apply_hooks) {
    if (disabled_) return;
    if (!entity_ref) {
        engine::log_warning("damage_entity is not valid: null");
        return;
    }
    DamageEntity& entity = *entity_ref;
    // Taken before any hook runs, as the ceiling for a non-multipliable hit further down.
    const double before_hooks = entity.damage;

    using Hooks = engine::HookList<DamageEntity&>;
    if (apply_hooks && before_.run(entity, true) != Hooks::RunResult::DONE) return;
    // A dead target's before-hooks have run (a shield still rings); nothing more.
    if (!infinite_health && health_ <= 0.0) return;

    before_apply_damage.emit(entity_ref);
    // Hooks may lower a non-multipliable hit, never raise it.
    if (!entity.multipliable) entity.damage = std::min(entity.damage, before_hooks);
    // A preview ends here: its damage holds the figure after hooks, while health, totals, meter
    // and the receive signals stay untouched.
    if (entity.preview) return;

    // A hit of 30 on 20 health applies 20 and records 10 as overkill, while entity.damage stays
    // 30. The split also runs with infinite health, so the running total grows by at most the
    // current health per hit.
    double applied = entity.damage;
    double overkill = 0.0;
    if (applied > health_) {
        overkill = applied - health_;
        applied = health_;
    }
    if (!infinite_health) set_health(std::max(0.0, health_ - applied));
    damage_taken_total_ += applied;
    entity.overkill_amount = overkill;

    if (DamageComponent* meter = entity.damage_component.get()) meter->apply_damage(entity_ref);

    // Keep the record alive across listeners that may free this component.
    engine::Handle<HealthComponent> self(this);
    DamageEntityRef keep = entity_ref;
    receive_damage.emit(keep);
    static_signals.receive_damage.emit(keep);
    // From here on members are touched again, so a component freed by a listener must stop now.
    if (!self) return;
    last_damage_entity_ = keep;

    if (apply_hooks && after_.run(entity, false) == Hooks::RunResult::HOLDER_FREED) return;

    // Health is read afresh after the listeners and after-hooks, so a heal made by one of them can
    // still prevent health_depleted.
    if (!infinite_health && health_ <= 0.0) {
        stop_regeneration();
        health_depleted.emit();
    } else if (regeneration_timeout > 0.0) {
        start_regeneration();
    }
}

HealthComponent::CallbackId HealthComponent::register_callback(CallbackEvents event, const engine::Object* owner,
                                                               Callback callback) {
    auto& list = event == CallbackEvents::BEFORE_APPLY_DAMAGE ? before_ : after_;
    return list.add(owner, std::move(callback));
}

void HealthComponent::unregister_callback(CallbackEvents event, CallbackId id) {
    (event == CallbackEvents::BEFORE_APPLY_DAMAGE ? before_ : after_).remove(id);
}

int HealthComponent::callback_count(CallbackEvents event) const {
    return (event == CallbackEvents::BEFORE_APPLY_DAMAGE ? before_ : after_).count();
}

// Listeners get the new value first, then the old one. Setting a negative value on an already
// empty component stays quiet, because the comparison is made after clamping.
void HealthComponent::set_health(double new_health, bool silent) {
    double old = health_;
    health_ = std::max(0.0, new_health);
    if (!silent && health_ != old) health_changed.emit(health_, old);
}

void HealthComponent::heal(double amount) { set_health(std::min(max_health, health_ + amount)); }

double HealthComponent::get_health_percentage() const {
    // A zero maximum has no meaningful ratio; report empty rather than divide by zero.
    return max_health > 0.0 ? health_ / max_health : 0.0;
}

void HealthComponent::set_disabled(bool disabled) {
    if (disabled_ == disabled) return;
    disabled_ = disabled;
    health_disabled_changed.emit(disabled_);
}

// Each call starts the wait over: with a timeout of 3 s, a second hit 2 s after the first puts the
// refill 5 s after the first.
void HealthComponent::start_regeneration() {
    regeneration_left_ = regeneration_timeout;
    set_physics_process(true);
}

void HealthComponent::stop_regeneration() {
    regeneration_left_ = 0.0;
    set_physics_process(false);
}

void HealthComponent::_physics_process(double delta) {
    if (regeneration_left_ <= 0.0) {
        set_physics_process(false);
        return;
    }
    regeneration_left_ -= delta;
    // The small tolerance absorbs rounding left by repeated subtraction, so a timeout of whole
    // steps runs out on its step and not one later.
    if (regeneration_left_ <= 1e-9) {
        // Repeats: each run-out refills, until a killing hit stops it.
        reset_health();
        regeneration_left_ = regeneration_timeout;
    }
}
