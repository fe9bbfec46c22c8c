/*
 * Keeps a circle body in the level's collision world and passes its enter and exit events on to a
 * pool. create either extends an active zone or adds a new node, whose _enter_tree registers the
 * pool and the body. Each physics step moves the scale spring, forwards the events, then counts
 * down the life or, after disappear, the shrink that ends in destroy. inside_ records which
 * enemies the pool has been told about, so entries and exits stay paired.
 */
#include "effects/combat/slow_zone.h"

#include "effects/combat/explosion.h"
#include "engine/render/canvas.h"
#include "ui/project_colors.h"
#include "engine/core/log.h"
#include "entities/enemy/enemy.h"
#include "utilities/upgrade_values.h"
#include "gameplay/level/level_interface.h"
#include "utilities/shapes.h"
#include "utilities/z_index.h"

ENGINE_REGISTER_CLASS(SlowZone)

namespace {
// Read anew for each new or extended zone, so an upgrade leaves the time of a running zone alone
// until it is extended.
double zone_duration() { return upgrade_values().get_data_value(UpgradeId::SLOW_ZONE, "duration", 5.0); }
} // namespace

SlowZone* SlowZone::create(LevelWorld& world, engine::Vec2 pos) {
    // The puddle already there is the nearest live one.
    const auto zones = world.collision().circle(pos, MERGE_QUERY_RADIUS, {"Pool"}, {}, CollisionCheck::DEFAULT_MAX_RESULTS,
                                                CollisionCheck::QueryOrder::NEAREST_FIRST);
    for (const CollisionCheck::Hit& hit : zones) {
        auto* zone = engine::object_cast<SlowZone>(engine::object_from_id(hit.owner));
        // A zone that is already shrinking away is not worth extending: it goes regardless.
        if (!zone || !zone->active) continue;
        zone->extend_duration(zone_duration());
        return zone;
    }
    LevelInterface& level = world.level();
    engine::Node2D* level_node = level.get_level_node();
    if (!level_node) {
        engine::log_warning("SlowZone: the level has no node to put a zone in");
        return nullptr;
    }
    auto zone = std::make_unique<SlowZone>();
    zone->set_position(level.to_level_local(pos));
    // The level node owns the zone from here on; the caller gets a borrowed pointer.
    return static_cast<SlowZone*>(level_node->add_child(std::move(zone)));
}

void SlowZone::install_as_zone_maker(LevelWorld& world) {
    world.set_slow_zone_maker([handle = engine::Handle<LevelWorld>(&world)](engine::Vec2 world_position) {
        if (LevelWorld* w = handle.get()) create(*w, world_position);
    });
}

SlowZone::SlowZone() : engine::Node2D("SlowZone") { duration = zone_duration(); }

SlowZone::~SlowZone() { remove_body(); }

void SlowZone::remove_body() {
    // Clearing the id makes a second call harmless, as when the destructor runs after _exit_tree.
    if (body_ == CollisionCheck::NULL_BODY) return;
    if (LevelWorld* world = world_.get()) world->collision().remove_body(body_);
    body_ = CollisionCheck::NULL_BODY;
}

void SlowZone::_enter_tree() {
    if (set_up_) return;
    set_up_ = true;
    LevelWorld* world = LevelWorld::of(this);
    world_ = engine::Handle<LevelWorld>(world);
    // Without a pool the zone still appears and runs out its life, but detect_enemies returns at
    // once.
    if (PoolManager* manager = world ? world->pools() : nullptr) {
        pool = manager->register_pool(*this);
    } else {
        engine::log_warning("SlowZone: the level has no PoolManager; the zone slows nothing");
    }
    ZIndex::set_layer(*this, ZIndex::GROUND);
    scale_ = 0.0;
    outline_ = Shapes::circle(radius);
    if (world) {
        CollisionCheck& shapes = world->collision();
        // The zone's instance id is the body's owner, and "Pool" is the layer create() queries;
        // together they let create() find this zone again.
        body_ = shapes.add_circle(get_instance_id(), get_global_position(), radius, "Pool");
        shapes.set_mask_value(body_, "Enemy", true);
    }
    time_left_ = duration;
    scale_target_ = 1.0;
    set_physics_process(true);
}

