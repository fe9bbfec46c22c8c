/*
 * Keeps bolts for reuse in a node under the tree's root and limits how many run at once. active_
 * holds running bolts from oldest to newest and pool_ holds idle ones, both by handle, so an entry
 * can turn out empty. acquire hands a bolt out, but the bolt joins active_ when its run calls
 * add_active, and it returns through remove_active and add_idle.
 */
#include "effects/lightning_strike_pool.h"

#include <algorithm>

#include "effects/lightning_strike.h"
#include "engine/scene/scene_tree.h"

ENGINE_REGISTER_CLASS(LightningStrikePool)

namespace {
constexpr const char* NODE_NAME = "LightningStrikePool";

template <class T>
void erase_id(std::vector<engine::Handle<T>>& list, engine::ObjectId id) {
    // Matching by id also serves a bolt that reports from its own destructor.
    std::erase_if(list, [id](const engine::Handle<T>& h) { return h.id() == id; });
}
} // namespace

LightningStrikePool::LightningStrikePool() : engine::Node(NODE_NAME) {
    // Idle bolts wait here across pauses and levels.
    set_process_mode(ProcessMode::ALWAYS);
}

LightningStrikePool::~LightningStrikePool() {
    // Idle bolts are children and go after this body, when the lists are already gone;
    // running bolts elsewhere may outlive the pool. Neither may report back.
    for (auto* list : {&pool_, &active_})
        for (const engine::Handle<LightningStrike>& h : *list)
            if (LightningStrike* bolt = h.get()) bolt->forget_pool();
    // Reaches child bolts that are on neither list.
    for (const auto& child : children())
        if (auto* bolt = engine::object_cast<LightningStrike>(child.get())) bolt->forget_pool();
}

LightningStrikePool* LightningStrikePool::find(const engine::SceneTree& tree) {
    engine::Node* root = tree.get_root();
    return root ? engine::object_cast<LightningStrikePool>(root->find_child(NODE_NAME, false)) : nullptr;
}

LightningStrikePool& LightningStrikePool::of(engine::SceneTree& tree) {
    if (LightningStrikePool* pool = find(tree)) return *pool;
    // The tree must have a root here; find gives null both without a root and without a pool.
    return *tree.get_root()->make_child<LightningStrikePool>();
}

// The floor of 1 protects acquire: with a limit of 0 an empty active_ would count as full, and
// front() would have no element.
void LightningStrikePool::set_max_active(int value) { max_active_ = std::max(1, value); }

LightningStrike* LightningStrikePool::oldest_active() const {
    return active_.empty() ? nullptr : active_.front().get();
}

LightningStrike* LightningStrikePool::acquire(engine::Node& parent, int tries) {
    // Each empty handle met below uses up one try after it has left its list, so the recursion is
    // bounded.
    if (tries > MAX_ACQUIRE_TRIES) return nullptr;
    last_acquired_active_size_ = int(active_.size());
    if (int(active_.size()) >= max_active_) {
        LightningStrike* oldest = active_.front().get();
        active_.erase(active_.begin());
        if (!oldest) return acquire(parent, tries + 1);
        // Taken over while it runs: its pending steps see the flag and end quietly.
        oldest->mark_recycled();
        prepare(*oldest, parent);
        return oldest;
    }
    if (!pool_.empty()) {
        LightningStrike* idle = pool_.back().get();
        pool_.pop_back();
        if (!idle) return acquire(parent, tries + 1);
        prepare(*idle, parent);
        return idle;
    }
    // A new bolt skips prepare, since its own _ready sets place and width.
    auto* bolt = static_cast<LightningStrike*>(parent.add_child(LightningStrike::Scene::instantiate()));
    return bolt;
}

void LightningStrikePool::prepare(LightningStrike& bolt, engine::Node& parent) {
    bolt.reset();
    if (bolt.get_parent() != &parent) bolt.reparent(&parent);
    // Comes after the reparent, which can change the world position.
    bolt.set_global_position({0.0f, 0.0f});
    bolt.show();
}

int LightningStrikePool::take_update_phase() {
    const int phase = next_update_phase_;
    // With a period of 3 the phases go 0, 1, 2, 0, which spreads throttled rebuilds over the
    // steps.
    next_update_phase_ = (next_update_phase_ + 1) % UPDATE_PERIOD_FRAMES;
    return phase;
}

void LightningStrikePool::add_active(LightningStrike& bolt) {
    // Erasing first keeps one entry per bolt and moves a bolt that runs again to the newest end.
    erase_id(active_, bolt.get_instance_id());
    active_.emplace_back(&bolt);
}

void LightningStrikePool::remove_active(LightningStrike& bolt) { erase_id(active_, bolt.get_instance_id()); }

void LightningStrikePool::add_idle(LightningStrike& bolt) {
    // A bolt listed twice could be handed to two users.
    erase_id(pool_, bolt.get_instance_id());
    pool_.emplace_back(&bolt);
}

void LightningStrikePool::forget(engine::ObjectId bolt) {
    erase_id(active_, bolt);
    erase_id(pool_, bolt);
}
