/*
 * Connects nodes with the level around them by climbing the parent chain or, failing that, through
 * the group of running levels. Random numbers take the same route, so a draw comes from the
 * generator of the level concerned. The list of living enemies is gathered at most once per
 * physics frame while a tree exists, and is kept as ids.
 */
#include "gameplay/level/level_interface.h"

#include <algorithm>
#include <utility>

#include "engine/core/mixin_cast.h"
#include "engine/scene/node2d.h"
#include "entities/enemy/enemy.h"
#include "engine/scene/scene_tree.h"
#include "gameplay/level/level_world.h"

// The world is built while the derived level is not, so its constructor cannot reach the level's
// overrides. A PREVIEW level stays out of the group, and running() does not find it.
LevelInterface::LevelInterface(engine::Node& self, uint64_t seed, Role role)
    : world_(std::make_unique<LevelWorld>(*this, seed)), role_(role) {
    if (role == Role::RUNNING) self.add_to_group(RUNNING_GROUP);
}

// Out of line: LevelWorld is complete here.
LevelInterface::~LevelInterface() = default;

LevelInterface* LevelInterface::of(const engine::Node* node) {
    for (const engine::Node* n = node; n; n = n->get_parent())
        if (auto* level = engine::mixin_cast<LevelInterface>(n)) return const_cast<LevelInterface*>(level);
    return nullptr;
}

LevelInterface* LevelInterface::running() {
    engine::SceneTree* tree = engine::SceneTree::current();
    return tree ? of(tree->get_first_node_in_group(RUNNING_GROUP)) : nullptr;
}

engine::Rng& LevelInterface::rng_of(const engine::Node* node) {
    if (LevelInterface* level = of(node)) return level->get_rng();
    if (LevelInterface* level = running()) return level->get_rng();
    // Shared by all callers outside a level and seeded once, so later calls continue the sequence
    // instead of restarting it.
    static engine::Rng fallback(0);
    return fallback;
}

engine::Rng& LevelInterface::get_rng() { return world_->rng(); }

engine::Vec2 LevelInterface::to_level_local(engine::Vec2 world_point) {
    engine::Node2D* node = get_level_node();
    return node ? node->to_local(world_point) : world_point;
}

std::vector<Enemy*> LevelInterface::get_alive_enemies_sorted_by_spawn_index() const {
    engine::SceneTree* tree = engine::SceneTree::current();
    const uint64_t frame = tree ? tree->get_physics_frames() : 0;
    if (!tree || frame != alive_frame_) {
        std::vector<std::pair<int, engine::ObjectId>> alive;
        if (tree)
            for (engine::Node* node : tree->get_nodes_in_group("enemies")) {
                auto* enemy = engine::object_cast<Enemy>(node);
                // Leaves out enemies whose nearest level is another one, as the group spans the
                // whole tree.
                if (!enemy || enemy->is_dead || of(enemy) != this) continue;
                alive.emplace_back(enemy->spawn_index, enemy->get_instance_id());
            }
        // Stable: equal spawn indices keep the order they joined in, so a seeded run replays.
        std::stable_sort(alive.begin(), alive.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        alive_in_spawn_order_.clear();
        for (const auto& entry : alive) alive_in_spawn_order_.push_back(entry.second);
        alive_frame_ = frame;
    }
    std::vector<Enemy*> out;
    out.reserve(alive_in_spawn_order_.size());
    // Enemies destroyed since the list was built drop out here; ones that join later wait for the
    // next frame's list.
    for (engine::ObjectId id : alive_in_spawn_order_)
        if (auto* enemy = engine::object_cast<Enemy>(engine::object_from_id(id))) out.push_back(enemy);
    return out;
}
