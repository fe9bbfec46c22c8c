/*
 * Multiplies the hits its target takes and runs one countdown for all timed vulnerable records.
 * setup() hooks into the status and health components, on_status_hook() stretches the countdown
 * when a longer record arrives, and _physics_process() runs it down. At zero, on_timer_run_out()
 * removes the timed records; each removal signal reaches on_status_removed(), which calls remove()
 * once no vulnerable record is left. The object then fades out and frees itself.
 */
#include "gameplay/status_effects/vulnerable_status.h"

#include <algorithm>
#include <cstdio>
#include <numbers>

#include "engine/render/canvas.h"
#include "gameplay/damage/damage_entity.h"
#include "ui/project_colors.h"
#include "utilities/upgrade_values.h"
#include "gameplay/status/status_entity.h"

ENGINE_REGISTER_CLASS(VulnerableStatus)

using ST = Status::Type;

VulnerableStatus::VulnerableStatus() { set_name("VulnerableStatus"); }

void VulnerableStatus::setup() {
    StatusComponent* status = connected_status_component.get();
    HealthComponent* health = connected_health_component.get();
    if (status) {
        status->status_removed.connect([this](const std::shared_ptr<StatusEntity>& s) { on_status_removed(s); }, this);
        status_hook_ = status->register_callback(StatusComponent::CallbackEvents::BEFORE_APPLY_STATUS, this,
                                                 [this](const std::shared_ptr<StatusEntity>& s) { return on_status_hook(s); });
    }
    if (health) {
        damage_hook_ = health->register_callback(HealthComponent::CallbackEvents::BEFORE_APPLY_DAMAGE, this,
                                                 [this](DamageEntity& hit) {
                                                     hit.damage *= get_damage_multiplier();
                                                     return true;
                                                 });
    }
    // The hook above is registered only now, so the length of the record that made this object is
    // read here. A duration of 0 means untimed and leaves the timer stopped.
    if (status_entity && status_entity->duration > 0.0) timer_left_ = status_entity->duration;
    set_position({});
    opacity_ = 0.0f;
    opacity_target_ = 1.0f;
    set_modulate(engine::Color(1, 1, 1, opacity_));
    set_physics_process(true);
    set_process(true);
}

// The bonuses add up rather than multiply: upgrade values of 0.1 and 0.2 give 1.25 + 0.1 + 0.2 =
// 1.55 against an undamaged enemy and 1.35 against any other. The hook runs before the damage is
// applied, so the hit that first hurts an enemy still counts it as undamaged.
double VulnerableStatus::get_damage_multiplier() const {
    const UpgradeValues& upgrades = upgrade_values();
    double multiplier = BASE_DAMAGE_MULTIPLIER + upgrades.get_value(UpgradeId::VULNERABLE_DAMAGE_MULTIPLIER);
    const HealthComponent* health = connected_health_component.get();
    if (health && health->get_health_percentage() == 1.0)
        multiplier += upgrades.get_value(UpgradeId::INCREASED_VULNERABLE_DAMAGE_UNDAMAGED_ENEMIES);
    return multiplier;
}

bool VulnerableStatus::on_status_hook(const std::shared_ptr<StatusEntity>& s) {
    if (s->status_type != ST::ENEMY_VULNERABLE || s->duration == 0.0) return true;
    // With 2 seconds left, a 5 second record sets the timer to 5 and returns false, while a 1
    // second record changes nothing and returns true. With the timer stopped, a 3 second record
    // starts it and returns true.
    if (s->duration > timer_left_) {
        // A longer record only lengthens a running timer; it starts one that is not running.
        bool was_running = timer_left_ > 0.0;
        timer_left_ = s->duration;
        return !was_running;
    }
    return true;
}

void VulnerableStatus::on_timer_run_out() {
    StatusComponent* status = connected_status_component.get();
    if (!status) return;
    engine::Handle<VulnerableStatus> self(this);
    // Collected first, because the removals below change the component's records. Untimed records
    // stay, and so keep the effect alive.
    std::vector<std::shared_ptr<StatusEntity>> timed;
    for (const auto& r : status->get_statuses_of_type(ST::ENEMY_VULNERABLE))
        if (r->duration != 0.0) timed.push_back(r);
    for (const auto& r : timed) {
        // Removing a record runs on_status_removed() and other listeners, so this object is
        // checked again before each further removal.
        if (!self) return;
        status->remove_status(r);
    }
}

void VulnerableStatus::on_status_removed(const std::shared_ptr<StatusEntity>&) {
    // The signal also comes for records of other types, so the component is asked what is left.
    StatusComponent* status = connected_status_component.get();
    if (status && !status->has_status(ST::ENEMY_VULNERABLE)) remove();
}

void VulnerableStatus::remove() {
    if (!begin_remove()) return;
    if (HealthComponent* health = connected_health_component.get())
        health->unregister_callback(HealthComponent::CallbackEvents::BEFORE_APPLY_DAMAGE, damage_hook_);
    if (StatusComponent* status = connected_status_component.get())
        status->unregister_callback(StatusComponent::CallbackEvents::BEFORE_APPLY_STATUS, status_hook_);
    timer_left_ = 0.0;
    opacity_target_ = 0.0f;
    // Both hooks are already gone, so the mark no longer raises damage while it fades.
    engine::detach(free_after(FADE_SECONDS));
}

std::vector<StatsRow> VulnerableStatus::get_stats() const {
    char buf[32];
    // A multiplier of 1.25 reads as 25.00%.
    std::snprintf(buf, sizeof buf, "%.2f%%", (get_damage_multiplier() - 1.0) * 100.0);
    StatsRow row;
    row.name = "VULNERABILITY_BONUS_DAMAGE";
    row.value = buf;
    return {row};
}

void VulnerableStatus::_physics_process(double delta) {
    // An eighth of pi per second makes a full turn in 16 seconds.
    set_rotation(get_rotation() - std::numbers::pi_v<float> / 8.0f * float(delta));
    if (timer_left_ > 0.0) {
        timer_left_ -= delta;
        // The small margin absorbs the rounding left by repeated subtraction, which could
        // otherwise cost one more tick.
        if (timer_left_ <= 1e-9) {
            timer_left_ = 0.0;
            on_timer_run_out();
        }
    }
}

void VulnerableStatus::_process(double delta) {
    float step = float(delta / FADE_SECONDS);
    // Clamping to the target keeps a long frame from overshooting it.
    opacity_ = opacity_target_ > opacity_ ? std::min(opacity_target_, opacity_ + step)
                                          : std::max(opacity_target_, opacity_ - step);
    set_modulate(engine::Color(1, 1, 1, opacity_));
}

void VulnerableStatus::_draw(engine::Canvas& canvas) {
    // The mark: a broken ring that turns with the object.
    for (int i = 0; i < 4; ++i) {
        // Arcs of 0.9 radians start every 1.57, which leaves gaps of about 0.67.
        float a = float(i) * std::numbers::pi_v<float> / 2.0f;
        canvas.draw_arc({0, 0}, 20.0f, a, a + 0.9f, ProjectColors::KEYWORD_VULNERABLE, engine::LineStyle{.width = 3.0f});
    }
}
