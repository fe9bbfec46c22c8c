/*
 * Flies a homing shot to a fixed world point and applies its damage there once. The static factory
 * places the bullet in the level and launches it; each physics step then steers it until it is
 * close enough to resolve. Flight and hit use the node's real position, while a separate offset,
 * shrinking with the distance left, only changes where the gem is drawn. Resolving ends the flight
 * whether or not an enemy is found.
 */
#include "gameplay/gem_cannon/gem_cannon_bullet.h"

#include <algorithm>
#include <cmath>

#include "engine/render/canvas.h"
#include "entities/enemy/enemy.h"
#include "entities/gem_stash/gem_stash.h"
#include "gameplay/damage/combat_sound.h"
#include "gameplay/damage/damage.h"
#include "gameplay/damage/damage_entity.h"
#include "gameplay/damage/damage_options.h"
#include "gameplay/enemy_target/enemy_target.h"
#include "gameplay/level/level_interface.h"
#include "gameplay/level/level_world.h"
#include "ui/color_utils.h"
#include "ui/project_colors.h"
#include "utilities/z_index.h"

ENGINE_REGISTER_CLASS(GemCannonBullet)

using engine::Vec2;

GemCannonBullet::GemCannonBullet() : engine::Node2D("GemCannonBullet") {}

GemCannonBullet::~GemCannonBullet() = default;

GemCannonBullet* GemCannonBullet::fire(GemStash& shooter, Vec2 from, const DamageRoll& damage, Vec2 target,
                                       std::optional<Vec2> drawn_from) {
    LevelInterface* level = LevelInterface::of(&shooter);
    engine::Node2D* level_node = level ? level->get_level_node() : nullptr;
    if (!level_node) return nullptr;
    auto bullet = Scene::instantiate();
    bullet->shooter_node = engine::Handle<GemStash>(&shooter);
    bullet->damage = damage;
    bullet->set_position(level->to_level_local(from));
    // The bullet joins the level before the launch, because the drawn offset below needs its world
    // position and the flight starts from it.
    auto* added = static_cast<GemCannonBullet*>(level_node->add_child(std::move(bullet)));
    // Leaving from (100, 0) but drawn from (160, 40) gives an offset of (60, 40); at a share of
    // 0.25 the gem is drawn (15, 10) away from its real place.
    if (drawn_from) added->drawn_offset_ = *drawn_from - added->get_global_position();
    added->shoot_at(target);
    return added;
}

Enemy* GemCannonBullet::find_target(const LevelWorld& world, Vec2 point) {
    // The query catches bodies that overlap the circle; the shot counts an enemy by its centre,
    // so "within 75 units" means what it says for large and small enemies alike.
    Enemy* nearest = EnemyTarget::find_closest_enemy(world.collision(), point, HIT_RADIUS);
    if (!nearest || nearest->is_queued_for_deletion()) return nullptr;
    if (nearest->get_global_position().distance_squared_to(point) > HIT_RADIUS * HIT_RADIUS) return nullptr;
    return nearest;
}

void GemCannonBullet::_ready() {
    ZIndex::set_layer(*this, ZIndex::BULLET);
    start_position_ = get_global_position();
    flight_.start(*this, {.position_stiffness = POSITION_STIFFNESS,
                          .position_damping = POSITION_DAMPING,
                          .scale_stiffness = SCALE_STIFFNESS,
                          .scale_damping = SCALE_DAMPING});
}

void GemCannonBullet::shoot_at(Vec2 pos) {
    target_position = pos;
    launched_ = true;
    flight_.launch(*this, pos);
    set_physics_process(true);
}

