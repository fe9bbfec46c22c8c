#include "gameplay/gem_cannon/rail_gun_mode.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "effects/lightning_strike.h"
#include "effects/lightning_strike_pool.h"
#include "effects/spring.h"
#include "engine/scene/scene_tree.h"
#include "entities/enemy/enemy.h"
#include "entities/gem_stash/gem_stash.h"
#include "gameplay/damage/combat_sound.h"
#include "gameplay/damage/damage.h"
#include "gameplay/damage/damage_entity.h"
#include "gameplay/damage/damage_options.h"
#include "gameplay/gem_cannon/gem_cannon_bullet.h"
#include "gameplay/gem_cannon/gem_cannon_target.h"
#include "gameplay/level/level_interface.h"
#include "gameplay/level/level_world.h"
#include "ui/project_colors.h"

ENGINE_REGISTER_CLASS(RailGunMode)

using engine::Vec2;

void RailGunMode::setup(GemStash& owner) {
    GunMode::setup(owner);
    // The bolts come from the tree's pool; make it now rather than on the first shot.
    if (engine::SceneTree* tree = owner.get_tree()) LightningStrikePool::of(*tree);
    owner.show_shoot_cooldown = true;
}

double RailGunMode::get_shoot_cooldown() const { return BASE_COOLDOWN_S / (1.0 + fire_rate_bonus()); }

float RailGunMode::get_shake_strength(const DamageRoll& damage) {
    // The strength grows with the crit level: 10 × min(3, rolled damage) would be 30 for any
    // real hit, so the cap was all a strike ever shook.
    return std::min(MAX_SHAKE, SHAKE_PER_CRIT_LEVEL * float(1 + std::max(0, damage.crit_level)));
}

void RailGunMode::tick(double) {
    GemStash* owner = active_stash();
    if (!owner) return;
    engine::Handle<RailGunMode> self(this);
    // Rolled only for a strike that can go, so a held trigger does not drain the level's rolls.
    if (should_shoot() && has_waited(get_shoot_cooldown() * 1000.0) &&
        owner->value >= EXTRA_COST + owner->get_coin_cannon_cost())
        shoot(owner->get_aim_position(0.0f), get_damage(RAILGUN_BASE_DAMAGE));
    if (!self || !active_stash()) return;
    if (is_on_cooldown && now_ms() - last_shoot_time > (get_shoot_cooldown() - 0.1) * 1000.0) {
        CombatSound::play(Audio::sfx::RAILGUN_RELOAD, owner->get_drawn_world_position(), 1.25f, 1.35f, 0.0f);
        if (Spring* s = owner->get_scale_spring()) s->add_velocity(Vec2{0.05f, 0.05f});
        is_on_cooldown = false;
    }
}

void RailGunMode::shoot(Vec2 target, const DamageRoll& damage) {
    GemStash* owner = active_stash();
    if (!owner || !has_waited(get_shoot_cooldown() * 1000.0)) return;
    if (!owner->spend_gems(EXTRA_COST + owner->get_coin_cannon_cost())) return;
    is_on_cooldown = true;
    // The strike's direction starts at the wallet's place in the level; the bolt is drawn from
    // the drawn wallet.
    const Vec2 from = owner->get_world_position();
    const Vec2 drawn_from = owner->get_drawn_world_position();
    CombatSound::play(Audio::sfx::RAILGUN_SHOT, drawn_from, 1.25f, 1.35f, -5.0f);
    CombatSound::play(Audio::sfx::LIGHTNING, drawn_from, 1.25f, 1.35f, -5.0f);

    LevelInterface* level = LevelInterface::of(owner);
    engine::Node2D* level_node = level ? level->get_level_node() : nullptr;
    engine::Handle<LightningStrike> strike;
    if (level_node) {
        // Made from its scene, not taken from the pool, so it keeps its width; it joins the pool
        // when it is done.
        auto bolt = LightningStrike::Scene::instantiate();
        bolt->line_width = LINE_WIDTH;
        bolt->duration = STRIKE_DURATION;
        bolt->start_position = drawn_from;
        bolt->end_position = target;
        bolt->line_color = ProjectColors::HIGHLIGHTED_FOREGROUND_2;
        strike = engine::Handle<LightningStrike>(static_cast<LightningStrike*>(level_node->add_child(std::move(bolt))));
        if (LightningStrike* s = strike.get()) s->run();
    }
    last_shoot_time = now_ms();

    LevelWorld* world = LevelWorld::of(owner);
    Enemy* found = world ? GemCannonBullet::find_target(*world, target) : nullptr;
    engine::Handle<Enemy> enemy(found);
    GemCannonTarget::target_at(*owner, target);
    if (LightningStrike* s = strike.get(); s && enemy)
        s->targets = {engine::Handle<engine::Node2D>(enemy.get())};

    engine::Handle<RailGunMode> self(this);
    shot_fired.emit(target);
    if (!self || !active_stash()) return;
    if (level) {
        const double angle = double(CombatSound::cosmetic_rng().randf()) * 2.0 * std::numbers::pi;
        level->shake_camera(Vec2{float(std::cos(angle)), float(std::sin(angle))}, get_shake_strength(damage));
    }
    Enemy* victim = enemy.get();
    if (!victim || victim->is_dead) return;  // the gems are spent; nothing is hit

    DamageNumberProps props;
    props.global_position = target;
    props.crit_level = damage.crit_level;
    auto hit = DamageEntity::create({.damage = damage.damage,
                                     .source = engine::Handle<engine::Node>(owner),
                                     .target = engine::Handle<engine::Node>(victim),
                                     .direction = (victim->get_global_position() - from).normalized(),
                                     .damage_number_props = props,
                                     .report_as = DamageComponent::DamageReportType::GEM_CANNON,
                                     .damage_component = owner->damage_component});
    // Enchant reactions to the strike act before its damage lands.
    shot_hit.emit(victim, hit);
    if (!self || !active_stash()) return;
    Damage::apply_damage(hit);
}
