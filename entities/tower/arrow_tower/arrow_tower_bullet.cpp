/*
 * Flies one arrow from launch to impact and applies what it carries. shoot_at fixes damage and
 * poison at launch and adds a predicted amount to the target's incoming_damage; _physics_process
 * steers until the arrow is close enough, and hit applies poison, damage and a possible gem drop
 * before freeing it. The prediction must come off the target again exactly once, whether the arrow
 * lands or leaves the tree early, and withdraw_prediction sees to that. Status, damage and signal
 * calls can remove the nodes involved, so handles are checked again after them.
 */
#include "entities/tower/arrow_tower/arrow_tower_bullet.h"

#include <algorithm>
#include <cmath>

#include "engine/render/canvas.h"
#include "engine/scene/scene_tree.h"
#include "entities/enemy/enemy.h"
#include "entities/gem/gem.h"
#include "entities/tower/arrow_tower/arrow_tower.h"
#include "entities/tower/tower.h"
#include "gameplay/damage/combat_sound.h"
#include "gameplay/damage/damage.h"
#include "gameplay/damage/damage_entity.h"
#include "gameplay/damage/damage_options.h"
#include "gameplay/level/level_interface.h"
#include "gameplay/level/level_world.h"
#include "gameplay/status/status.h"
#include "gameplay/status/status_entity.h"
#include "gameplay/status/status_options.h"
#include "ui/color_utils.h"
#include "ui/project_colors.h"
#include "utilities/upgrade_values.h"
#include "utilities/z_index.h"

ENGINE_REGISTER_CLASS_WITH_PROPERTIES(ArrowTowerBullet)

using engine::Vec2;
using U = UpgradeId;

namespace {
/// A target that is still there: present, even while it plays its death.
Enemy* present(const engine::Handle<Enemy>& handle) {
    Enemy* enemy = handle.get();
    return enemy && !enemy->is_queued_for_deletion() ? enemy : nullptr;
}

// Falls back to normal speed when there is no current scene tree.
double time_scale() {
    engine::SceneTree* tree = engine::SceneTree::current();
    return tree ? tree->get_time_scale() : 1.0;
}
} // namespace

void ArrowTowerBullet::bind_properties(engine::ClassBuilder<ArrowTowerBullet>& b) {
    // Read by whoever needs the tower behind a hit (the challenges ask for arrow tower damage).
    b.property(
        "shooter_node", [](ArrowTowerBullet&, const engine::Variant&) { return false; },
        [](const ArrowTowerBullet& bullet) { return bullet.shooter_node.id(); });
}

ArrowTowerBullet::ArrowTowerBullet() : engine::Node2D("ArrowTowerBullet") {}

ArrowTowerBullet::~ArrowTowerBullet() = default;

void ArrowTowerBullet::_ready() {
    ZIndex::set_layer(*this, ZIndex::BULLET);
    const UpgradeValues& up = upgrade_values();
    heavy_ = up.is_bought(U::ARROW_TOWER_HEAVY);
    const Tower* shooter = shooter_node.get();
    // Poison takes precedence, so a poison tower with a fire enchant shoots poison-coloured
    // arrows.
    if (is_poison_tower) tint_ = ProjectColors::KEYWORD_POISON;
    else if (shooter && shooter->enchant == Enchants::Type::FIRE) tint_ = ProjectColors::FIRE_ENCHANT;
    // Kept for hit, which needs a starting point for its direction even if the tower has gone by
    // then.
    shooter_position_ = get_global_position();

    flight_.start(*this, {.position_stiffness = POSITION_STIFFNESS,
                          .position_damping = POSITION_DAMPING,
                          .scale_stiffness = SCALE_STIFFNESS,
                          .scale_damping = SCALE_DAMPING});
    queue_redraw();
}

