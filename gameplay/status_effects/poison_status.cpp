/*
 * Keeps one stack count per poisoned enemy. Setup takes the stacks of the first record, then the
 * effect listens to two signals of its target: status_applied folds later poison records into the
 * count and drops them, and receive_damage answers a qualifying hit with a poison hit. The count
 * is written back to the effect's own record after each change, so that record must stay the one
 * that lives on.
 */
#include "gameplay/status_effects/poison_status.h"

#include <cmath>

#include "engine/render/canvas.h"
#include "engine/scene/scene_tree.h"
#include "gameplay/damage/combat_sound.h"
#include "gameplay/damage/damage_entity.h"
#include "gameplay/damage/damage_options.h"
#include "utilities/upgrade_values.h"
#include "gameplay/health/health_component.h"
#include "gameplay/status/status_component.h"
#include "gameplay/status/status_entity.h"
#include "gameplay/status/status_holder.h"
#include "gameplay/status_effects/enemy_status_manager.h"
#include "ui/project_colors.h"
#include "utilities/z_index.h"

ENGINE_REGISTER_CLASS(PoisonStatus)

using ST = Status::Type;

void PoisonStatus::register_kind() {
    EnemyStatusManager::set_factory(ST::ENEMY_POISONED, [] { return std::make_unique<PoisonStatus>(); });
}

double PoisonStatus::diminished(int stacks) {
    const double t = upgrade_values().get_data_value(UpgradeId::ARROW_TOWER_POISON, "reduced_effectiveness_after", 100.0);
    // With a threshold of 100, 80 stacks count as 80, while 150 count as 100 + 50^0.8, about
    // 122.9.
    if (stacks <= t) return stacks;
    return t + std::pow(stacks - t, 0.8);
}

PoisonStatus::PoisonStatus() { set_name("PoisonStatus"); }

void PoisonStatus::setup() {
    ZIndex::set_layer(*this, ZIndex::GEM);
    set_position({});
    engine::Rng& rng = CombatSound::cosmetic_rng();
    bubble_frames_[0] = static_cast<int>(rng.bounded(BUBBLE_FRAME_COUNT));
    // Half a cycle apart, so the two bubbles never show the same frame: a start frame of 6 gives
    // (6 + 4) % 8 = 2.
    bubble_frames_[1] = (bubble_frames_[0] + BUBBLE_FRAME_COUNT / 2) % BUBBLE_FRAME_COUNT;
    if (StatusHolder* holder = Status::get_status_holder(target_node())) visual_scale_ = holder->get_status_visual_scale();

    extra_poison_amount = upgrade_values().get_value(UpgradeId::ARROW_TOWER_POISON_VULNERABLE);
    // The first entry brings its stacks without the vulnerable bonus.
    stacks = status_entity ? static_cast<int>(std::trunc(status_entity->effect_value)) : 0;
    // The record takes the truncated value too, so an entry of 3.7 leaves both at 3.
    if (status_entity) status_entity->effect_value = stacks;

    if (StatusComponent* status = connected_status_component.get())
        applied_connection_ = status->status_applied.connect(
            [this](const std::shared_ptr<StatusEntity>& e) { on_status_applied(e); }, this);
    if (HealthComponent* health = connected_health_component.get())
        damage_connection_ = health->receive_damage.connect(
            [this](const std::shared_ptr<DamageEntity>& hit) { on_receive_damage(hit); }, this);
}

void PoisonStatus::on_status_applied(const std::shared_ptr<StatusEntity>& entry) {
    // The effect's own record was already counted in setup; letting it through would count it
    // twice and then remove it.
    if (!entry || entry->status_type != ST::ENEMY_POISONED || entry == status_entity || is_removed()) return;
    double amount = entry->effect_value;
    const StatusComponent* status = connected_status_component.get();
    // The bonus joins before truncation, so fractions can add up: 1.6 with a bonus of 0.5 gives
    // 2.1, which is 2 stacks.
    if (status && status->has_status(ST::ENEMY_VULNERABLE)) amount += extra_poison_amount;
    // Less than a whole stack adds nothing.
    if (amount >= 1.0) stacks += static_cast<int>(std::trunc(amount));
    if (engine::SceneTree* tree = engine::SceneTree::current()) {
        // This runs inside the status_applied signal, so removal waits until the emission is over.
        // The lambda holds its own shared_ptr, which keeps the record alive until then. Without a
        // tree there is nothing to defer to, and the record goes at once.
        tree->call_deferred([entry] { Status::remove_status(entry); });
    } else {
        Status::remove_status(entry);
    }
    if (status_entity) status_entity->effect_value = stacks;
}

void PoisonStatus::on_receive_damage(const std::shared_ptr<DamageEntity>& hit) {
    if (!hit || is_removed()) return;
    // The poison hit created below has type POISON and lands on the same enemy, so this filter is
    // also what keeps it from triggering itself without end.
    if (hit->damage_type != Damage::DamageType::DIRECT && hit->damage_type != Damage::DamageType::LIGHTNING_TAIL) return;
    if (stacks <= 0) return;
    auto* body = engine::object_cast<engine::Node2D>(target_node());
    if (!body) return;

    DamageOptions o;
    // Whole damage only: 150 stacks with a threshold of 100 deal 122.
    o.damage = std::floor(get_diminished_stacks());
    o.damage_type = Damage::DamageType::POISON;
    o.report_as = DamageComponent::DamageReportType::POISON;
    o.multipliable = false;
    engine::Node* source = status_entity ? status_entity->source.get() : nullptr;
    // When the record has no living source, the effect itself stands as the source.
    o.source = source ? source : static_cast<engine::Node*>(this);
    o.target = engine::Handle<engine::Node>(body);
    o.direction = hit->direction;
    DamageNumberProps props;
    props.impact_strength = hit->damage_number_props.crit_level > 0 ? 150.0f : 130.0f;
    props.global_position = body->get_global_position();
    props.crit_level = 0;
    props.modulate = ProjectColors::KEYWORD_POISON;
    o.damage_number_props = props;
    Damage::apply_damage(DamageEntity::create(o));
}

void PoisonStatus::_draw(engine::Canvas& canvas) {
    // Bubbles around the feet, sized for the enemy kind.
    const float s = static_cast<float>(visual_scale_);
    for (int bubble = 0; bubble < 2; ++bubble) {
        const float phase = static_cast<float>(bubble_frames_[bubble]) / BUBBLE_FRAME_COUNT;
        // The phase lifts and grows a bubble: at frame 4 of 8 it is 0.5, which gives a height
        // offset of 9 and a radius of 5.5, both before scaling.
        const engine::Vec2 at((bubble == 0 ? -14.0f : 12.0f) * s, (14.0f - 10.0f * phase) * s);
        canvas.draw_circle(at, (4.0f + 3.0f * phase) * s, ProjectColors::KEYWORD_POISON.with_alpha(0.85f));
    }
}

std::vector<StatsRow> PoisonStatus::get_stats() const {
    StatsRow row;
    row.name = "POISON_STACKS";
    // The cast cuts the fraction just as the floor in on_receive_damage does, so the number shown
    // is the damage dealt.
    row.value = std::to_string(static_cast<long long>(get_diminished_stacks()));
    return {row};
}

void PoisonStatus::remove() {
    if (!begin_remove()) return;
    // Disconnected before queue_free, so no further record or hit reaches an effect that is on its
    // way out.
    if (StatusComponent* status = connected_status_component.get()) status->status_applied.disconnect(applied_connection_);
    if (HealthComponent* health = connected_health_component.get()) health->receive_damage.disconnect(damage_connection_);
    queue_free();
}
