/*
 * Turns tower hits and gem cannon hits into burning statuses whose strength depends on the tower's
 * type. Tower hits go through on_hit_enemy, which applies the burn and may then combust one that
 * was there before. Cannon hits go straight to apply_burn and so never combust. A fire tower gets
 * no extra burn here, only a hook that strengthens its own.
 */
#include "gameplay/enchant/fire_enchant.h"

#include "entities/enemy/enemy.h"
#include "entities/tower/tower.h"
#include "gameplay/damage/damage_entity.h"
#include "gameplay/level/level_interface.h"
#include "gameplay/status/status.h"
#include "gameplay/status/status_component.h"
#include "gameplay/status/status_entity.h"
#include "gameplay/status/status_options.h"
#include "gameplay/status_effects/burning_status.h"
#include "utilities/upgrade_values.h"

ENGINE_REGISTER_CLASS(FireEnchant)

namespace {
using SF = StringUtils::ValueFormat;
}

FireEnchant::FireEnchant() : Enchant("FireEnchant") {
    frostfire_slow_amount = 0.15 + upgrade_values().get_value(UpgradeId::SLOW_AMOUNT);
}

void FireEnchant::_ready() {
    Tower* t = tower.get();
    if (!t) return;
    t->hit_enemy.connect(
        [this](Enemy* enemy, std::shared_ptr<DamageEntity> damage, std::shared_ptr<StatusEntity>) {
            on_hit_enemy(enemy, damage);
        },
        this);
    // With the default multiplier a burn of 10 becomes 14. The hit listener above is connected on
    // fire towers as well, but apply_burn comes to 0 there.
    if (t->type == TowerType::FIRE)
        t->register_hook(Tower::Hooks::BURN_DAMAGE, [this](double v, int) { return v * burn_damage_multiplier; }, this);
    if (t->type == TowerType::BANK)
        connect_cannon_hits([this](Enemy* enemy, const std::shared_ptr<DamageEntity>& hit) { apply_burn(enemy, hit); });
}

void FireEnchant::apply_burn(Enemy* enemy, const std::shared_ptr<DamageEntity>& damage) {
    Tower* t = tower.get();
    if (!t || !enemy || enemy->is_queued_for_deletion()) return;
    // Stays 0 on a fire tower, or when a tower other than a slow one passes no damage entity, and
    // the function then ends without a status. Otherwise a slow tower uses its flat 15, and the
    // rest take a share: a hit of 40 burns for 40 × 0.15 = 6.
    double burn = 0.0;
    if (t->type == TowerType::SLOW) burn = flat_burn_damage;
    else if (t->type != TowerType::FIRE && damage) burn = damage->damage * burn_damage_hit;
    if (burn <= 0.0) return;
    StatusOptions o;
    o.status_type = Status::Type::ENEMY_BURNING;
    o.source = engine::Handle<engine::Node>(t);
    o.target = engine::Handle<engine::Node>(enemy);
    o.effect_value = burn;
    // A slow tower's burn is frostfire: it slows while it burns.
    if (t->type == TowerType::SLOW) o.metadata = engine::VariantMap{{"slow_amount", frostfire_slow_amount}};
    Status::apply_status(StatusEntity::create(o));
}

void FireEnchant::on_hit_enemy(Enemy* enemy, const std::shared_ptr<DamageEntity>& damage) {
    Tower* t = tower.get();
    if (!t || !enemy) return;
    // Applying the burn can cost the enemy its life, so it is reached through this handle
    // afterwards, not through the raw pointer.
    engine::Handle<Enemy> target(enemy);
    // Must be sampled before apply_burn, which itself starts a burn and would make every first hit
    // look like a repeat.
    const bool was_burning = enemy->status_component && enemy->status_component->has_status(Status::Type::ENEMY_BURNING);
    apply_burn(enemy, damage);
    // Only a hit on an enemy that burned before it may combust: the first hit never does.
    if (t->type != TowerType::ARROW || !was_burning || !target) return;
    // Drawn only after the other conditions hold, so hits that cannot combust take no random
    // number. With the default chance, a draw of 0.10 goes on and 0.15 stops.
    if (LevelInterface::rng_of(t).randf() >= combust_chance) return;
    // Looked up again after the burn was applied, because the effect to combust is the one present
    // now; if there is none, nothing happens.
    StatusComponent* statuses = target->status_component;
    if (auto* burning = engine::object_cast<BurningStatus>(
            statuses ? statuses->get_status_effect(Status::Type::ENEMY_BURNING) : nullptr))
        burning->combust(COMBUST_TICKS);
}

EnchantFormatData FireEnchant::get_format_data() const {
    return {
        {"burn_damage_hit", {burn_damage_hit, SF::PERCENTAGE}},
        {"frostfire_slow_amount", {frostfire_slow_amount, SF::PERCENTAGE}},
        {"combust_chance", {combust_chance, SF::PERCENTAGE}},
        {"burn_damage_increase", {burn_damage_multiplier - 1.0, SF::PERCENTAGE}},
        {"combust_ticks", {COMBUST_TICKS, SF::NUMBER}},
    };
}
