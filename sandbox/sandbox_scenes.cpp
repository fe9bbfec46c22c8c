/*
 * Keeps one table of sandbox scenes, from which the name list, the creation by name and the
 * reloader's recipes are all taken. `open` looks a name up, adds the new scene under the root and
 * then tells a scene reloader found there what it can rebuild and which scene is current. A new
 * sandbox therefore needs its header and one row in the table.
 */
#include "sandbox/sandbox_scenes.h"

#include <functional>

#include "engine/core/log.h"
#include "engine/scene/scene_tree.h"
#include "sandbox/color_sandbox.h"
#include "sandbox/damage_meter_sandbox.h"
#include "sandbox/empty_sandbox.h"
#include "sandbox/generate_images.h"
#include "sandbox/header_capsule.h"
#include "sandbox/hue_shifting_sandbox.h"
#include "sandbox/level_end_sandbox.h"
#include "sandbox/multimesh_sandbox.h"
#include "sandbox/particle_animation_export_sandbox.h"
#include "sandbox/simulator.h"
#include "sandbox/translation_check.h"
#include "utilities/scene_reloader.h"
#include "utilities/services.h"

namespace {

// Holds two names for one scene: `name` is what the user asks for, `class_name` is the key the
// reloader gets.
struct Entry {
    const char* name;
    std::string class_name;
    std::function<std::unique_ptr<engine::Node>()> make;
};

// The recipe passes no arguments, so `T` must be constructible without any; the particle export,
// for instance, gets its default texture size.
template <class T>
Entry entry(const char* name) {
    return {name, T::static_class_info().name(), [] { return std::unique_ptr<engine::Node>(std::make_unique<T>()); }};
}

// Built on first use and never changed afterwards. The row order is the order of `names` and of
// the list in the error message.
const std::vector<Entry>& entries() {
    static const std::vector<Entry> all = {
        entry<ColorSandbox>("color_sandbox"),
        entry<DamageMeterSandbox>("damage_meter_sandbox"),
        entry<EmptySandbox>("empty_sandbox"),
        entry<GenerateImages>("generate_images"),
        entry<HeaderCapsule>("header_capsule"),
        entry<HueShiftingSandbox>("hue_shifting_sandbox"),
        entry<LevelEndSandbox>("level_end_sandbox"),
        entry<MultimeshSandbox>("multimesh_sandbox"),
        entry<ParticleAnimationExportSandbox>("particle_animation_export_sandbox"),
        entry<Simulator>("simulator"),
        entry<TranslationCheck>("translation_check"),
    };
    return all;
}

std::string joined_names() {
    std::string out;
    for (const Entry& e : entries()) out += (out.empty() ? "" : ", ") + std::string(e.name);
    return out;
}

} // namespace

std::vector<std::string> SandboxScenes::names() {
    std::vector<std::string> out;
    for (const Entry& e : entries()) out.emplace_back(e.name);
    return out;
}

std::unique_ptr<engine::Node> SandboxScenes::make(std::string_view name) {
    for (const Entry& e : entries())
        if (name == e.name) return e.make();
    return nullptr;
}

bool SandboxScenes::open(engine::SceneTree& tree, const Services& services, std::string_view name) {
    // Checked before anything is created, so a release build never constructs a sandbox scene.
    if (services.flags().release) {
        engine::log_error("Sandbox scenes are development tools; a release build has none");
        return false;
    }
    std::unique_ptr<engine::Node> scene = make(name);
    if (!scene) {
        engine::log_error("No sandbox scene '" + std::string(name) + "'; there are: " + joined_names());
        return false;
    }
    engine::Node* root = tree.get_root();
    if (!root) return false;
    // Ownership passes to the tree here and leaves `scene` empty, so the returned pointer is what
    // the reloader is given below.
    engine::Node* added = root->add_child(std::move(scene));
    // Only direct children of the root are searched; a reloader deeper in the tree is not found.
    for (int i = 0; i < root->get_child_count(); ++i)
        if (auto* reloader = engine::object_cast<SceneReloader>(root->get_child(i))) {
            for (const Entry& e : entries()) reloader->register_scene(e.class_name, e.make);
            reloader->set_current_scene(added);
        }
    return true;
}
