/*
 * Frees the tree before the tasks still registered, and leaves the caller's pointer null.
 */
#include "support/level_teardown.h"

#include "engine/core/task.h"
#include "engine/scene/scene_tree.h"

namespace test_support {

void end_level(std::unique_ptr<engine::SceneTree>& tree) {
    tree.reset();
    engine::detail::TaskRegistry::destroy_all();
}

} // namespace test_support
