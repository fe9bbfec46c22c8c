#include "gameplay/status_effects/fast_status.h"

#include "entities/enemy/enemy.h"
#include "utilities/upgrade_values.h"
#include "gameplay/status/status_component.h"
#include "gameplay/status/status_entity.h"

ENGINE_REGISTER_CLASS(FastStatus)

FastStatus::FastStatus() { set_name("FastStatus"); }

void FastStatus::setup() {
    if (StatusComponent* status = connected_status_component.get())
        status->status_removed.connect(
            [this](const std::shared_ptr<StatusEntity>&) {
                StatusComponent* s = connected_status_component.get();
                if (s && !s->has_status(Status::Type::ENEMY_FAST)) remove();
            },
            this);
    if (auto* enemy = dynamic_cast<Enemy*>(target_node()))
        enemy->token_drop_multipliers[get_instance_id()] =
            upgrade_values().get_value(UpgradeId::ACCELERATED_ENEMY_BASIC_TOKEN_BONUS);
}

void FastStatus::remove() {
    if (!begin_remove()) return;
    if (auto* enemy = dynamic_cast<Enemy*>(target_node())) enemy->token_drop_multipliers.erase(get_instance_id());
    queue_free();
}
