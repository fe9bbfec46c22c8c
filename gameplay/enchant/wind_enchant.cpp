/*
 * Ties the enchant to its tower's events and fire rate. On ready, the tower's type decides the
 * starting fire rate multiplier and which signal is listened to: kills, slowing pulses, burns
 * about to be applied or arrow hits. One FIRE_RATE hook then serves whatever type it is, reading
 * the multiplier afresh. Kills on a lightning tower raise that multiplier later through
 * apply_enchant_effect, which the debug option also calls.
 */
#include "gameplay/enchant/wind_enchant.h"

#include <algorithm>

#include "entities/enemy/enemy.h"
#include "entities/tower/fire_tower/fire_tower.h"
#include "entities/tower/slow_tower/slow_tower.h"
#include "entities/tower/tower.h"
#include "entities/tower/tower_options.h"
#include "gameplay/damage/damage_entity.h"
#include "gameplay/status/status_component.h"
#include "gameplay/status/status_entity.h"
#include "gameplay/status_effects/burning_status.h"
#include "ui/color_utils.h"
#include "ui/project_colors.h"

ENGINE_REGISTER_CLASS(WindEnchant)

namespace {
using SF = StringUtils::ValueFormat;
constexpr int SIMULATED_KILLS = 20;
} // namespace

WindEnchant::WindEnchant() : Enchant("WindEnchant") {}

void WindEnchant::_ready() {
    Tower* t = tower.get();
    if (!t) return;
    switch (t->type) {
        case TowerType::LIGHTNING:
            // Starts neutral, as the raise has to come from kills; the default of 1.5 would begin
            // close to the cap.
            fire_rate_multiplier = 1.0;
            t->defeated_enemy.connect([this](Enemy* enemy) { apply_enchant_effect(enemy); }, this);
            break;
        case TowerType::SLOW:
            fire_rate_multiplier = 1.0;
            if (auto* slow = engine::object_cast<SlowTower>(t))
                slow->slowed_enemies.connect(
                    [this](std::vector<engine::Handle<Enemy>> slowed) {
                        Tower* owner = tower.get();
                        // Counts the enemies of one pulse: five give 0.5 of charge, four give
                        // none.
                        if (owner && int(slowed.size()) >= min_charge_enemy_count) owner->charge(charge_amount, true);
                    },
                    this);
            break;
        case TowerType::FIRE:
            fire_rate_multiplier = 1.25;
            if (auto* fire = engine::object_cast<FireTower>(t))
                fire->before_apply_burn.connect(
                    [this](std::shared_ptr<StatusEntity> burn) {
                        // The burn is changed in place before it is applied. One without its own
                        // tick_rate starts from the default, and multiplying the stored value
                        // keeps any earlier change to it.
                        const engine::Variant* rate = burn->metadata->find("tick_rate");
                        const double base = rate ? rate->to_float(BurningStatus::DEFAULT_TICK_RATE)
                                                 : BurningStatus::DEFAULT_TICK_RATE;
                        burn->metadata->set("tick_rate", base * burn_tick_rate_multiplier);
                    },
                    this);
            break;
        case TowerType::ARROW:
            t->hit_enemy.connect(
                [this](Enemy* enemy, std::shared_ptr<DamageEntity> hit, std::shared_ptr<StatusEntity>) {
                    if (!enemy || !hit || !enemy->status_component) return;
                    if (enemy->status_component->has_status(Status::Type::ENEMY_FAST))
                        apply_bonus_hit(*enemy, *hit, accelerated_bonus_damage, std::nullopt,
                                        ColorUtils::lightened(ProjectColors::SPEEDUP_STATUS, 0.25));
                },
                this);
            break;
        case TowerType::BANK:
        case TowerType::BASE: break;
    }
    // Every kind: a bank tower's base fire rate is 0, so this changes nothing there.
    t->register_hook(Tower::Hooks::FIRE_RATE, [this](double v) { return v * fire_rate_multiplier; }, this);

    if (TowerOptions* menu = TowerOptions::of(*t)) {
        TowerOptions::DebugOption option;
        option.text = DEBUG_OPTION_TEXT;
        option.icon_texture = Enchants::get_artifact_option_icon(Enchants::Type::WIND);
        // The menu is given this callback to run later, so it holds a handle rather than a bare
        // pointer and checks it on each turn; once the enchant is gone the loop does nothing.
        option.callback = [self = engine::Handle<WindEnchant>(this)] {
            for (int i = 0; i < SIMULATED_KILLS; ++i)
                if (WindEnchant* e = self.get()) e->apply_enchant_effect(nullptr);
        };
        menu->add_debug_option(option);
    }
}

void WindEnchant::apply_enchant_effect(engine::Object* target) {
    Enchant::apply_enchant_effect(target);
    Tower* t = tower.get();
    if (!t || t->type != TowerType::LIGHTNING) return;
    // Adds rather than compounds: 1.0, 1.03, 1.06 and so on, reaching 1.75 at about the 25th kill
    // and staying there.
    fire_rate_multiplier = std::min(fire_rate_multiplier + fire_rate_defeat_increase, max_fire_rate_increase);
    refresh_tower_stats();
}

EnchantFormatData WindEnchant::get_format_data() const {
    return {
        {"fire_rate_increase", {fire_rate_multiplier - 1.0, SF::PERCENTAGE}},
        {"accelerated_bonus_damage", {accelerated_bonus_damage, SF::PERCENTAGE}},
        {"charge_amount", {charge_amount}},
        {"min_charge_enemy_count", {min_charge_enemy_count}},
        {"fire_rate_defeat_increase", {fire_rate_defeat_increase, SF::PERCENTAGE}},
        {"fire_rate_max_defeat_increase", {max_fire_rate_increase - 1.0, SF::PERCENTAGE}},
        {"burn_tick_rate_increase", {burn_tick_rate_multiplier - 1.0, SF::PERCENTAGE}},
    };
}