// Works once per arrow, as later calls return at the top. The order counts: the volley reduction
// and the range bonus must be in the damage before the prediction is made from it.
void ArrowTowerBullet::shoot_at(Enemy& enemy) {
    if (launched_) return;
    launched_ = true;
    Tower* shooter = shooter_node.get();
    target_node = engine::Handle<Enemy>(&enemy);
    target_node_position = enemy.get_global_position();
    flight_.launch(*this, target_node_position);
    if (!shooter) {
        // An arrow nobody fired has nothing to roll: it goes at once.
        queue_free();
        return;
    }

    damage = shooter->get_damage(&enemy);
    damage.damage *= 1.0 - damage_reduction;
    // The stack count is taken here and cut to a whole number, so charge gained or lost during the
    // flight does not change it.
    if (auto* arrow_tower = engine::object_cast<ArrowTower>(shooter); arrow_tower && is_poison_tower)
        poison_amount = int(arrow_tower->get_poison_stack_amount());
    const UpgradeValues& up = upgrade_values();
    const double at_range = up.get_value(U::ARROW_TOWER_DAMAGE_AT_RANGE);
    if (at_range > 0.0) {
        const double per_unit = up.get_data_value(U::ARROW_TOWER_DAMAGE_AT_RANGE, "per_range_unit", 100.0);
        const double distance = (target_node_position - shooter->get_global_position()).length();
        // Counts whole units of distance at launch, with at least one. With a unit of 100 and a
        // bonus of 0.1, a distance of 250 gives 2 units and a factor of 1.2, while 60 gives 0,
        // raised to 1, and 1.1. A unit of 0 or less counts as one and avoids the division.
        const double units = per_unit > 0.0 ? std::floor(distance / per_unit) : 1.0;
        damage.damage *= 1.0 + std::max(1.0, units) * at_range;
    }

    // The prediction: the target's before-damage hooks scale it, nothing is applied.
    DamageNumberProps props;
    props.crit_level = damage.crit_level;
    preview_damage_entity = DamageEntity::create({.damage = damage.damage,
                                                  .preview = true,
                                                  .source = engine::Handle<engine::Node>(shooter),
                                                  .target = engine::Handle<engine::Node>(&enemy),
                                                  .damage_number_props = props});
    // The hooks may remove the target even in a preview, so it is looked up again before its total
    // is changed.
    engine::Handle<Enemy> aimed(&enemy);
    Damage::apply_damage(preview_damage_entity);
    if (Enemy* e = aimed.get()) e->incoming_damage += preview_damage_entity->damage;
    set_physics_process(true);
}

// Zero when no prediction was made, as for an arrow without a shooter, so withdrawing it changes
// nothing.
double ArrowTowerBullet::get_predicted_damage() const {
    return preview_damage_entity ? preview_damage_entity->damage : 0.0;
}

Vec2 ArrowTowerBullet::aim_point() const {
    Vec2 aim = HomingFlight::aim_past(get_global_position(), target_node_position, AIM_BEYOND);
    // The lead is added while the target is present; afterwards the arrow heads past the last
    // known position alone.
    if (const Enemy* enemy = present(target_node))
        aim += enemy->direction * float(enemy->velocity * LEAD_SECONDS);
    return aim;
}

void ArrowTowerBullet::_physics_process(double) {
    // Nothing happens before shoot_at or after landing, so a late step cannot make the arrow hit
    // twice.
    if (landed_ || !launched_) return;
    // Not updated once the target has gone, which leaves the last position for both the aim and
    // the landing.
    if (const Enemy* enemy = present(target_node)) target_node_position = enemy->get_global_position();
    const Vec2 aim = aim_point();
    flight_.steer(*this, aim);

    // Sped-up play moves enemies further per step: the catch radius widens with it.
    const double scale = time_scale();
    // At normal speed this is CATCH_RADIUS itself; at scale 3 it grows by twice the per-scale
    // amount. Distance is measured to the aim point, not to the target.
    const float catch_radius = CATCH_RADIUS + float(scale - 1.0) * CATCH_RADIUS_PER_TIME_SCALE;
    // Above INSTANT_TIME_SCALE the arrow hits on its first step, wherever it is.
    if (scale > INSTANT_TIME_SCALE || (aim - get_global_position()).length() <= catch_radius) hit();
}

