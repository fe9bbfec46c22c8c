/*
 * Plain values that explode_at reads, all settled by the constructor and open to change
 * afterwards.
 */
#pragma once
// An explosion's parameters. The range upgrade is read when it is built.

#include <vector>

#include "engine/core/object.h"
#include "engine/math/vec2.h"
#include "effects/combat/explosion_options.h"
#include "effects/combat/explosion_type.h"

namespace engine {
class Node;
}

class ExplosionEntity {
public:
    // Goes through the options constructor, so even a default explosion gets the range upgrade and
    // a random direction in place of the initialisers below.
    ExplosionEntity() : ExplosionEntity(ExplosionOptions{}) {}
    explicit ExplosionEntity(const ExplosionOptions& options);

    double base_damage = 0.0;
    double damage_variance = 0.2;
    engine::Handle<engine::Node> source;
    int base_radius = 100;
    int visual_radius = 100;
    ExplosionType type = ExplosionType::NOT_SET;
    std::vector<engine::ObjectId> excluded_enemies;
    bool damage_multipliable = true;
    engine::Vec2 fireball_direction{1, 0};
    bool can_spawn_fireball = true;
};
