#pragma once
// SceneReloader: Shift+R (the input action "reload_scene") rebuilds the
// current scene from its recipe, in debug builds of the program only. Our
// scenes are classes rather than files: a scene "comes from a file" when its
// class has a recipe registered here (`register_scene`); a scene made by hand
// in code has none and is left alone. Only that scene is rebuilt: the global
// services keep their state.

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/core/object.h"
#include "engine/core/task.h"
#include "engine/scene/node.h"

class SceneReloader : public engine::Node {
    ENGINE_CLASS(SceneReloader, engine::Node)

public:
    static constexpr const char* ACTION = "reload_scene";
    using Recipe = std::function<std::unique_ptr<engine::Node>()>;

    /// `debug_build` is the program's debug-build flag (independent of the release flag);
    /// false makes the reloader do nothing at all.
    explicit SceneReloader(bool debug_build);

    /// Scenes of class `class_name` are rebuilt with `recipe`.
    void register_scene(const std::string& class_name, Recipe recipe);
    /// The scene Shift+R rebuilds; without one, the root's last child.
    void set_current_scene(engine::Node* scene) { current_scene_ = engine::Handle<engine::Node>(scene); }
    engine::Node* get_current_scene() const { return current_scene_.get(); }

    /// Rebuilds the current scene as Shift+R does; false when there is nothing to rebuild.
    bool reload();

protected:
    void _ready() override;
    void _unhandled_input(const engine::InputEvent& event) override;

private:
    engine::Task<> rebuild(engine::Node* scene, Recipe recipe);

    bool debug_build_ = false;
    std::unordered_map<std::string, Recipe> recipes_;
    engine::Handle<engine::Node> current_scene_;
};
