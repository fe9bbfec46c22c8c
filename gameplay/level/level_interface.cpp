#include "gameplay/level/level_interface.h"

#include "engine/core/log.h"
#include "engine/scene/node2d.h"

LevelInterface* LevelInterface::active_level() {
    // The pointer is only handed out while the node behind it lives.
    return engine::is_instance_id_valid(active_id_) ? active_ : nullptr;
}

void LevelInterface::set_active_level(engine::Node* level) {
    ++serial_;
    auto* as_level = dynamic_cast<LevelInterface*>(level);
    if (level && !as_level) engine::log_warning("LevelInterface: the active level does not implement it; none is active");
    active_ = as_level;
    active_id_ = as_level ? level->get_instance_id() : engine::INVALID_OBJECT_ID;
}

engine::Rng& LevelInterface::rng() {
    if (LevelInterface* level = active_level()) return level->get_rng();
    static engine::Rng fallback(0);
    return fallback;
}

engine::Vec2 LevelInterface::to_level_local(engine::Vec2 world_point) {
    engine::Node2D* node = get_level_node();
    return node ? node->to_local(world_point) : world_point;
}
