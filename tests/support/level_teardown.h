#pragma once
// Ends a test level the way every combat fixture must, in this order: no
// active level, the tree and its pending tasks freed, no collision bodies
// left for the next test.

#include <memory>

namespace engine {
class SceneTree;
}

namespace test_support {

void end_level(std::unique_ptr<engine::SceneTree>& tree);

} // namespace test_support
