/*
 * Runs everything that follows from an enemy being slowed. Signals for slow records keep the stun
 * flag up to date and may roll for a vulnerable record; a status hook can refuse new slows. Two
 * health hooks work on hits: the one before damage raises it, and the one after may pass part of
 * it on to other slowed enemies. All of these are set up in setup and must be undone in remove,
 * since they capture this.
 */
#include "gameplay/status_effects/slow_status.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/mixin_cast.h"
#include "engine/scene/scene_tree.h"
#include "gameplay/damage/damage_entity.h"
#include "gameplay/damage/damage_options.h"
#include "utilities/upgrade_values.h"
#include "gameplay/level/level_interface.h"
#include "gameplay/status/status_entity.h"
#include "gameplay/status/status_holder.h"
#include "gameplay/status/status_options.h"
#include "ui/project_colors.h"

ENGINE_REGISTER_CLASS(SlowStatus)

using ST = Status::Type;
using CE = HealthComponent::CallbackEvents;

SlowStatus::SlowStatus() { set_name("SlowStatus"); }

void SlowStatus::setup() {
    const UpgradeValues& upgrades = upgrade_values();
    // These two are read once and stay fixed for the life of the effect; the other upgrades are
    // looked up when an event needs them.
    share_sources_ = upgrades.get_current_level(UpgradeId::SLOW_TOWER_DAMAGE_LINK_SHARE_SOURCES) > 0;
    slow_damage_bonus_ = upgrades.get_value(UpgradeId::SLOW_DAMAGE_BONUS);

    if (HealthComponent* health = connected_health_component.get()) {
        after_hook_ = health->register_callback(CE::AFTER_APPLY_DAMAGE, this, [this](DamageEntity& h) { return linked_damage_hook(h); });
        before_hook_ = health->register_callback(CE::BEFORE_APPLY_DAMAGE, this, [this](DamageEntity& h) { return damage_bonus_hook(h); });
    }
    if (StatusComponent* status = connected_status_component.get()) {
        applied_connection_ = status->status_applied.connect(
            [this](const std::shared_ptr<StatusEntity>& s) {
                if (s->status_type == ST::ENEMY_SLOW) on_slow_applied(s);
            },
            this);
        removed_connection_ = status->status_removed.connect(
            [this](const std::shared_ptr<StatusEntity>& s) {
                if (s->status_type == ST::ENEMY_SLOW) on_slow_removed(s);
            },
            this);
        status_hook_ = status->register_callback(StatusComponent::CallbackEvents::BEFORE_APPLY_STATUS, this,
                                                 [this](const std::shared_ptr<StatusEntity>& s) { return status_hook(s); });
    }
    // The record that created this effect was announced before the connection above existed, so
    // its handler is run by hand.
    if (status_entity) on_slow_applied(status_entity);
}

bool SlowStatus::check_is_stunned() const {
    const StatusComponent* status = connected_status_component.get();
    if (!status) return false;
    // Slows do not add up for a stun: the strongest single record has to pass the threshold.
    auto highest = status->get_status_with_highest_effect_value(ST::ENEMY_SLOW);
    return highest && is_effect_value_above_stun_threshold(highest->effect_value);
}

void SlowStatus::set_stunned(bool stunned) {
    // Only the change into the stunned state stamps the time, so a second stun during the first
    // does not move it. The time is game time in milliseconds, or 0 without a tree.
    if (stunned && !is_stunned) {
        engine::SceneTree* tree = get_tree();
        last_stun_time_ = tree ? tree->get_game_time() * 1000.0 : 0.0;
    }
    is_stunned = stunned;
}

