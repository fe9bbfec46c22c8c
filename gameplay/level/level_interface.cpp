#include "gameplay/level/level_interface.h"

#include "engine/scene/node2d.h"
#include "engine/scene/scene_tree.h"
#include "gameplay/level/level_world.h"

LevelInterface::LevelInterface(engine::Node& self, uint64_t seed, Role role)
    : world_(std::make_unique<LevelWorld>(*this, seed)), role_(role) {
    if (role == Role::RUNNING) self.add_to_group(RUNNING_GROUP);
}

// Out of line: LevelWorld is complete here.
LevelInterface::~LevelInterface() = default;

LevelInterface* LevelInterface::of(const engine::Node* node) {
    for (const engine::Node* n = node; n; n = n->get_parent())
        if (auto* level = dynamic_cast<const LevelInterface*>(n)) return const_cast<LevelInterface*>(level);
    return nullptr;
}

LevelInterface* LevelInterface::running() {
    engine::SceneTree* tree = engine::SceneTree::current();
    return tree ? of(tree->get_first_node_in_group(RUNNING_GROUP)) : nullptr;
}

engine::Rng& LevelInterface::rng_of(const engine::Node* node) {
    if (LevelInterface* level = of(node)) return level->get_rng();
    if (LevelInterface* level = running()) return level->get_rng();
    static engine::Rng fallback(0);
    return fallback;
}

engine::Rng& LevelInterface::get_rng() { return world_->rng(); }

engine::Vec2 LevelInterface::to_level_local(engine::Vec2 world_point) {
    engine::Node2D* node = get_level_node();
    return node ? node->to_local(world_point) : world_point;
}
