#pragma once
// Shielded: every hit lands as 0 while a shielded record remains, except the
// part of an arrow that pierces and, with its upgrade, poison.

#include "gameplay/status_effects/status_effect.h"
#include "gameplay/health/health_component.h"

class ShieldedStatus : public StatusEffect {
    ENGINE_CLASS(ShieldedStatus, StatusEffect)

public:
    ShieldedStatus();
    void remove() override;

    double get_pierce_multiplier() const { return pierce_multiplier_; }
    bool lets_poison_through() const { return poison_through_shields_; }

protected:
    void setup() override;

private:
    bool on_damage(DamageEntity& hit);

    double pierce_multiplier_ = 0.0;
    bool poison_through_shields_ = false;
    HealthComponent::CallbackId damage_hook_ = 0;
};
