#pragma once
// Ends a test level: the tree, its level (and with it the level's world) and
// its pending tasks freed.

#include <memory>

namespace engine {
class SceneTree;
}

namespace test_support {

void end_level(std::unique_ptr<engine::SceneTree>& tree);

} // namespace test_support