void SlowStatus::on_slow_applied(const std::shared_ptr<StatusEntity>& s) {
    if (is_removed()) return;
    if (!is_stunned && check_is_stunned()) set_stunned(true);
    const double chance = upgrade_values().get_value(UpgradeId::SLOW_VULNERABLE);
    // Rolled once per slow record. Testing the chance first means that no random number is drawn
    // while the upgrade gives nothing.
    if (chance > 0.0 && static_cast<double>(LevelInterface::rng_of(target_node()).randf()) < chance) {
        // The previous record goes first, so this effect keeps at most one vulnerable record,
        // lasting as long as the newest slow that rolled it.
        if (last_vulnerable_) Status::remove_status(last_vulnerable_);
        last_vulnerable_ = StatusEntity::create({.status_type = ST::ENEMY_VULNERABLE,
                                                 .source = s->source,
                                                 .target = s->target,
                                                 .duration = s->duration,
                                                 .auto_remove = false});
        Status::apply_status(last_vulnerable_);
    }
}

void SlowStatus::on_slow_removed(const std::shared_ptr<StatusEntity>&) {
    // Another slow above the threshold may remain, in which case the enemy stays stunned.
    if (is_stunned) set_stunned(check_is_stunned());
}

// Returning false refuses the record. The hook is registered in setup, so it judges later slows,
// not the one that created the effect.
bool SlowStatus::status_hook(const std::shared_ptr<StatusEntity>& s) {
    if (s->status_type != ST::ENEMY_SLOW) return true;
    if (is_effect_value_above_stun_threshold(s->effect_value) && !can_be_stunned()) return false;
    const StatusComponent* status = connected_status_component.get();
    // "More than" the cap: an enemy holds at most MAX_SLOW_STATUS_COUNT + 1 records.
    if (status && status->get_status_count_of_type(ST::ENEMY_SLOW) > MAX_SLOW_STATUS_COUNT) return false;
    return true;
}

bool SlowStatus::damage_bonus_hook(DamageEntity& hit) {
    if (is_stunned) {
        const UpgradeValues& upgrades = upgrade_values();
        // The two stun bonuses add to each other, and the slow bonus then multiplies the result:
        // bonuses of 0.2, 0.1 and 0.1 turn 100 into 100 * 1.3 * 1.1 = 143.
        hit.damage *= 1.0 + upgrades.get_value(UpgradeId::LIGHTNING_TOWER_STUN_INCREASE_DAMAGE) +
                      upgrades.get_value(UpgradeId::LIGHTNING_TOWER_STUN_INCREASE_DAMAGE_EXTRA);
    }
    hit.damage *= 1.0 + slow_damage_bonus_;
    return true;
}

