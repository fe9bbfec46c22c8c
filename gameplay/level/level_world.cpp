#include "gameplay/level/level_world.h"

#include "engine/scene/node.h"
#include "entities/pool/pool_manager.h"
#include "gameplay/level/level_interface.h"

LevelWorld::LevelWorld(LevelInterface& level, uint64_t seed) : level_(level), rng_(seed) {}

LevelWorld::~LevelWorld() = default;

LevelWorld* LevelWorld::of(const engine::Node* node) {
    LevelInterface* level = LevelInterface::of(node);
    return level ? &level->world() : nullptr;
}

PoolManager* LevelWorld::pools() const { return engine::object_cast<PoolManager>(engine::object_from_id(pools_)); }

void LevelWorld::set_pools(PoolManager* pools) { pools_ = pools ? pools->get_instance_id() : engine::INVALID_OBJECT_ID; }
