#include "combat_fixture.h"

void CombatTest::SetUp() {
    UpgradeValues::install(upgrades);
    tree = std::make_unique<engine::SceneTree>();
    level = static_cast<TestLevel*>(tree->get_root()->add_child(std::make_unique<TestLevel>()));
    LevelInterface::set_active_level(level);
}

void CombatTest::TearDown() {
    LevelInterface::set_active_level(nullptr);
    tree.reset();
    engine::detail::TaskRegistry::destroy_all();
    UpgradeValues::install(nullptr);
}
