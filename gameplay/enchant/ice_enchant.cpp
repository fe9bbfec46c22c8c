/*
 * Slows enemies on hit, with strength, length and chance settled in two steps: the constructor
 * adds the upgrades to the base values, and _ready replaces some of them for certain tower types.
 * Tower hits go through on_hit_enemy, where a slow tower may rewind instead and an arrow tower
 * first adds bonus damage to slowed enemies. Gem cannon hits take a separate path that builds up
 * one marked slow per enemy. Fire towers also have their burns tagged with a slow.
 */
#include "gameplay/enchant/ice_enchant.h"

#include <algorithm>

#include "entities/enemy/enemy.h"
#include "entities/tower/fire_tower/fire_tower.h"
#include "entities/tower/tower.h"
#include "gameplay/damage/damage_entity.h"
#include "gameplay/level/level_interface.h"
#include "gameplay/status/status.h"
#include "gameplay/status/status_component.h"
#include "gameplay/status/status_entity.h"
#include "gameplay/status/status_options.h"
#include "ui/project_colors.h"
#include "utilities/upgrade_values.h"

ENGINE_REGISTER_CLASS(IceEnchant)

namespace {
using SF = StringUtils::ValueFormat;
using U = UpgradeId;

// The two upgrades add up in seconds: 0.2 and 0.3 give 0.5, which makes the constructor's duration
// 1.5.
double duration_upgrades() {
    const UpgradeValues& up = upgrade_values();
    return up.get_value(U::SLOW_DURATION) + up.get_value(U::SLOW_DURATION_2);
}
} // namespace

// The tower is not known yet, so these are general values; _ready may overwrite them and must
// therefore run later.
IceEnchant::IceEnchant() : Enchant("IceEnchant") {
    slow_amount = 0.15 + upgrade_values().get_value(U::SLOW_AMOUNT);
    slow_duration = 1.0 + duration_upgrades();
}

void IceEnchant::_ready() {
    Tower* t = tower.get();
    if (!t) return;
    t->hit_enemy.connect(
        [this](Enemy* enemy, std::shared_ptr<DamageEntity> damage, std::shared_ptr<StatusEntity>) {
            on_hit_enemy(enemy, damage);
        },
        this);
    switch (t->type) {
        case TowerType::FIRE:
            // Runs before the burn is applied, so the burn already carries the slow when it lands.
            // The lambda reads slow_amount at each burn, not at connection time.
            if (auto* fire = engine::object_cast<FireTower>(t))
                fire->before_apply_burn.connect(
                    [this](std::shared_ptr<StatusEntity> burn) { burn->metadata->set("slow_amount", slow_amount); },
                    this);
            break;
        case TowerType::LIGHTNING:
            // A slow of 0.95 or more stuns.
            slow_chance = 0.1;
            // Assigns from a shorter base instead of adjusting the constructor's value, so the
            // upgrade seconds have to be added again: 0.5 from upgrades gives 0.85.
            slow_duration = 0.35 + duration_upgrades();
            // Lies above the 0.95 threshold and replaces the constructor's sum, so SLOW_AMOUNT
            // makes no difference on a lightning tower.
            slow_amount = 0.99;
            break;
        case TowerType::BANK:
            // Used by on_hit_enemy and the description; apply_cannon_slow works from the
            // constants.
            slow_amount = GEM_CANNON_START_SLOW_AMOUNT;
            connect_cannon_hits([this](Enemy* enemy, const std::shared_ptr<DamageEntity>&) { apply_cannon_slow(enemy); });
            break;
        default: break;
    }
}

