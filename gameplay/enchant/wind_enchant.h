#pragma once
// WindEnchant: speed. Arrow towers fire faster and hit accelerated enemies
// harder; a lightning tower fires faster with every kill (up to +75%, for
// the tower's life); a slow tower whose pulse slows a crowd charges itself;
// a fire tower fires a little faster and its burns tick twice as fast.
// Nothing on a bank tower (the gem cannon takes its gatling mode instead).

#include "gameplay/enchant/enchant.h"

class WindEnchant : public Enchant {
    ENGINE_CLASS(WindEnchant, Enchant)

public:
    static constexpr const char* DEBUG_OPTION_TEXT = "Simulate killing 20 enemies";

    WindEnchant();

    /// Read by the FIRE_RATE hook at each evaluation, so a raise counts at once.
    double fire_rate_multiplier = 1.5;
    double accelerated_bonus_damage = 0.25;
    /// Seconds of charge a crowded pulse gives the slow tower.
    double charge_amount = 0.5;
    int min_charge_enemy_count = 5;
    double fire_rate_defeat_increase = 0.03;
    double max_fire_rate_increase = 1.75;
    double burn_tick_rate_multiplier = 2.0;

    /// As the base; on a lightning tower each call also raises the fire rate (a kill).
    void apply_enchant_effect(engine::Object* target) override;
    EnchantFormatData get_format_data() const override;

protected:
    void _ready() override;
};
