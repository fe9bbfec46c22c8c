/*
 * Runs the life shared by the status effects: entering the tree finds the target's status and
 * health components, registers the effect under its type and calls the kind's setup();
 * begin_remove() takes the registration back once.
 */
#include "gameplay/status_effects/status_effect.h"

#include "engine/scene/scene_tree.h"
#include "gameplay/damage/damage.h"
#include "gameplay/health/health_component.h"
#include "gameplay/status/status_component.h"
#include "gameplay/status/status_entity.h"

ENGINE_REGISTER_CLASS(StatusEffect)

void StatusEffect::_enter_tree() {
    // Entering the tree again must neither register the effect twice nor repeat setup().
    if (set_up_) return;
    set_up_ = true;
    engine::Node* target = target_node();
    connected_status_component = Status::get_status_component(target);
    connected_health_component = Damage::get_health_component(target);
    if (StatusComponent* component = connected_status_component.get())
        component->register_status_effect(get_status_type(), this);
    // Comes last, so a kind can use both component handles in its setup().
    setup();
}

Status::Type StatusEffect::get_status_type() const {
    return status_entity ? status_entity->status_type : Status::Type::ENEMY_VULNERABLE;
}

bool StatusEffect::begin_remove() {
    // A repeated removal stops here; the false lets the kind's remove() return early.
    if (removed_) return false;
    removed_ = true;
    if (StatusComponent* component = connected_status_component.get())
        component->unregister_status_effect(get_status_type(), this);
    return true;
}

engine::Node* StatusEffect::target_node() const { return status_entity ? status_entity->target.get() : nullptr; }

engine::Task<> StatusEffect::free_after(double seconds) {
    co_await engine::wait_seconds(seconds, false, true);
    queue_free();
}
