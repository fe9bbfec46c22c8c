#pragma once
// One enemy an explosion hit, with the hit itself (after the call it carries
// the damage as applied, overkill included).

#include <memory>

#include "engine/core/object.h"

namespace engine {
class Node;
}
class DamageEntity;

struct ExplosionHit {
    engine::Handle<engine::Node> target;
    std::shared_ptr<DamageEntity> damage;
};
