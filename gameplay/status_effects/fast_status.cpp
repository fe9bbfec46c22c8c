/*
 * Writes a token-drop bonus into the target's multiplier map under this effect's own instance id,
 * and erases that entry once the target's last fast record is gone. A target without such a map
 * gets no bonus.
 */
#include "gameplay/status_effects/fast_status.h"

#include "utilities/upgrade_values.h"
#include "gameplay/status/status_component.h"
#include "gameplay/status/status_entity.h"
#include "gameplay/status/status_holder.h"

ENGINE_REGISTER_CLASS(FastStatus)

FastStatus::FastStatus() { set_name("FastStatus"); }

void FastStatus::setup() {
    if (StatusComponent* status = connected_status_component.get())
        status->status_removed.connect(
            [this](const std::shared_ptr<StatusEntity>&) {
                StatusComponent* s = connected_status_component.get();
                // The signal also fires for other status types and for one of several fast
                // records, so the remaining records decide.
                if (s && !s->has_status(Status::Type::ENEMY_FAST)) remove();
            },
            this);
    if (auto* drops = token_drop_multipliers())
        (*drops)[get_instance_id()] = upgrade_values().get_value(UpgradeId::ACCELERATED_ENEMY_BASIC_TOKEN_BONUS);
}

void FastStatus::remove() {
    if (!begin_remove()) return;
    if (auto* drops = token_drop_multipliers()) drops->erase(get_instance_id());
    queue_free();
}

std::map<engine::ObjectId, double>* FastStatus::token_drop_multipliers() const {
    StatusHolder* holder = Status::get_status_holder(target_node());
    return holder ? holder->get_token_drop_multipliers() : nullptr;
}
