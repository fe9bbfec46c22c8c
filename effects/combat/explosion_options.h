#pragma once
// What an explosion is built from; an absent field keeps its default.

#include <optional>
#include <vector>

#include "engine/core/object.h"
#include "engine/math/vec2.h"
#include "effects/combat/explosion_type.h"

namespace engine {
class Node;
}

struct ExplosionOptions {
    std::optional<double> base_damage;
    std::optional<double> damage_variance;
    engine::Handle<engine::Node> source;
    /// Before the range upgrade.
    std::optional<int> base_radius;
    /// Used as given, without the range upgrade.
    std::optional<int> visual_radius;
    std::optional<ExplosionType> type;
    std::vector<engine::ObjectId> excluded_enemies;
    std::optional<bool> damage_multipliable;
    /// Absent: right, left, up or down at random.
    std::optional<engine::Vec2> fireball_direction;
    std::optional<bool> can_spawn_fireball;
};
