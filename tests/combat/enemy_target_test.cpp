// Targeting: picking enemies out of the shape queries.

#include <gtest/gtest.h>

#include "combat_fixture.h"
#include "gameplay/enemy_target/enemy_target.h"
#include "utilities/collision_check.h"

using engine::Vec2;

TEST_F(CombatTest, ClosestLivingEnemy) {
    Enemy* dead = standing_grunt();
    Enemy* alive = standing_grunt();
    Enemy* excluded = standing_grunt();
    auto place = [this](Enemy* e, Vec2 at) {
        e->set_global_position(at);
        // The search reads the collision shapes, so moving the node alone would leave its area
        // behind.
        shapes().set_position(e->get_area(), at);
    };
    place(dead, {5, 0});
    place(alive, {40, 0});
    place(excluded, {20, 0});
    dead->is_dead = true;
    const CollisionCheck& world = shapes();
    engine::ObjectId skip[] = {excluded->get_instance_id()};
    // The dead enemy at 5 is nearest but never picked. With the one at 20 skipped the answer lies
    // at 40; without the skip list it is the one at 20.
    EXPECT_EQ(EnemyTarget::find_closest_enemy(world, {0, 0}, 100, skip), alive);
    EXPECT_EQ(EnemyTarget::find_closest_enemy(world, {0, 0}, 100), excluded);
    alive->is_dead = true;
    EXPECT_EQ(EnemyTarget::find_closest_enemy(world, {0, 0}, 100, skip), nullptr);
}
