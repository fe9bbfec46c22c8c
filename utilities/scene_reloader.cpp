/*
 * Rebuilds a running scene on a key press by freeing it and adding a fresh node from the recipe
 * registered for its class. Input leads to reload, which picks the scene and finds the recipe, and
 * then to a detached coroutine that makes the swap over a frame boundary.
 */
#include "utilities/scene_reloader.h"

#include "engine/core/log.h"
#include "engine/input/input_event.h"
#include "engine/input/input_map.h"
#include "engine/scene/scene_tree.h"

ENGINE_REGISTER_CLASS(SceneReloader)

SceneReloader::SceneReloader(bool debug_build) : engine::Node("SceneReloader"), debug_build_(debug_build) {
    set_process_mode(ProcessMode::ALWAYS);
}

void SceneReloader::register_scene(const std::string& class_name, Recipe recipe) {
    recipes_[class_name] = std::move(recipe);
}

void SceneReloader::_ready() {
    if (!debug_build_) return;
    engine::InputMap& map = engine::InputMap::global();
    // An action that already exists keeps its own bindings.
    if (!map.has_action(ACTION)) {
        map.add_action(ACTION);
        // The binding is the R key; the handler asks for Shift as well.
        map.add_binding(ACTION, engine::InputBinding::of_key(engine::key_of('r')));
    }
    set_process_unhandled_input(true);
}

void SceneReloader::_unhandled_input(const engine::InputEvent& event) {
    if (!debug_build_ || !event.shift || !event.is_action_pressed(ACTION)) return;
    reload();
}

bool SceneReloader::reload() {
    if (!debug_build_) return false;
    engine::Node* scene = current_scene_.get();
    engine::SceneTree* tree = get_tree();
    if (!scene && tree && tree->get_root() && tree->get_root()->get_child_count() > 0)
        scene = tree->get_root()->get_child(tree->get_root()->get_child_count() - 1);
    // The fallback can pick the reloader itself when it is the root's last child; it must not free
    // itself.
    if (!scene || scene == this) return false;
    const std::string scene_class(scene->class_info().name());
    auto it = recipes_.find(scene_class);
    if (it == recipes_.end()) {
        engine::log_info("reload_scene: " + scene_class + " was made in code; left alone");
        return false;
    }
    engine::detach(rebuild(scene, it->second));
    return true;
}

engine::Task<> SceneReloader::rebuild(engine::Node* scene, Recipe recipe) {
    engine::Handle<SceneReloader> self(this);
    // Taken before the wait, since this node may be destroyed during it; no member may be touched
    // until the handle is tested.
    scene->queue_free();
    co_await engine::next_frame();
    if (!self) co_return;
    engine::SceneTree* tree = get_tree();
    if (!tree || !tree->get_root()) co_return;
    engine::Node* fresh = tree->get_root()->add_child(recipe());
    // Points the next reload at the new node instead of the freed one.
    current_scene_ = engine::Handle<engine::Node>(fresh);
}
