#pragma once
// LightEnchant: more reach. Arrow and slow towers see further (slows also
// last longer), lightning chains jump more often and further, and a fire
// tower reaches three times as far but fires a quarter as often (it throws
// fireballs instead of flames). Nothing on a bank tower (the gem cannon
// takes its rail mode instead).

#include "gameplay/enchant/enchant.h"

class LightEnchant : public Enchant {
    ENGINE_CLASS(LightEnchant, Enchant)

public:
    LightEnchant();

    double range_increase = 1.5;
    /// Seconds added to a slow tower's slows.
    double slow_duration_increase = 0.25;
    int lightning_jumps_increase = 3;
    double lightning_jump_range_increase = 1.25;
    /// Shown in the texts only: no burn-tick hook is registered.
    int burn_ticks_increase = 3;
    double fire_rate_increase = 0.0;

    EnchantFormatData get_format_data() const override;

protected:
    void _ready() override;
};
