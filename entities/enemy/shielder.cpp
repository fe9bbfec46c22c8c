/*
 * Runs an enemy that alternates between a raised and a lowered shield and hands a shield status to
 * the enemies around it. Each physics step first rescans the area, then advances one countdown
 * whose expiry flips the phase, then moves the walking speed towards that of the group. Statuses
 * handed out are kept in active_shields, so that leaving the area, lowering the shield or
 * destroying the shielder can take exactly those off again.
 */
#include "entities/enemy/shielder.h"

#include <algorithm>

#include "entities/enemy/shield_sprite.h"
#include "effects/spring.h"
#include "engine/scene/scene_tree.h"
#include "ui/project_colors.h"
#include "gameplay/damage/combat_sound.h"
#include "gameplay/status/status_entity.h"
#include "gameplay/status/status_options.h"
#include "utilities/z_index.h"

ENGINE_REGISTER_CLASS(Shielder)

using ST = Status::Type;

void Shielder::build_scene() {
    // A repeated call would otherwise add a second shield sprite.
    if (shield_sprite) return;
    Enemy::build_scene();
    shield_sprite = make_child<ShieldSprite>();
    static_cast<ShieldSprite*>(shield_sprite)->radius = SHIELD_RADIUS;
}

void Shielder::configure() {
    type = Enemies::Types::SHIELDER;
    core_damage = 2;
    movement_velocity = BASE_MOVEMENT_VELOCITY;
    ZIndex::set_layer(*this, ZIndex::ENEMY, 1);
    if (shield_sprite) ZIndex::set_layer(*shield_sprite, ZIndex::ENEMY, 2);
    Enemy::configure();
    shield_spring_ = Spring::create({.add_to = this,
                                     .animated_callback =
                                         [this](const AnimatedValue& v) {
                                             // The spring can swing past 0 when the shield drops;
                                             // the clamp prevents a mirrored sprite and negative
                                             // opacity. Fully raised, x is 1: full radius at half
                                             // opacity.
                                             float x = float(std::max(0.0, v.as_number()));
                                             shield_sprite->set_scale({x, x});
                                             shield_sprite->set_modulate(engine::Color(1, 1, 1, x * 0.5f));
                                         },
                                     .start = 0.0,
                                     .target = 0.0,
                                     .stiffness = 200.0,
                                     .damping = 13.0});
    // The cycle begins with the cooldown, so the first shield comes after shield_cooldown seconds.
    restart_shield_timer(shield_cooldown);
}

void Shielder::restart_shield_timer(double seconds) {
    shield_timer_wait_ = seconds;
    shield_timer_left_ = seconds;
}

// The flag and the animation start at once, while enemies already inside get their status after
// SHIELD_DELAY. The countdown is set to shield_duration, so its next expiry lowers the shield.
void Shielder::raise_shield() {
    shield_active = true;
    if (shield_spring_) shield_spring_->set_target(1.0);
    engine::detach(shield_after_delay());
    CombatSound::play(Audio::sfx::SPEEDUP, get_global_position(), 1.9f, 2.1f, -3.0f);
    restart_shield_timer(shield_duration);
}

engine::Task<> Shielder::shield_after_delay() {
    co_await engine::wait_seconds(SHIELD_DELAY, false, true);
    // The shield may have dropped, or the shielder died, during the wait.
    if (!shield_active || is_dead) co_return;
    // Handles are copied out first, so the loop stays valid even if applying a status changes
    // close_enemies.
    std::vector<engine::Handle<Enemy>> targets;
    for (const auto& [id, handle] : close_enemies) targets.push_back(handle);
    for (const auto& handle : targets)
        if (Enemy* enemy = handle.get()) shield_enemy(*enemy);
}

// With the shield already down this plays no sound but still restarts the cooldown.
void Shielder::lower_shield() {
    if (shield_active) CombatSound::play(Audio::sfx::SLOW, get_global_position(), 1.9f, 2.1f, -5.0f);
    if (shield_spring_) shield_spring_->set_target(0.0);
    shield_active = false;
    remove_all_shields();
    restart_shield_timer(shield_cooldown);
}

void Shielder::shield_enemy(Enemy& enemy) {
    auto shield = StatusEntity::create({.status_type = ST::ENEMY_SHIELDED,
                                        .source = engine::Handle<engine::Node>(this),
                                        .target = engine::Handle<engine::Node>(&enemy)});
    active_shields.push_back(shield);
    Status::apply_status(shield);
}

