#pragma once
// SandboxScenes: the sandbox scenes by name ("color_sandbox", "simulator",
// ...), for opening one in place of the main menu (`--sandbox NAME`) and
// for the scene reloader to rebuild. Development builds only: a release
// build opens none.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Node;
class SceneTree;
}
class Services;

class SandboxScenes {
public:
    /// Every sandbox name, in a fixed order.
    static std::vector<std::string> names();
    /// A new scene of the sandbox `name`, or null for an unknown name.
    static std::unique_ptr<engine::Node> make(std::string_view name);

    /// Puts the sandbox `name` under the tree's root and hands every sandbox's recipe to
    /// the scene reloader there (when there is one). False, with an error that says why,
    /// for an unknown name or in a release build.
    static bool open(engine::SceneTree& tree, const Services& services, std::string_view name);
};
