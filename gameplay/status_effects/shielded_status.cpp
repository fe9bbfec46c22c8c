/*
 * Hooks into the target's health before damage is applied and rewrites the damage of each hit:
 * scaled, unchanged or zero. The two upgrades that let damage through are read once in setup, so
 * they stay fixed for the life of the effect. It ends itself when a status_removed signal finds no
 * shielded record left on the target.
 */
#include "gameplay/status_effects/shielded_status.h"

#include "gameplay/damage/combat_sound.h"
#include "gameplay/damage/damage_entity.h"
#include "gameplay/damage/tower_interface.h"
#include "utilities/upgrade_values.h"
#include "gameplay/status/status_component.h"
#include "gameplay/status/status_entity.h"
#include "engine/core/mixin_cast.h"

ENGINE_REGISTER_CLASS(ShieldedStatus)

ShieldedStatus::ShieldedStatus() { set_name("ShieldedStatus"); }

void ShieldedStatus::setup() {
    const UpgradeValues& upgrades = upgrade_values();
    pierce_multiplier_ = upgrades.get_value(UpgradeId::ARROW_TOWER_PIERCE_SHIELD);
    poison_through_shields_ = upgrades.get_current_level(UpgradeId::ARROW_TOWER_POISON_ON_SHIELDS) > 0;
    if (HealthComponent* health = connected_health_component.get())
        damage_hook_ = health->register_callback(HealthComponent::CallbackEvents::BEFORE_APPLY_DAMAGE, this,
                                                 [this](DamageEntity& hit) { return on_damage(hit); });
    if (StatusComponent* status = connected_status_component.get())
        status->status_removed.connect(
            [this](const std::shared_ptr<StatusEntity>&) {
                StatusComponent* s = connected_status_component.get();
                // Any removed status triggers this, and several shielded records may overlap, so
                // the effect ends when none is left.
                if (s && !s->has_status(Status::Type::ENEMY_SHIELDED)) remove();
            },
            this);
}

bool ShieldedStatus::on_damage(DamageEntity& hit) {
    engine::Vec2 at;
    if (auto* body = engine::object_cast<engine::Node2D>(target_node())) at = body->get_global_position();
    // Played for each hit, including those that get through; a target that is no Node2D leaves the
    // position at its default.
    CombatSound::play(Audio::sfx::SHIELD_HIT, at, 0.85f, 1.15f, -5.0f);
    auto* tower = engine::mixin_cast<TowerInterface>(hit.source.get());
    // With a multiplier of 0.25 an arrow hit of 40 lands as 10. At 0 the upgrade gives nothing,
    // and the hit falls to the branches below.
    if (tower && tower->is_arrow_tower() && pierce_multiplier_ > 0.0) {
        hit.damage *= pierce_multiplier_;
    } else if (poison_through_shields_ && hit.damage_type == Damage::DamageType::POISON) {
        // passes unchanged
    } else {
        hit.damage = 0.0;
    }
    // Never cancels: a zeroed hit is still applied, reported and shown.
    return true;
}

void ShieldedStatus::remove() {
    if (!begin_remove()) return;
    // The callback captures this, so it must be gone from the health component before the node is
    // freed.
    if (HealthComponent* health = connected_health_component.get())
        health->unregister_callback(HealthComponent::CallbackEvents::BEFORE_APPLY_DAMAGE, damage_hook_);
    queue_free();
}
