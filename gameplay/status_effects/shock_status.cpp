/*
 * Counts shock records on one enemy and discharges when the count reaches the current threshold.
 * The first record is counted in setup and later ones through status_applied, after which they are
 * dropped. A discharge resets the count, raises the threshold, applies a strong slow through the
 * normal status path, and with its upgrade makes a burning effect on the same enemy combust.
 */
#include "gameplay/status_effects/shock_status.h"

#include <array>
#include <cmath>
#include <cstdio>

#include "engine/scene/scene_tree.h"
#include "utilities/upgrade_values.h"
#include "gameplay/status/status.h"
#include "gameplay/status/status_component.h"
#include "gameplay/status/status_entity.h"
#include "gameplay/status/status_holder.h"
#include "gameplay/status/status_options.h"
#include "gameplay/status_effects/burning_status.h"
#include "gameplay/status_effects/enemy_status_manager.h"

ENGINE_REGISTER_CLASS(ShockStatus)

using ST = Status::Type;

namespace {
ShockStatus::DischargeVisual& discharge_visual() {
    // Local static, so the visual can be set before any shock effect exists; while it is empty,
    // discharges run without one.
    static ShockStatus::DischargeVisual visual;
    return visual;
}
} // namespace

void ShockStatus::register_kind() {
    EnemyStatusManager::set_factory(ST::ENEMY_SHOCK, [] { return std::make_unique<ShockStatus>(); });
}

void ShockStatus::set_discharge_visual(DischargeVisual visual) { discharge_visual() = std::move(visual); }

double ShockStatus::discharge_threshold(int num_discharges) {
    static constexpr std::array<double, 5> THRESHOLDS = {5, 10, 20, 35, 75};
    if (num_discharges < 0) return THRESHOLDS[0];
    if (num_discharges < static_cast<int>(THRESHOLDS.size())) return THRESHOLDS[static_cast<size_t>(num_discharges)];
    // Continues from the last table entry: 5 discharges give 75 * 2 = 150, and 6 give 300.
    // Negative counts were caught above and get the first threshold.
    return 75.0 * std::pow(2.0, num_discharges - 4);
}

ShockStatus::ShockStatus() { set_name("ShockStatus"); }

void ShockStatus::setup() {
    const UpgradeValues& u = upgrade_values();
    // Governs the first discharge; after that discharge() takes the thresholds from the table.
    discharge_shock_count = u.get_data_value(UpgradeId::LIGHTNING_TOWER_APPLY_SHOCK, "shock_count", 5.0);
    discharge_duration = u.get_value(UpgradeId::LIGHTNING_TOWER_APPLY_SHOCK) +
                         u.get_value(UpgradeId::LIGHTNING_TOWER_SHOCK_STUN_DURATION) +
                         u.get_value(UpgradeId::LIGHTNING_TOWER_SHOCK_STUN_DURATION_EXTRA) +
                         u.get_value(UpgradeId::SLOW_DURATION) + u.get_value(UpgradeId::SLOW_DURATION_2);
    if (StatusComponent* status = connected_status_component.get())
        applied_connection_ = status->status_applied.connect(
            [this](const std::shared_ptr<StatusEntity>& e) { on_status_applied(e); }, this);
    // Counts the record that created this effect, since on_status_applied skips it. It comes after
    // the duration is set, because with a threshold of 1 it discharges right here.
    increment_shock_count();
}

void ShockStatus::on_status_applied(const std::shared_ptr<StatusEntity>& entry) {
    if (!entry || entry->status_type != ST::ENEMY_SHOCK || entry == status_entity || is_removed()) return;
    increment_shock_count();
    if (engine::SceneTree* tree = engine::SceneTree::current()) {
        // Deferred because the status_applied signal is still being emitted; the captured
        // shared_ptr keeps the record alive until the call runs.
        tree->call_deferred([entry] { Status::remove_status(entry); });
    } else {
        Status::remove_status(entry);
    }
}

void ShockStatus::increment_shock_count() {
    ++shock_count_;
    // With a threshold of 5, four shocks just count and the fifth discharges. A fractional
    // threshold of 4.5 is also reached at 5.
    if (shock_count_ < discharge_shock_count) return;
    if (engine::Node* target = target_node(); target && discharge_visual()) {
        StatusHolder* holder = Status::get_status_holder(target);
        engine::Node* container = holder ? holder->get_sprite_container() : nullptr;
        discharge_visual()(container ? *container : *target);
    }
    discharge();
}

void ShockStatus::discharge() {
    shock_count_ = 0;
    ++num_discharges;
    // Must follow the increment: the first discharge makes num_discharges 1, so the next one needs
    // 10 shocks.
    discharge_shock_count = get_discharge_shock_count();

    engine::Node* target = target_node();
    StatusOptions o;
    o.status_type = ST::ENEMY_SLOW;
    o.target = engine::Handle<engine::Node>(target);
    o.effect_value = DISCHARGE_SLOW_AMOUNT;
    o.duration = discharge_duration;
    // Being an ordinary slow record, it makes the manager create a SlowStatus if the enemy has
    // none, and an existing one may refuse it in its status_hook. The shock handler ignores it by
    // type.
    Status::apply_status(StatusEntity::create(o));

    const UpgradeValues& u = upgrade_values();
    StatusComponent* status = connected_status_component.get();
    if (u.get_current_level(UpgradeId::LIGHTNING_TOWER_DISCHARGE_COMBUST) > 0 && status && status->has_status(ST::ENEMY_BURNING)) {
        // The cast gives null when the effect found is not a BurningStatus, and then nothing
        // combusts.
        if (auto* burning = engine::object_cast<BurningStatus>(status->get_status_effect(ST::ENEMY_BURNING)))
            burning->combust(static_cast<int>(u.get_data_value(UpgradeId::LIGHTNING_TOWER_DISCHARGE_COMBUST, "combust_ticks", 50.0)));
    }
}

std::vector<StatsRow> ShockStatus::get_stats() const {
    char buf[48];
    // Reads like "3 / 10"; a fractional threshold is cut to its whole part.
    std::snprintf(buf, sizeof buf, "%d / %d", shock_count_, static_cast<int>(discharge_shock_count));
    StatsRow row;
    row.name = "SHOCK_COUNT";
    row.value = buf;
    return {row};
}

void ShockStatus::remove() {
    if (!begin_remove()) return;
    if (StatusComponent* status = connected_status_component.get()) status->status_applied.disconnect(applied_connection_);
    queue_free();
}