void SlowZone::_exit_tree() { remove_body(); }

void SlowZone::extend_duration(double seconds) {
    // Replaces the remaining time and does not add to it: a zone with 2 s left that is given 5 s
    // has 5 s, not 7.
    duration = seconds;
    time_left_ = seconds;
}

void SlowZone::disappear() {
    // A repeated call must not restart the shrink time.
    if (!active) return;
    active = false;
    scale_target_ = 0.0;
    shrink_left_ = SHRINK_SECONDS;
}

void SlowZone::destroy() {
    if (is_queued_for_deletion()) return;
    PoolManager* manager = world_ ? world_->pools() : nullptr;
    if (manager && pool) manager->unregister_pool(pool);
    else if (pool) pool->clear_statuses();
    inside_.clear();
    set_physics_process(false);
    queue_free();
}

void SlowZone::_physics_process(double delta) {
    // The puddle's spring (stepped with the fixed step).
    scale_velocity_ += (SPRING_STIFFNESS * (scale_target_ - scale_) - SPRING_DAMPING * scale_velocity_) * delta;
    scale_ += scale_velocity_ * delta;
    queue_redraw();

    // It keeps slowing until it is destroyed, shrinking included.
    detect_enemies();
    // destroy() turns physics processing off, so if a status ended the zone during detect_enemies,
    // the countdown is skipped.
    if (!is_physics_processing()) return;

    if (active) {
        time_left_ -= delta;
        // The tolerance absorbs rounding left by repeated subtraction, which could otherwise cost
        // one more step.
        if (time_left_ <= 1e-9) disappear();
    } else {
        shrink_left_ -= delta;
        if (shrink_left_ <= 1e-9) destroy();
    }
}

void SlowZone::detect_enemies() {
    LevelWorld* world = world_.get();
    if (!pool || !world || body_ == CollisionCheck::NULL_BODY) return;
    CollisionCheck& shapes = world->collision();
    // The event lists are the world's until the next physics frame; copy ours out
    // first, since statuses may add or remove bodies while they apply.
    std::vector<engine::ObjectId> left, entered;
    for (const engine::AreaEvent& e : shapes.exit_events())
        if (e.area == body_) left.push_back(e.other_owner);
    for (const engine::AreaEvent& e : shapes.enter_events())
        if (e.area == body_) entered.push_back(e.other_owner);
    // Pool calls may free this zone, so the handle is checked after each one, before any member is
    // touched again.
    engine::Handle<SlowZone> self(this);
    // Exits go first: an enemy already inside that left and came back within one frame is erased,
    // then inserted again, and ends up inside.
    for (engine::ObjectId id : left) {
        if (!inside_.erase(id)) continue;
        // An owner that no longer resolves to an Enemy can't be passed to the pool, so its status
        // entry is dropped by id.
        if (auto* enemy = engine::object_cast<Enemy>(engine::object_from_id(id))) pool->enemy_exited(*enemy);
        else pool->applied_statuses.erase(id);
        if (!self) return;
    }
    for (engine::ObjectId id : entered) {
        auto* enemy = engine::object_cast<Enemy>(engine::object_from_id(id));
        if (!enemy || !inside_.insert(id).second) continue;
        pool->enemy_entered(*enemy);
        if (!self) return;
    }
}

void SlowZone::_draw(engine::Canvas& canvas) {
    const float s = static_cast<float>(std::max(0.0, scale_));
    if (s <= 0.01f || outline_.size() < 3) return;
    auto puddle = Shapes::scale(outline_, {s, s});
    const engine::Color fill = ProjectColors::KEYWORD_POOL;
    canvas.draw_polygon(puddle, fill.with_alpha(0.35f));
    auto closed = puddle;
    // A polyline does not close itself; repeating the first point draws the last edge.
    closed.push_back(puddle.front());
    engine::LineStyle line;
    line.width = 3.0f;
    canvas.draw_polyline(closed, fill.with_alpha(0.8f), line);
}
