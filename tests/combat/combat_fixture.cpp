/*
 * Builds a fresh tree, upgrade context and level around each combat test, and spawns enemies into
 * that level.
 */
#include "combat_fixture.h"

#include "entities/enemy/enemy.h"
#include "support/level_teardown.h"
#include "utilities/collision_check.h"

void TestLevel::register_defeated_enemy(Enemy& enemy, bool) { defeats.push_back(enemy.get_instance_id()); }

void TestLevel::core_enter_with_enemy(Enemy& enemy) {
    core_entries.push_back(enemy.get_instance_id());
    // Set before destroy, so whatever destroy triggers already sees a dead enemy.
    enemy.is_dead = true;
    enemy.destroy();
}

bool TestLevel::is_marked_enemy(const Enemy& enemy) const { return enemy.get_instance_id() == marked; }

void CombatTest::SetUp() {
    spawn_point_ = nullptr;
    watcher_ = std::make_unique<engine::Node>();
    tree = std::make_unique<engine::SceneTree>();
    context = std::make_unique<test_support::UpgradeContext>(*tree);
    upgrades = &context->table();
    level = static_cast<TestLevel*>(tree->get_root()->add_child(std::make_unique<TestLevel>()));
}

void CombatTest::TearDown() {
    watcher_.reset();
    // The context was built on the tree, so it goes first.
    context.reset();
    test_support::end_level(tree);
}

// The path counts only on the first call; later calls return the same spawn point and ignore
// theirs.
TestSpawnPoint* CombatTest::spawn_point(std::vector<engine::Vec2> path) {
    if (!spawn_point_) {
        spawn_point_ = add<TestSpawnPoint>();
        test_support::add_path(*spawn_point_, std::move(path));
    }
    return spawn_point_;
}

Enemy* CombatTest::spawn(Enemies::Types type, std::function<void(Enemy&)> before) {
    auto enemy = Enemies::instantiate(type);
    enemy->spawn_point = spawn_point();
    // Runs before add_child, so the fields are in place when the enemy enters the level.
    if (before) before(*enemy);
    return static_cast<Enemy*>(level->add_child(std::move(enemy)));
}

Enemy* CombatTest::standing_grunt(double health) {
    Enemy* e = spawn(Enemies::Types::GRUNT, [&](Enemy& e) {
        e.active = false;
        // The cast drops fractions: 99.9 becomes 99.
        e.wave_prop_overrides.set("max_health", int(health));
    });
    return e;
}
