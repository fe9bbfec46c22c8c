#pragma once
// The level's registry of ground pools (slow zones, the bank tower's
// tripwire). Each source has one Pool record, which applies the pool's
// statuses to enemies that enter and remembers the slow it put on each.
// The level scene holds one registry, which makes itself its level world's
// pools when it enters; it does no per-frame work.

#include <map>
#include <memory>

#include "engine/core/object.h"
#include "engine/scene/node.h"

class Enemy;
class StatusEntity;

class PoolManager : public engine::Node {
    ENGINE_CLASS(PoolManager, engine::Node)

public:
    class Pool {
    public:
        /// The source object's id: one source, one pool.
        engine::ObjectId id = engine::INVALID_OBJECT_ID;
        /// The owner; the source of every status the pool applies.
        engine::Handle<engine::Node> source;
        /// The slow this pool put on each enemy, by the enemy's id.
        std::map<engine::ObjectId, std::shared_ptr<StatusEntity>> applied_statuses;
        /// The registry's slow, fixed when the pool is made.
        double slow_amount = 0.0;

        /// Slow, then burn and poison by upgrade; again on every entry.
        void enemy_entered(Enemy& enemy);
        /// Ends this pool's slow on the enemy; burns and poisons run on.
        void enemy_exited(Enemy& enemy);
        void clear_statuses();

        void handle_slow(Enemy& enemy);
        void handle_burn(Enemy& enemy);
        void handle_poison(Enemy& enemy);
    };

    PoolManager();
    ~PoolManager() override;

    /// The zone slow plus its upgrade, read when the registry is made.
    double slow_amount = 0.0;
    std::map<engine::ObjectId, std::shared_ptr<Pool>> pools;

    /// A record for `source`, replacing any earlier one of the same source.
    std::shared_ptr<Pool> register_pool(engine::Node& source);
    /// Clears the record's slows and forgets it.
    void unregister_pool(const std::shared_ptr<Pool>& pool);

protected:
    void _enter_tree() override;
    void _exit_tree() override;
};
