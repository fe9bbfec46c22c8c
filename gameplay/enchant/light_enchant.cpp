/*
 * Turns the enchant's numbers into stat hooks on its tower when the enchant becomes ready. The
 * tower's type picks which hooks are registered, and the lambdas read this object's fields at
 * evaluation, so changing a field later needs no second registration.
 */
#include "gameplay/enchant/light_enchant.h"

#include "entities/tower/slow_tower/slow_tower.h"
#include "entities/tower/tower.h"
#include "entities/tower/tower_options.h"

ENGINE_REGISTER_CLASS(LightEnchant)

namespace {
using H = Tower::Hooks;
using SF = StringUtils::ValueFormat;
} // namespace

LightEnchant::LightEnchant() : Enchant("LightEnchant") {}

void LightEnchant::_ready() {
    Tower* t = tower.get();
    if (!t) return;
    auto wider = [this](double v, int) { return v * range_increase; };
    switch (t->type) {
        case TowerType::ARROW: t->register_hook(H::FIRE_RANGE, wider, this); break;
        case TowerType::SLOW:
            t->register_hook(H::SLOW_DURATION, [this](double v, int) { return v + slow_duration_increase; }, this);
            t->register_hook(H::FIRE_RANGE, wider, this);
            // Must follow the FIRE_RANGE hook, so that the refreshed pulse radius can take in the
            // wider range.
            if (auto* slow = engine::object_cast<SlowTower>(t)) slow->update_circle_pulse_radius();
            break;
        case TowerType::LIGHTNING:
            t->register_hook(H::LIGHTNING_JUMPS, [this](double v) { return v + lightning_jumps_increase; }, this);
            t->register_hook(H::LIGHTNING_JUMP_RANGE, [this](double v) { return v * lightning_jump_range_increase; },
                             this);
            break;
        case TowerType::FIRE:
            // These replace the defaults for the hooks below: a range of 100 becomes 300, and a
            // fire rate of 2 becomes 2 * (1 - 0.75) = 0.5.
            range_increase = 3.0;
            fire_rate_increase = -0.75;
            t->register_hook(H::FIRE_RANGE, wider, this);
            t->register_hook(H::FIRE_RATE, [this](double v) { return v * (1.0 + fire_rate_increase); }, this);
            break;
        case TowerType::BANK:
        case TowerType::BASE: break;
    }
    // Comes after the switch so that the range line is built with the hooks in place.
    if (TowerOptions* menu = TowerOptions::of(*t)) menu->generate_range_line();
}

EnchantFormatData LightEnchant::get_format_data() const {
    // Multipliers are given as gains: 1.5 becomes 0.5, or 50%, and a fire tower gives 2.0 once
    // _ready has run.
    return {
        {"range_increase", {range_increase - 1.0, SF::PERCENTAGE}},
        {"slow_duration_increase", {slow_duration_increase}},
        {"lightning_jumps_increase", {lightning_jumps_increase}},
        {"lightning_jump_range_increase", {lightning_jump_range_increase - 1.0, SF::PERCENTAGE}},
        {"burn_ticks_increase", {burn_ticks_increase}},
    };
}