bool SlowStatus::linked_damage_hook(DamageEntity& hit) {
    // Linked hits carry the type LINKED, so they stop here on their targets and cannot bounce
    // between slowed enemies.
    if (hit.damage_type != Damage::DamageType::DIRECT) return true;
    const UpgradeValues& upgrades = upgrade_values();
    const double chance = upgrades.get_value(UpgradeId::SLOW_TOWER_DAMAGE_LINK);
    if (chance <= 0.0 || static_cast<double>(LevelInterface::rng_of(target_node()).randf()) >= chance) return true;

    StatusComponent* own_status = connected_status_component.get();
    engine::Node* self_target = target_node();
    std::vector<engine::ObjectId> sources;
    // Stays empty when sources are shared, as the filter below is then skipped.
    if (!share_sources_ && own_status)
        for (const auto& s : own_status->get_statuses_of_type(ST::ENEMY_SLOW)) sources.push_back(s->source.id());

    const double multiplier = upgrades.get_data_value(UpgradeId::SLOW_TOWER_DAMAGE_LINK, "damage", 0.15) +
                              upgrades.get_value(UpgradeId::SLOW_TOWER_DAMAGE_LINK_INCREASE);
    const int full_after =
        static_cast<int>(upgrades.get_data_value(UpgradeId::SLOW_TOWER_DAMAGE_LINK, "reduced_effectiveness_after", 10));
    const double reduction = upgrades.get_data_value(UpgradeId::SLOW_TOWER_DAMAGE_LINK, "damage_reduction_multiplier", 0.65);
    // Overkill is not passed on: a hit of 100 with 30 overkill links from 70.
    const double base = hit.damage - hit.overkill_amount;

    engine::SceneTree* tree = get_tree();
    if (!tree) return true;
    // Targets are gathered as handles before any damage is dealt, because a linked hit can kill
    // enemies and change the group. A handle whose enemy has gone yields null and is skipped below
    // without being counted.
    std::vector<engine::Handle<engine::Node2D>> linked;
    for (engine::Node* node : tree->get_nodes_in_group("enemies")) {
        auto* body = engine::object_cast<engine::Node2D>(node);
        auto* holder = engine::mixin_cast<StatusHolder>(node);
        if (!body || !holder || node == self_target) continue;
        StatusComponent* status = holder->get_status_component();
        if (!status || !status->has_status(ST::ENEMY_SLOW)) continue;
        if (!holder->is_main_part()) continue;
        if (!share_sources_) {
            bool shares = false;
            for (const auto& s : status->get_statuses_of_type(ST::ENEMY_SLOW))
                if (std::find(sources.begin(), sources.end(), s->source.id()) != sources.end()) shares = true;
            if (!shares) continue;
        }
        linked.push_back(body);
    }
    int count = 0;
    double efficiency = 1.0;
    for (const auto& handle : linked) {
        engine::Node2D* enemy = handle.get();
        if (!enemy) continue;
        ++count;
        // With a limit of 10 and a reduction of 0.65, the first ten enemies take the full share,
        // the 11th 0.65 of it and the 12th 0.4225. The 21st would fall to about 0.009, so the loop
        // ends there.
        if (count > full_after) efficiency *= reduction;
        if (efficiency < 0.01) break;
        DamageNumberProps props;
        props.global_position = enemy->get_global_position();
        props.modulate = ProjectColors::SLOWED_STATUS;
        // Rounded up, so a small share still deals damage: a base of 70 at 0.15 is 10.5 and lands
        // as 11, and at an efficiency of 0.65 it is 6.825 and lands as 7.
        Damage::apply_damage(DamageEntity::create({.damage = std::ceil(base * multiplier * efficiency),
                                                   .source = hit.source,
                                                   .target = engine::Handle<engine::Node>(enemy),
                                                   .direction = engine::Vec2(),
                                                   .damage_number_props = props,
                                                   .damage_type = Damage::DamageType::LINKED,
                                                   .report_as = DamageComponent::DamageReportType::LINKED}));
    }
    return true;
}

void SlowStatus::remove() {
    if (!begin_remove()) return;
    // The vulnerable record this effect created ends with it, even if its duration has not run
    // out.
    if (last_vulnerable_) {
        Status::remove_status(last_vulnerable_);
        last_vulnerable_.reset();
    }
    if (HealthComponent* health = connected_health_component.get()) {
        health->unregister_callback(CE::BEFORE_APPLY_DAMAGE, before_hook_);
        health->unregister_callback(CE::AFTER_APPLY_DAMAGE, after_hook_);
    }
    if (StatusComponent* status = connected_status_component.get()) {
        // The status hook and both connections go before queue_free, so a slow applied from now on
        // is neither refused nor handled by this effect.
        status->unregister_callback(StatusComponent::CallbackEvents::BEFORE_APPLY_STATUS, status_hook_);
        status->status_applied.disconnect(applied_connection_);
        status->status_removed.disconnect(removed_connection_);
    }
    queue_free();
}

std::vector<StatsRow> SlowStatus::get_stats() const {
    const StatusComponent* status = connected_status_component.get();
    if (!status) return {};
    // Shows the strongest slow, not a sum: 0.35 reads as "35.00%". Without a slow record the list
    // is empty.
    auto highest = status->get_status_with_highest_effect_value(ST::ENEMY_SLOW);
    if (!highest) return {};
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f%%", highest->effect_value * 100.0);
    StatsRow row;
    row.name = "SLOW_AMOUNT";
    row.value = buf;
    return {row};
}
