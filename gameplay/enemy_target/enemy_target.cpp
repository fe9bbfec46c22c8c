#include "gameplay/enemy_target/enemy_target.h"

#include <algorithm>
#include <limits>

#include "entities/enemy/enemy.h"
#include "utilities/collision_check.h"

Enemy* EnemyTarget::find_closest_enemy(const CollisionCheck& world, engine::Vec2 pos, float radius,
                                       std::span<const engine::ObjectId> excluded_enemies) {
    // Every hit counts (no cap): a cut-off list in grid order could leave the nearest out.
    static const uint32_t enemy_layer = CollisionCheck::mask_of({"Enemy"});
    Enemy* best = nullptr;
    float best_d = 0.0f;
    world.visit_circle(pos, radius, enemy_layer, std::numeric_limits<int>::max(), [&](const CollisionCheck::SlotHit& hit) {
        auto* enemy = engine::object_cast<Enemy>(engine::object_from_id(hit.owner));
        if (!enemy || enemy->is_dead) return;
        if (std::find(excluded_enemies.begin(), excluded_enemies.end(), hit.owner) != excluded_enemies.end()) return;
        float d = pos.distance_squared_to(enemy->get_global_position());
        if (!best || d < best_d) {
            best = enemy;
            best_d = d;
        }
    });
    return best;
}
