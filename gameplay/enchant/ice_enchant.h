#pragma once
// IceEnchant: hits slow (an arrow hit on an enemy already slowed also deals
// cold bonus damage); a slow tower's slows may rewind enemies; a lightning
// tower's strikes now and then stun; a fire tower's burns turn to frostfire;
// on a bank tower each gem cannon hit deepens a slow of its own.

#include <memory>

#include "gameplay/enchant/enchant.h"

class DamageEntity;
class Enemy;

class IceEnchant : public Enchant {
    ENGINE_CLASS(IceEnchant, Enchant)

public:
    static constexpr double GEM_CANNON_START_SLOW_AMOUNT = 0.1;
    static constexpr double GEM_CANNON_INCREASE_SLOW_AMOUNT = 0.05;
    static constexpr double GEM_CANNON_MAX_SLOW_AMOUNT = 0.65;
    /// The metadata key that marks the gem cannon's slows.
    static constexpr const char* FROM_GEM_CANNON_KEY = "from_gem_cannon";

    IceEnchant();

    double rewind_chance = 0.1;
    double slowed_bonus_damage = 0.25;
    /// 0.15 + SLOW_AMOUNT (0.99 on a lightning tower, 0.1 on a bank tower).
    double slow_amount = 0.15;
    double slow_chance = 1.0;
    /// Seconds: 1.0 + SLOW_DURATION + SLOW_DURATION_2 (0.35 + both on a lightning tower).
    double slow_duration = 1.0;

    /// A gem cannon hit on `enemy`: its cannon slow starts at 0.1 or deepens by 0.05, up to 0.65.
    void apply_cannon_slow(Enemy* enemy);
    EnchantFormatData get_format_data() const override;

protected:
    void _ready() override;

private:
    void on_hit_enemy(Enemy* enemy, const std::shared_ptr<DamageEntity>& damage);
};
