#pragma once
// Picking enemies out of a shape query: the combat model's targeting on top
// of the plain collision queries, which know nothing of enemies.

#include <span>

#include "engine/core/object_id.h"
#include "engine/math/vec2.h"

class CollisionCheck;
class Enemy;

class EnemyTarget {
public:
    EnemyTarget() = delete;

    /// The nearest living enemy in `world` within `radius` of `pos`, skipping
    /// the ids in `excluded_enemies`; null when there is none. Of equally near
    /// ones, the first in the query's grid order.
    static Enemy* find_closest_enemy(const CollisionCheck& world, engine::Vec2 pos, float radius,
                                     std::span<const engine::ObjectId> excluded_enemies = {});
};
