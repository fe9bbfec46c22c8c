/*
 * Flies a fireball in a straight line, burning enemies on contact and ending in one explosion. The
 * launcher or spawn() fills in position, target and damage before the node enters the tree;
 * _ready() then fixes the velocity and registers a collision circle. Each physics step handles
 * contacts, moves the ball and decides whether to explode, while _process() only advances the
 * animation. burn() and explode() may run foreign code, so handles guard the ball, its tower and
 * the enemy, and exploded_ keeps the blast from happening twice.
 */
#include "entities/tower/fire_tower/fire_tower_ball.h"

#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

#include "effects/combat/explosion.h"
#include "effects/combat/explosion_entity.h"
#include "effects/combat/explosion_options.h"
#include "engine/core/log.h"
#include "engine/render/canvas.h"
#include "entities/enemy/enemy.h"
#include "entities/tower/fire_tower/fire_tower.h"
#include "gameplay/level/level_interface.h"
#include "gameplay/level/level_world.h"
#include "gameplay/status/status.h"
#include "gameplay/status/status_entity.h"
#include "gameplay/status/status_options.h"
#include "ui/color_utils.h"
#include "ui/project_colors.h"
#include "utilities/upgrade_values.h"
#include "utilities/z_index.h"

ENGINE_REGISTER_CLASS(FireTowerBall)

using engine::Vec2;
using U = UpgradeId;

void FireTowerBall::install_as_fireball_spawner() {
    // The lambda captures nothing, so it stays valid for as long as the spawner is installed. The
    // pointer returned by spawn() is dropped, as the level node owns the ball.
    Explosion::set_fireball_spawner(
        [](LevelWorld& world, Vec2 start, Vec2 target, double burn, double blast) {
            spawn(world, start, target, burn, blast);
        });
}

FireTowerBall* FireTowerBall::spawn(LevelWorld& world, Vec2 start, Vec2 target, double burn_damage,
                                    double explosion_damage) {
    // Without a level node there is no parent to own the ball, so the caller gets null and has to
    // expect it.
    engine::Node2D* level_node = world.level().get_level_node();
    if (!level_node) {
        engine::log_warning("FireTowerBall: the level has no node to throw a fireball in");
        return nullptr;
    }
    auto ball = Scene::instantiate();
    ball->set_position(start);
    ball->target_position = target;
    ball->burn_damage = burn_damage;
    ball->explosion_damage = explosion_damage;
    return static_cast<FireTowerBall*>(level_node->add_child(std::move(ball)));
}

FireTowerBall::FireTowerBall() : engine::Node2D("FireTowerBall") {}

FireTowerBall::~FireTowerBall() { remove_hit_area(); }

void FireTowerBall::_ready() {
    ZIndex::set_layer(*this, ZIndex::BULLET);
    // Both points are in the parent's coordinates. The velocity is computed once here, so changing
    // target_position later moves the arrival test but does not steer the ball.
    const Vec2 to_target = target_position - get_position();
    velocity = to_target.normalized() * float(SPEED);
    set_rotation(to_target.angle());
    if (LevelWorld* w = LevelWorld::of(this)) {
        world_ = engine::Handle<LevelWorld>(w);
        CollisionCheck& shapes = w->collision();
        hit_area_ = shapes.add_circle(get_instance_id(), get_global_position(), HIT_RADIUS, "Tower", true);
        // The circle is added under Tower, then taken off that layer so that searches for towers
        // do not find the ball. The mask makes it notice enemies.
        shapes.set_layer_value(hit_area_, "Tower", false);
        shapes.set_mask_value(hit_area_, "Enemy", true);
    }
    set_physics_process(true);
    set_process(true);
}

void FireTowerBall::_exit_tree() { remove_hit_area(); }

// Reached from explode(), from leaving the tree and from the destructor. The world may be
// destroyed before the ball, hence the handle; clearing the id makes the physics step skip contact
// handling.
void FireTowerBall::remove_hit_area() {
    if (LevelWorld* w = world_.get()) w->collision().remove_body(hit_area_);
    hit_area_ = CollisionCheck::NULL_BODY;
}