void IceEnchant::on_hit_enemy(Enemy* enemy, const std::shared_ptr<DamageEntity>& damage) {
    Tower* t = tower.get();
    if (!t || !enemy || enemy->is_queued_for_deletion()) return;
    engine::Rng& rng = LevelInterface::rng_of(t);
    // A slow tower only gets the chance to rewind; the return keeps this enchant from adding a
    // second slow to its hits.
    if (t->type == TowerType::SLOW) {
        if (rng.randf() < rewind_chance) enemy->rewind();
        return;
    }
    engine::Handle<Enemy> target(enemy);
    // Checked before this hit's own slow is applied, so the bonus rewards a slow that was already
    // there and the hit cannot trigger it for itself.
    if (t->type == TowerType::ARROW && damage && enemy->status_component &&
        enemy->status_component->has_status(Status::Type::ENEMY_SLOW))
        apply_bonus_hit(*enemy, *damage, slowed_bonus_damage, Damage::DamageSchool::COLD, ProjectColors::SLOWED_STATUS);
    // The bonus damage may have removed the enemy or the tower, so both handles are tested before
    // either is used again.
    if (!target || !tower) return;
    // A chance of 1 or more skips the draw altogether and leaves the level's random sequence where
    // it was.
    if (slow_chance < 1.0 && rng.randf() >= slow_chance) return;
    StatusOptions o;
    o.status_type = Status::Type::ENEMY_SLOW;
    o.source = engine::Handle<engine::Node>(t);
    o.target = engine::Handle<engine::Node>(target.get());
    o.duration = slow_duration;
    o.effect_value = slow_amount;
    Status::apply_status(StatusEntity::create(o));
}

// Strengthens the cannon's slow hit by hit: the first applies the start amount, the second start
// plus one increase, the third start plus two, up to the maximum. Each hit also starts a fresh
// duration.
void IceEnchant::apply_cannon_slow(Enemy* enemy) {
    if (!enemy || enemy->is_queued_for_deletion() || !enemy->status_component) return;
    double amount = GEM_CANNON_START_SLOW_AMOUNT;
    std::shared_ptr<StatusEntity> previous;
    for (const auto& slow : enemy->status_component->get_statuses_of_type(Status::Type::ENEMY_SLOW)) {
        // Only a slow carrying the cannon's mark counts as the previous one; slows from towers are
        // passed over and stay in place.
        const engine::Variant* mark = slow->metadata ? slow->metadata->find(FROM_GEM_CANNON_KEY) : nullptr;
        if (mark && mark->to_bool()) {
            previous = slow;
            break;
        }
    }
    if (previous) {
        amount = std::min(previous->effect_value + GEM_CANNON_INCREASE_SLOW_AMOUNT, GEM_CANNON_MAX_SLOW_AMOUNT);
        // The old slow goes before the stronger one is applied, so a single marked slow remains
        // for the next hit to find. Its amount has to be read first, as above.
        Status::remove_status(previous);
    }
    StatusOptions o;
    o.status_type = Status::Type::ENEMY_SLOW;
    o.target = engine::Handle<engine::Node>(enemy);
    o.duration = slow_duration;
    o.effect_value = amount;
    // Without this mark the next hit would not recognise the slow and would start again from the
    // first amount.
    o.metadata = engine::VariantMap{{FROM_GEM_CANNON_KEY, true}};
    Status::apply_status(StatusEntity::create(o));
}

// Tower-dependent entries come from the fields, so they show what _ready settled on: a lightning
// tower lists a slow_chance of 0.1 and its shorter duration.
EnchantFormatData IceEnchant::get_format_data() const {
    return {
        {"slowed_bonus_damage", {slowed_bonus_damage, SF::PERCENTAGE}},
        {"rewind_chance", {rewind_chance, SF::PERCENTAGE}},
        {"frostfire_slow_amount", {slow_amount, SF::PERCENTAGE}},
        {"slow_chance", {slow_chance, SF::PERCENTAGE}},
        {"slow_duration", {slow_duration}},
        {"coin_cannon_slow_start", {GEM_CANNON_START_SLOW_AMOUNT, SF::PERCENTAGE}},
        {"coin_cannon_slow_increase", {GEM_CANNON_INCREASE_SLOW_AMOUNT, SF::PERCENTAGE}},
        {"coin_cannon_slow_max", {GEM_CANNON_MAX_SLOW_AMOUNT, SF::PERCENTAGE}},
    };
}
