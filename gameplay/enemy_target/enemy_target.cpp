#include "gameplay/enemy_target/enemy_target.h"

#include <algorithm>

#include "entities/enemy/enemy.h"
#include "utilities/collision_check.h"

Enemy* EnemyTarget::find_closest_enemy(const CollisionCheck& world, engine::Vec2 pos, float radius,
                                       std::span<const engine::ObjectId> excluded_enemies) {
    Enemy* best = nullptr;
    float best_d = 0.0f;
    for (const CollisionCheck::Hit& hit : world.circle(pos, radius, {"Enemy"})) {
        auto* enemy = engine::object_cast<Enemy>(engine::object_from_id(hit.owner));
        if (!enemy || enemy->is_dead) continue;
        if (std::find(excluded_enemies.begin(), excluded_enemies.end(), hit.owner) != excluded_enemies.end()) continue;
        float d = pos.distance_squared_to(enemy->get_global_position());
        if (!best || d < best_d) {
            best = enemy;
            best_d = d;
        }
    }
    return best;
}
