/*
 * Carries a hit from its record to a health component and holds the arithmetic for its size.
 * apply_damage finds the component through get_health_component and hands the hit on. For crits,
 * the level from roll_crit_level is what calculate_crit_damage turns into a multiplier. The random
 * rolls draw from the level's generator, so an added, dropped or reordered call shifts later
 * rolls.
 */
#include "gameplay/damage/damage.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/mixin_cast.h"
#include "engine/core/object.h"
#include "gameplay/damage/damage_entity.h"
#include "gameplay/damage/damageable.h"
#include "gameplay/damage/node_owned.h"
#include "utilities/upgrade_values.h"
#include "gameplay/health/health_component.h"
#include "gameplay/level/level_interface.h"

void Damage::apply_damage(const DamageEntityRef& damage_entity) {
    if (!damage_entity) return;
    engine::Node* target = damage_entity->target.get();
    if (!target) return;
    HealthComponent* health = get_health_component(target);
    if (!health) return;
    apply_damage_to_health_component(*health, damage_entity);
}

void Damage::apply_damage_to_health_component(HealthComponent& health_component, const DamageEntityRef& damage_entity) {
    health_component.apply_damage(damage_entity, true);
}

// An object that isn't Damageable, or whose component is null, yields null in the callback, which
// sends the search on to its node owner.
HealthComponent* Damage::get_health_component(engine::Object* body) {
    return NodeOwned::find_along_owners<HealthComponent>(body, [](engine::Object* object) -> HealthComponent* {
        auto* damageable = engine::mixin_cast<Damageable>(object);
        return damageable ? damageable->get_health_component() : nullptr;
    });
}

std::array<int, 2> Damage::damage_range(double damage, double variance) {
    // With damage 10.9 and variance 0.25, the whole part 10 gives 7.5 and 12.5, rounded to 8 and
    // 13.
    double whole = std::trunc(damage);
    return {static_cast<int>(std::round(whole * (1.0 - variance))), static_cast<int>(std::round(whole * (1.0 + variance)))};
}

std::string Damage::damage_range_string(double damage, double variance) {
    auto [low, high] = damage_range(damage, variance);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%d-%d", low, high);
    return buf;
}

double Damage::varianced_damage(double damage, double variance) {
    double low = damage * (1.0 - variance);
    double high = damage * (1.0 + variance);
    // The fraction is kept here, unlike in damage_range. Damage 10 with variance 0.2 and a draw of
    // 0.25 gives 8 + 4 × 0.25 = 9.
    return low + (high - low) * static_cast<double>(LevelInterface::rng().randf());
}

int Damage::roll_crit_level(double crit_chance, int additional_multicrit_limit, int crit_level) {
    const int limit =
        additional_multicrit_limit + static_cast<int>(upgrade_values().get_value(UpgradeId::ARROW_TOWER_MULTICRIT));
    engine::Rng& rng = LevelInterface::rng();
    // The loop draws before it tests the cap, so a roll that reaches the cap still costs one more
    // draw. With a limit of 0, a roll starting at 0 can reach level 1 at most.
    int level = crit_level;
    while (static_cast<double>(rng.randf()) < crit_chance && level < limit + 1) ++level;
    return level;
}

double Damage::calculate_crit_damage(double damage, int crit_level) {
    double multiplier = 1.0;
    if (crit_level >= 1) {
        const UpgradeValues& upgrades = upgrade_values();
        multiplier = BASE_CRIT_DAMAGE_MULTIPLIER + upgrades.get_value(UpgradeId::ARROW_TOWER_CRIT_DAMAGE) +
                     upgrades.get_value(UpgradeId::ARROW_TOWER_CRIT_DAMAGE_2);
    }
    // Level 1 adds nothing here. Without upgrades, level 3 gives 1.5 + 2 = 3.5, so damage 10
    // becomes 35.
    if (crit_level >= 2) multiplier += crit_level - 1;
    // The floor keeps negative upgrade values from pushing a crit below the plain damage.
    return damage * std::max(1.0, multiplier);
}

std::string_view Damage::damage_type_name(DamageType type) {
    switch (type) {
    case DamageType::DIRECT: return "DIRECT";
    case DamageType::EXPLOSION: return "EXPLOSION";
    case DamageType::BURNING: return "BURNING";
    case DamageType::LINKED: return "LINKED";
    case DamageType::OVERKILL: return "OVERKILL";
    case DamageType::CORE: return "CORE";
    case DamageType::POISON: return "POISON";
    case DamageType::INDIRECT: return "INDIRECT";
    case DamageType::LIGHTNING_TAIL: return "LIGHTNING_TAIL";
    }
    return "UNKNOWN";
}