void FireTowerBall::_physics_process(double delta) {
    if (exploded_) return;
    LevelWorld* w = world_.get();
    if (w && hit_area_ != CollisionCheck::NULL_BODY) {
        // Burn whoever walked into the ball since the last step, each enemy once.
        engine::Handle<FireTowerBall> self(this);
        const auto events = w->collision().enter_events();
        // A copy, because burn() runs listeners and applies statuses that may change the world's
        // event list during the loop.
        const std::vector<engine::AreaEvent> entered(events.begin(), events.end());
        for (const engine::AreaEvent& e : entered) {
            // The list covers the whole world, so events of other areas are passed over.
            if (e.area != hit_area_) continue;
            if (auto* enemy = engine::object_cast<Enemy>(engine::object_from_id(e.other_owner))) burn(*enemy);
            if (!self) return;
        }
    }

    set_position(get_position() + velocity * float(delta));
    // The circle does not follow the node by itself; without this line it would stay at the launch
    // point.
    if (w) w->collision().set_position(hit_area_, get_global_position());
    raycast_cooldown_ms_ -= delta * 1000.0;
    const float distance = (target_position - get_position()).length();
    // The first probe waits for more than 300 ms, about 90 units of flight, and later ones for
    // more than 150 ms. This spares a lane search on each step.
    if (raycast_cooldown_ms_ < 0.0) {
        raycast_cooldown_ms_ = RAYCAST_COOLDOWN_MS;
        const Vec2 travel = velocity.normalized();
        if (lane_is_spent(get_global_position(), travel, distance)) {
            explode();
            return;
        }
    }
    // At 60 steps a second the ball moves 5 units a step, so it cannot jump over the 20-unit
    // stretch around its target. A much higher SPEED would need a wider ARRIVAL_DISTANCE.
    if (distance <= ARRIVAL_DISTANCE) explode();
}

bool FireTowerBall::lane_is_spent(Vec2 at, Vec2 travel, float distance) const {
    LevelWorld* w = world_.get();
    if (!w) return false;
    // The lane ahead: one cell wide, from just in front of the ball to its target point.
    const Vec2 center = at + travel * (LANE_START + distance / 2.0f);
    const Vec2 half{std::abs(travel.x) * distance / 2.0f + std::abs(travel.y) * LANE_WIDTH / 2.0f,
                    std::abs(travel.y) * distance / 2.0f + std::abs(travel.x) * LANE_WIDTH / 2.0f};
    // Any enemy object counts here, dead or alive, so a dead one still inside the lane box keeps
    // the ball flying.
    for (const CollisionCheck::Hit& hit : w->collision().rectangle(center, half, {"Enemy"}))
        if (engine::object_cast<Enemy>(engine::object_from_id(hit.owner))) return false;
    // Any dead enemy under the ball will do, however many live ones stand there with it.
    static const uint32_t enemy_layer = CollisionCheck::mask_of({"Enemy"});
    bool spent = false;
    w->collision().visit_circle(at, DEAD_ENEMY_RADIUS, enemy_layer, std::numeric_limits<int>::max(),
                                [&](const CollisionCheck::SlotHit& hit) {
                                    auto* enemy = engine::object_cast<Enemy>(engine::object_from_id(hit.owner));
                                    // Each visit overwrites the flag, so the visit has to stop at
                                    // the first dead enemy; a live one visited after it would
                                    // reset the result to false.
                                    spent = enemy && enemy->is_dead;
                                    return !spent;
                                });
    return spent;
}

void FireTowerBall::burn(Enemy& enemy) {
    // The id is stored before any listener runs, so neither a nested call nor a later contact can
    // burn the same enemy again.
    if (!burned_enemies.insert(enemy.get_instance_id()).second) return;
    FireTower* launcher = tower.get();
    StatusOptions o;
    o.status_type = Status::Type::ENEMY_BURNING;
    o.target = engine::Handle<engine::Node>(&enemy);
    o.source = engine::Handle<engine::Node>(launcher);
    // No metadata: the burning status's own ticks. No variance and no concentration bonus.
    o.effect_value = burn_damage * (1.0 + upgrade_values().get_value(U::EXPLOSION_FIREBALL_BURN_DAMAGE));
    auto status = StatusEntity::create(o);
    engine::Handle<Enemy> target(&enemy);
    engine::Handle<FireTowerBall> self(this);
    if (launcher) {
        // A listener of the first signal may free the tower or the enemy, so the second goes out
        // only if both are still there. Without a launcher the burn is applied unannounced.
        engine::Handle<FireTower> announcer(launcher);
        launcher->before_apply_burn.emit(status);
        if (FireTower* t = announcer.get(); t && target) t->hit_enemy.emit(target.get(), nullptr, status);
    }
    if (self && target) Status::apply_status(status);
}