void GemCannonBullet::_physics_process(double) {
    if (!launched_ || resolved_) return;
    // The aim is worked out afresh from the current position each step, so it stays beyond the
    // target as the bullet moves.
    const Vec2 aim = HomingFlight::aim_past(get_global_position(), target_position, AIM_BEYOND);
    flight_.steer(*this, aim);
    if (!(drawn_offset_ == Vec2{})) {
        // Drawn only: the share of the way to the target still ahead.
        const float whole = (target_position - start_position_).length();
        const float left = (target_position - get_global_position()).length();
        // The minimum keeps the share from growing again if the bullet swings away from its
        // target. With 400 units in all and 100 left it is 0.25; a target at the start point gives
        // 0 instead of a division by zero.
        drawn_share_ = std::min(drawn_share_, whole > 0.0f ? std::clamp(left / whole, 0.0f, 1.0f) : 0.0f);
        queue_redraw();
    }
    // The distance is measured to the aim point, 25 units beyond the target, so a straight flight
    // resolves about 25 units short of the target itself.
    if ((aim - get_global_position()).length() <= RESOLVE_DISTANCE) resolve();
}

Vec2 GemCannonBullet::get_drawn_position() const { return get_global_position() + drawn_offset_ * drawn_share_; }

// Searches around the target point, not around the bullet. The hit direction runs from the stash's
// current place, or from the launch point once the stash is gone.
void GemCannonBullet::resolve() {
    resolved_ = true;
    set_physics_process(false);
    GemStash* shooter = shooter_node.get();
    const Vec2 from = shooter ? shooter->get_world_position() : start_position_;
    const Vec2 direction = (target_position - from).normalized();
    LevelWorld* world = LevelWorld::of(this);
    Enemy* enemy = world ? find_target(*world, target_position) : nullptr;
    if (enemy) {
        // Damage and the hit signal run other code that may free the bullet or the enemy. Both are
        // held by handle and checked again after each call, before any member is touched.
        engine::Handle<GemCannonBullet> self(this);
        engine::Handle<Enemy> target(enemy);
        DamageNumberProps props;
        props.global_position = target_position;
        props.crit_level = damage.crit_level;
        auto entity = DamageEntity::create(
            {.damage = damage.damage,
             .source = engine::Handle<engine::Node>(this),
             .target = engine::Handle<engine::Node>(enemy),
             .direction = direction,
             .damage_number_props = props,
             .report_as = DamageComponent::DamageReportType::GEM_CANNON,
             .damage_component = shooter ? shooter->damage_component : engine::Handle<DamageComponent>()});
        Damage::apply_damage(entity);
        if (!self) return;
        if (Enemy* struck = target.get()) hit.emit(struck, entity);
        if (!self) return;
        CombatSound::play(Audio::sfx::DAMAGE_2, get_global_position(), 1.0f, 1.2f, -10.0f);
    }
    queue_free();
}

void GemCannonBullet::_draw(engine::Canvas& canvas) {
    // Drawn where the player sees it fly, facing its target from there.
    const bool shifted = !(drawn_offset_ == Vec2{}) && drawn_share_ > 0.0f;
    if (shifted) {
        const engine::Transform2D global = get_global_transform();
        const Vec2 at = get_drawn_position();
        const Vec2 heading = target_position - at;
        const float angle = heading.length_squared() > 0.0f ? std::atan2(heading.y, heading.x) : global.get_rotation();
        // The inverse cancels the node's own transform, so the gem lands at the shifted world
        // place with its own angle but the node's scale. The matching pop at the end must use the
        // same condition.
        canvas.push_transform(global.affine_inverse() * engine::Transform2D::make(at, angle, global.get_scale()));
    }
    // A cut gem: a flat diamond, lit on its leading half.
    const engine::Color body = ProjectColors::HIGHLIGHTED_FOREGROUND_2;
    const std::vector<Vec2> gem = {{14.0f, 0.0f}, {0.0f, -8.0f}, {-12.0f, 0.0f}, {0.0f, 8.0f}};
    canvas.draw_polygon(gem, ColorUtils::darkened(body, 0.25));
    const std::vector<Vec2> facet = {{14.0f, 0.0f}, {0.0f, -8.0f}, {0.0f, 8.0f}};
    canvas.draw_polygon(facet, body);
    if (shifted) canvas.pop_transform();
}
