#pragma once
// LightningStrikePool: the idle and running lightning bolts of one scene
// tree. It is the node "LightningStrikePool" under the tree's root, made on
// first need, and outlives levels: idle bolts wait under it, hidden. At most
// `max_active` bolts run at once; beyond that the oldest running bolt is
// taken over. Above 40 running bolts (as counted at the last acquire) the
// bolts rebuild their lines only every third step, in three groups.

#include <cstdint>
#include <vector>

#include "engine/core/object.h"
#include "engine/random/rng.h"
#include "engine/scene/node.h"

namespace engine {
class SceneTree;
}
class LightningStrike;

class LightningStrikePool : public engine::Node {
    ENGINE_CLASS(LightningStrikePool, engine::Node)

public:
    static constexpr int DEFAULT_MAX_ACTIVE = 50;
    static constexpr int UPDATE_PERIOD_FRAMES = 3;
    /// Attempts of one acquire before it gives up (every candidate gone).
    static constexpr int MAX_ACQUIRE_TRIES = 10;

    LightningStrikePool();
    ~LightningStrikePool() override;

    /// The pool of `tree`, made under its root on first need.
    static LightningStrikePool& of(engine::SceneTree& tree);
    /// The pool of `tree` if one was made, else null.
    static LightningStrikePool* find(const engine::SceneTree& tree);

    /// A bolt placed under `parent`, ready for its user to fill in and run; null after
    /// MAX_ACQUIRE_TRIES failed attempts.
    LightningStrike* acquire(engine::Node& parent, int tries = 0);
    /// Never below 1.
    void set_max_active(int value);
    int get_max_active() const { return max_active_; }
    int get_active_count() const { return int(active_.size()); }
    int get_idle_count() const { return int(pool_.size()); }
    /// Running bolts at the last acquire.
    int get_last_acquired_active_size() const { return last_acquired_active_size_; }
    /// Whether rebuilding is spread over every third step now.
    bool is_throttled() const { return last_acquired_active_size_ > DEFAULT_MAX_ACTIVE - 10; }
    /// The oldest running bolt, or null.
    LightningStrike* oldest_active() const;

    // What bolts tell their pool.
    int take_update_phase();
    void add_active(LightningStrike& bolt);
    void remove_active(LightningStrike& bolt);
    void add_idle(LightningStrike& bolt);
    /// A bolt being deleted leaves both lists.
    void forget(engine::ObjectId bolt);
    /// Randomness for looks only (deflections, pitches): never the level's rolls.
    engine::Rng& rng() { return rng_; }

private:
    void prepare(LightningStrike& bolt, engine::Node& parent);

    std::vector<engine::Handle<LightningStrike>> pool_;
    std::vector<engine::Handle<LightningStrike>> active_;
    int max_active_ = DEFAULT_MAX_ACTIVE;
    int next_update_phase_ = 0;
    int last_acquired_active_size_ = 0;
    engine::Rng rng_{0x5eed};
};