void FireTowerBall::explode() {
    if (exploded_) return;
    // Set before the blast, so a call that comes back here while the explosion runs returns at
    // once. The hit area goes first too, and no further contacts are burned.
    exploded_ = true;
    set_physics_process(false);
    remove_hit_area();
    if (LevelWorld* w = LevelWorld::of(this)) {
        ExplosionOptions o;
        // An upgrade value of 0.2 turns an explosion damage of 25 into 30.
        o.base_damage = explosion_damage * (1.0 + upgrade_values().get_value(U::EXPLOSION_FIREBALL_EXPLOSION_DAMAGE));
        o.source = engine::Handle<engine::Node>(tower.get());
        o.damage_multipliable = false;
        o.base_radius = EXPLOSION_RADIUS;
        o.type = ExplosionType::FIRE_TOWER_BALL;
        // A ball never throws another ball.
        o.can_spawn_fireball = false;
        Explosion::explode_at(*w, get_global_position(), ExplosionEntity(o));
    }
    queue_free();
}

// --- the animation ------------------------------------------------------------------------------

void FireTowerBall::_process(double delta) {
    frame_time_ += delta;
    const double frame_length = 1.0 / ANIMATION_FPS;
    // A loop rather than a single step, so a slow frame catches up: 0.11 s advances three frames
    // and keeps the remainder. Frame 29 is followed by 22, which makes the repeat 8 frames long.
    while (frame_time_ >= frame_length) {
        frame_time_ -= frame_length;
        // Each time the animation finishes it plays again from its loop frame.
        frame_ = frame_ + 1 < ANIMATION_FRAMES ? frame_ + 1 : ANIMATION_LOOP_FROM;
    }
    queue_redraw();
}

void FireTowerBall::_draw(engine::Canvas& canvas) {
    // Frames before the loop frame ignite the ball; the loop flickers a steady flame.
    const float grow = frame_ < ANIMATION_LOOP_FROM ? 0.4f + 0.6f * float(frame_) / float(ANIMATION_LOOP_FROM) : 1.0f;
    // One full sine wave spans the 8 looping frames: 0 at frame 22, 1 at frame 24 and −1 at frame
    // 28, so the loop closes without a jump.
    const float flicker = frame_ < ANIMATION_LOOP_FROM
                              ? 0.0f
                              : std::sin(float(frame_ - ANIMATION_LOOP_FROM) /
                                         float(ANIMATION_FRAMES - ANIMATION_LOOP_FROM) * 2.0f * std::numbers::pi_v<float>);
    // Igniting, the radius grows from 8 at frame 0 to 14 at frame 11; in the loop it swings
    // between 18.8 and 21.2.
    const float radius = 20.0f * grow * (1.0f + 0.06f * flicker);
    const engine::Color outer = ProjectColors::KEYWORD_BURN;
    const engine::Color inner = ColorUtils::lightened(ProjectColors::FIRE_ENCHANT, 0.5);
    // The tail streams behind the travel (the node faces its travel along +x).
    const std::vector<Vec2> tail = {{radius * 0.2f, -radius * 0.9f},
                                    {-radius * (2.4f + 0.3f * flicker), 0.0f},
                                    {radius * 0.2f, radius * 0.9f}};
    // The tail is drawn first so that the ball covers its blunt front edge, and the lighter core
    // goes on top.
    canvas.draw_polygon(tail, outer.with_alpha(0.7f));
    canvas.draw_circle({0.0f, 0.0f}, radius, outer);
    canvas.draw_circle({radius * 0.15f, 0.0f}, radius * 0.6f, inner);
}