void ArrowTowerBullet::hit() {
    landed_ = true;
    set_physics_process(false);
    Tower* shooter = shooter_node.get();
    const Vec2 from = shooter ? shooter->get_global_position() : shooter_position_;
    const Vec2 direction = (target_node_position - from).normalized();
    engine::Handle<ArrowTowerBullet> self(this);

    // Without both a target and a shooter the arrow has no effect and goes straight to the
    // clean-up below.
    if (Enemy* enemy = present(target_node); enemy && shooter) {
        engine::Handle<Enemy> target(enemy);
        const engine::Handle<engine::Node> source(shooter);
        // Poison goes on before the damage, so the target already carries it when the hit is
        // worked out.
        if (is_poison_tower) {
            StatusOptions poison;
            poison.status_type = Status::Type::ENEMY_POISONED;
            poison.source = source;
            poison.target = engine::Handle<engine::Node>(enemy);
            poison.effect_value = poison_amount;
            Status::apply_status(StatusEntity::create(poison));
        }

        DamageNumberProps props;
        props.global_position = target_node_position;
        props.crit_level = damage.crit_level;
        DamageComponent* meter = shooter->get_damage_component();
        auto entity = DamageEntity::create({.damage = damage.damage,
                                            .source = source,
                                            .target = engine::Handle<engine::Node>(target.get()),
                                            .direction = direction.rotated(damage_direction_offset_rotation),
                                            .damage_number_props = props,
                                            .report_as = DamageComponent::DamageReportType::ARROW_TOWER,
                                            .damage_component = engine::Handle<DamageComponent>(meter)});
        // Applying the poison may already have removed the target.
        if (target) Damage::apply_damage(entity);

        const UpgradeValues& up = upgrade_values();
        if (target && up.is_bought(U::ARROW_TOWER_CRIT_POISON) && damage.crit_level > 0) {
            StatusOptions poison;
            poison.status_type = Status::Type::ENEMY_POISONED;
            poison.source = source;
            poison.target = engine::Handle<engine::Node>(target.get());
            // Based on the damage rolled at launch, before the target's own hooks: 40 damage with
            // a value of 0.25 gives 10.
            poison.effect_value = damage.damage * up.get_value(U::ARROW_TOWER_CRIT_POISON);
            Status::apply_status(StatusEntity::create(poison));
        }
        // The hit may have freed this arrow, and touching a member after that would be invalid.
        // The same check follows the signal, whose listeners can do the same.
        if (!self) return;
        if (get_predicted_damage() > 0.0)
            CombatSound::play(Audio::sfx::DAMAGE, get_global_position(), 0.6f, 0.8f, -10.0f);
        if (Tower* tower = shooter_node.get(); tower && target) tower->hit_enemy.emit(target.get(), entity, nullptr);
        if (!self) return;
        withdraw_prediction();
        roll_gem_drop(target_node_position, direction);
    }
    // A target that went leaves the arrow at its last known point, without effect.
    withdraw_prediction();
    queue_free();
}

void ArrowTowerBullet::roll_gem_drop(Vec2 position, Vec2 direction) {
    const double chance = upgrade_values().get_value(U::GEM_SHOT);
    // Leaves before the random draw, so without the upgrade the level's generator does not
    // advance.
    if (!(chance > 0.0)) return;
    // A chance of 0.05 lets about one hit in twenty drop a gem.
    if (!(double(LevelInterface::rng_of(this).randf()) < chance)) return;
    if (LevelWorld* world = LevelWorld::of(this)) Gem::drop_gems(*world, 1, position, false, {0.0f, 0.0f}, direction * 25.0f);
}

void ArrowTowerBullet::withdraw_prediction() {
    if (prediction_withdrawn_) return;
    // The flag is set even if the target has gone. hit may call this twice and _exit_tree once
    // more, and a second subtraction would push incoming_damage too low.
    prediction_withdrawn_ = true;
    if (Enemy* enemy = target_node.get()) enemy->incoming_damage -= get_predicted_damage();
}

void ArrowTowerBullet::_exit_tree() {
    // Gone before landing (its tower demolished): the target must not stay "about to die".
    withdraw_prediction();
}

// Draws the arrow along +x, centred on the node, with a heavy arrow at twice the size.
void ArrowTowerBullet::_draw(engine::Canvas& canvas) {
    const float size = heavy_ ? 2.0f : 1.0f;
    const float length = LENGTH * size;
    const float half = length / 2.0f;
    const float head = 9.0f * size;
    engine::LineStyle shaft;
    shaft.width = 3.0f * size;
    // The shaft stops halfway into the head. At size 1 the head is 2.25 to either side there and
    // the shaft 1.5, so its blunt end stays hidden.
    const std::vector<Vec2> line = {{-half, 0.0f}, {half - head * 0.5f, 0.0f}};
    canvas.draw_polyline(line, tint_, shaft);
    const std::vector<Vec2> tip = {{half, 0.0f}, {half - head, -head * 0.5f}, {half - head, head * 0.5f}};
    canvas.draw_polygon(tip, tint_);
    // The two rear points reach 5 units behind the shaft, and the third point lies forward on it,
    // which gives a notched tail.
    const std::vector<Vec2> fletching = {
        {-half, 0.0f}, {-half - 5.0f * size, -4.0f * size}, {-half + 4.0f * size, 0.0f}, {-half - 5.0f * size, 4.0f * size}};
    canvas.draw_polygon(fletching, ColorUtils::darkened(tint_, 0.2));
}
