/*
 * Turns optional settings into plain values, keeping the header's defaults for most absent ones.
 */
#include "effects/combat/explosion_entity.h"

#include <cmath>

#include "utilities/upgrade_values.h"
#include "engine/scene/node.h"
#include "gameplay/level/level_interface.h"

ExplosionEntity::ExplosionEntity(const ExplosionOptions& o) {
    if (o.base_damage) base_damage = *o.base_damage;
    if (o.damage_variance) damage_variance = *o.damage_variance;
    source = o.source;
    const double range = upgrade_values().get_value(UpgradeId::EXPLOSION_RANGE_INCREASE);
    // Rounds toward zero: 33 with a range of 0.1 is 36.3 and becomes 36. An absent visual radius
    // then follows this widened value.
    base_radius = static_cast<int>(std::trunc(o.base_radius.value_or(100) * (1.0 + range)));
    visual_radius = o.visual_radius.value_or(base_radius);
    if (o.type) type = *o.type;
    excluded_enemies = o.excluded_enemies;
    if (o.damage_multipliable) damage_multipliable = *o.damage_multipliable;
    // The source's rng is drawn from only when no direction is given.
    if (o.fireball_direction) {
        fireball_direction = *o.fireball_direction;
    } else {
        static constexpr engine::Vec2 CARDINALS[4] = {{1, 0}, {-1, 0}, {0, -1}, {0, 1}};
        fireball_direction = CARDINALS[LevelInterface::rng_of(o.source.get()).bounded(4)];
    }
    if (o.can_spawn_fireball) can_spawn_fireball = *o.can_spawn_fireball;
}