void Shielder::remove_shields_of(engine::ObjectId enemy_id) {
    // Matching entries leave active_shields before a status is removed, so code reacting to the
    // removal cannot disturb the list while it is being filtered.
    std::vector<std::shared_ptr<StatusEntity>> leaving;
    std::erase_if(active_shields, [&](const std::shared_ptr<StatusEntity>& s) {
        if (s->target.id() != enemy_id) return false;
        leaving.push_back(s);
        return true;
    });
    for (const auto& s : leaving) Status::remove_status(s);
}

void Shielder::remove_all_shields() {
    std::vector<std::shared_ptr<StatusEntity>> all = std::move(active_shields);
    active_shields.clear();
    for (const auto& s : all) Status::remove_status(s);
}

void Shielder::on_area_entered(Enemy& enemy) {
    close_enemies[enemy.get_instance_id()] = engine::Handle<Enemy>(&enemy);
    recompute_target_velocity();
    if (shield_active) shield_enemy(enemy);
}

void Shielder::on_area_exited(engine::ObjectId id) {
    close_enemies.erase(id);
    recompute_target_velocity();
    remove_shields_of(id);
}

// The shielder counts itself, so a single entry normally means it walks alone, at 40. Otherwise it
// matches the slowest neighbour: speeds 60 and 90 give 60, while 200 and 180 give the cap of 150.
void Shielder::recompute_target_velocity() {
    if (close_enemies.size() == 1) {
        target_velocity = BASE_MOVEMENT_VELOCITY;
        return;
    }
    double slowest = 999.0;
    for (const auto& [id, handle] : close_enemies) {
        Enemy* enemy = handle.get();
        if (!enemy || enemy == this) continue;
        slowest = std::min(slowest, enemy->movement_velocity);
    }
    target_velocity = std::min(slowest, SHIELDER_MAX_MOVEMENT_VELOCITY);
}

void Shielder::update_close_enemies() {
    // The shield area: who is inside now, against who was inside before.
    LevelWorld* w = world();
    if (!w) return;
    auto hits = w->collision().circle(get_global_position(), SHIELD_RADIUS, {"Enemy"}, {}, 1 << 20);
    seen_scratch_.clear();
    for (const auto& hit : hits) {
        auto* enemy = engine::object_cast<Enemy>(engine::object_from_id(hit.owner));
        if (!enemy) continue;
        seen_scratch_.push_back(hit.owner);
        if (!close_enemies.count(hit.owner)) on_area_entered(*enemy);
    }
    // Leavers are collected first because on_area_exited erases from close_enemies, which would
    // break the loop over it. Enemies that no longer exist count as leavers too.
    std::vector<engine::ObjectId> gone;
    for (const auto& [id, handle] : close_enemies)
        if (!handle || std::find(seen_scratch_.begin(), seen_scratch_.end(), id) == seen_scratch_.end()) gone.push_back(id);
    for (engine::ObjectId id : gone) on_area_exited(id);
}

void Shielder::_physics_process(double delta) {
    Enemy::_physics_process(delta);
    // The base step can end with this enemy dead or out of the tree, and then the shield cycle
    // must not run on.
    if (is_dead || !is_inside_tree()) return;
    update_close_enemies();
    if (shield_timer_wait_ > 0.0) {
        shield_timer_left_ -= delta;
        // The small tolerance absorbs rounding from the repeated subtraction, which could
        // otherwise cost one more step.
        if (shield_timer_left_ <= 1e-9) {
            if (shield_active) lower_shield();
            else raise_shield();
        }
    }
    if (movement_velocity != target_velocity) {
        // A constant rate, not a blend: at 22 per second, going from 40 to 150 takes 5 seconds.
        // The last step lands exactly on the target, so the speed does not jitter around it.
        double step = lerp_speed * delta;
        double diff = target_velocity - movement_velocity;
        movement_velocity = std::abs(diff) <= step ? target_velocity : movement_velocity + (diff > 0 ? step : -step);
        update_velocity_multiplier();
    }
}

void Shielder::on_status_applied(const std::shared_ptr<StatusEntity>& status) {
    Enemy::on_status_applied(status);
    // A shield received from another source while the own one is down restarts the wait at
    // cooldown plus duration, 6 seconds by default, so the two do not simply run at once.
    if (status->status_type == ST::ENEMY_SHIELDED && status->source && !status->source.refers_to(this) && !shield_active)
        restart_shield_timer(shield_cooldown + shield_duration);
}

void Shielder::register_defeat(bool get_rewards) {
    Enemy::register_defeat(get_rewards);
    // Tested after the base call, so the shield drops only if the enemy is really dead by then.
    if (is_dead && shield_active) lower_shield();
}

void Shielder::destroy() {
    // The statuses sit on other enemies and would outlast the shielder if it went without lowering
    // its shield.
    remove_all_shields();
    Enemy::destroy();
}
