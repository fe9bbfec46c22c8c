/*
 * Starts a timer task when ready and queues the node for deletion once the wait ends.
 */
#include "effects/discharge_effect.h"

#include "engine/scene/scene_tree.h"

ENGINE_REGISTER_CLASS(DischargeEffect)

DischargeEffect::DischargeEffect() : Node2D("DischargeEffect") {}

void DischargeEffect::build_scene() {
    // An existing container is kept, so a repeated call adds no second one.
    if (!get_node_or_null("SpriteContainer")) make_child<engine::Node2D>("SpriteContainer");
}

void DischargeEffect::_ready() { engine::detach(expire()); }

engine::Task<> DischargeEffect::expire() {
    co_await engine::wait_seconds(LIFETIME);
    queue_free();
}
