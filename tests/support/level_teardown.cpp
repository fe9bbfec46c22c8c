#include "support/level_teardown.h"

#include "engine/core/task.h"
#include "engine/scene/scene_tree.h"
#include "gameplay/level/level_interface.h"
#include "utilities/collision_check.h"

namespace test_support {

void end_level(std::unique_ptr<engine::SceneTree>& tree) {
    LevelInterface::set_active_level(nullptr);
    tree.reset();
    engine::detail::TaskRegistry::destroy_all();
    CollisionCheck::instance().clear();
}

} // namespace test_support
