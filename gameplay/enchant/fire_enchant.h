#pragma once
// FireEnchant: hits set enemies burning for a share of their damage (a flat
// frostfire burn on a slow tower); an arrow hit on an enemy that already
// burns may combust it; on a fire tower burns are stronger instead; on a
// bank tower every gem cannon hit burns.

#include <memory>

#include "gameplay/enchant/enchant.h"

class DamageEntity;
class Enemy;

class FireEnchant : public Enchant {
    ENGINE_CLASS(FireEnchant, Enchant)

public:
    static constexpr int COMBUST_TICKS = 5;

    FireEnchant();

    /// Share of a hit's damage its burn deals.
    double burn_damage_hit = 0.15;
    /// The slow tower's burn.
    double flat_burn_damage = 15.0;
    double combust_chance = 0.15;
    double burn_damage_multiplier = 1.4;
    /// 0.15 + SLOW_AMOUNT, read when the enchant is made.
    double frostfire_slow_amount = 0.15;

    /// Sets `enemy` burning for this tower kind's share of `damage` (none on a fire tower).
    void apply_burn(Enemy* enemy, const std::shared_ptr<DamageEntity>& damage);
    EnchantFormatData get_format_data() const override;

protected:
    void _ready() override;

private:
    void on_hit_enemy(Enemy* enemy, const std::shared_ptr<DamageEntity>& damage);
};
