/*
 * Splits a dropped gem count into at most ten records and turns each into a Gem node on the level,
 * a launch on the flying-gem pool, or a direct credit where neither can be had. A Gem node finds
 * its level in _ready, chooses where to settle, and registers a circle with the level's collision
 * check. That circle follows the node while the slide spring runs and is taken out again by
 * pick_up, by leaving the tree or by the destructor. The value a node carries passes on just once,
 * when pick_up hands it to the pool or the wallet.
 */
#include "entities/gem/gem.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "effects/polygon_node.h"
#include "effects/spring.h"
#include "engine/core/log.h"
#include "engine/scene/scene_tree.h"
#include "entities/gem/gem_multi_mesh.h"
#include "entities/gem_stash/gem_stash.h"
#include "gameplay/damage/combat_sound.h"
#include "gameplay/level/level_interface.h"
#include "gameplay/level/level_world.h"
#include "ui/project_colors.h"
#include "utilities/shapes.h"
#include "utilities/upgrade_values.h"
#include "utilities/z_index.h"

ENGINE_REGISTER_CLASS(Gem)

using engine::Vec2;

namespace {
constexpr float TAU = 6.28318530717958647692f;

Vec2 random_direction(engine::Rng& rng) { return Vec2::from_angle(rng.randf_range(0.0f, TAU)); }

// Credits gems straight to the wallet where no flight can carry them.
void credit_directly(LevelWorld& world, int64_t value) {
    if (GemStash* stash = GemStash::of(world)) {
        stash->gain_gems(value);
        return;
    }
    engine::log_warning("Gem: the level has no gem wallet; " + std::to_string(value) + " gems are lost");
}
} // namespace

Gem::Gem() : engine::Node2D("Gem") {}

// Usually repeats what _exit_tree did. By then area_ is NULL_BODY, so the second call cannot name
// a body that has gone.
Gem::~Gem() { remove_area(); }

void Gem::build_scene() {
    auto sprites = std::make_unique<engine::Node2D>("SpriteContainer");
    auto look = std::make_unique<PolygonNode>("Sprite");
    look->set_polygon({{0, -14}, {11, 0}, {0, 14}, {-11, 0}});
    look->set_color(ProjectColors::HIGHLIGHTED_FOREGROUND_2);
    sprites->add_child(std::move(look));
    sprite_container_ = engine::Handle<engine::Node2D>(static_cast<engine::Node2D*>(add_child(std::move(sprites))));
}

void Gem::drop_gems(LevelWorld& world, double count, Vec2 pos, bool gem_auto_pickup,
                    std::array<float, 2> random_spawn_offset_range, Vec2 gem_initial_pos_offset) {
    // Must come before the cast, since converting NaN or infinity to an integer is undefined. The
    // cast then cuts 3.9 to 3, and 0.7 to 0, which drops nothing.
    if (!std::isfinite(count)) return;
    const int64_t total = int64_t(std::trunc(count));
    if (total <= 0) return;
    GemMultiMesh* pool = GemMultiMesh::of(world);
    // Scatter comes from the pool's generator where there is one, so dropping gems leaves the
    // level's own sequence of rolls alone.
    engine::Rng& rng = pool ? pool->rng() : world.rng();

    // At most ten records; the rest of the count goes round them one gem at a time.
    const int records = int(std::min<int64_t>(total, MAX_SPAWN_COUNT));
    // 23 gems make 10 records with base 2 and extra 3: the first three are worth 3 and the other
    // seven 2, so 9 + 14 gives 23 again.
    const int64_t base = total / records;
    const int64_t extra = total % records;
    const auto [near, far] = random_spawn_offset_range;
    const bool auto_pickup = gem_auto_pickup || upgrade_values().get_value(UpgradeId::AUTO_COLLECT_GEMS) > 0.0;

    engine::SceneTree* tree = engine::SceneTree::current();
    LevelInterface& level = world.level();
    for (int i = 0; i < records; ++i) {
        const Vec2 dir = random_direction(rng);
        const float distance = near == far ? near : rng.randf_range(near, far);
        const Vec2 at = pos + dir * distance;
        const int64_t value = base + (i < extra ? 1 : 0);
        if (auto_pickup) {
            // Starts at scale 0 and grows in flight, unlike a picked-up gem, which is already full
            // size.
            if (pool) pool->spawn_gem(at + random_direction(rng) * FLYING_SCATTER, 0.0, value);
            else credit_directly(world, value);
            continue;
        }
        engine::Node2D* level_node = level.get_level_node();
        if (!level_node) {
            credit_directly(world, value);
            continue;
        }
        auto gem = Scene::instantiate();
        // Value, offset and position must be set before the node joins the tree, because _ready
        // works out the slide from them.
        gem->value = value;
        gem->initial_pos_offset = gem_initial_pos_offset;
        gem->set_position(level.to_level_local(at));
        // Pick-ups join the level at the end of the frame they were dropped in.
        auto pending = std::make_shared<std::unique_ptr<Gem>>(std::move(gem));
        // The level node may be freed before the deferred call runs, hence a handle. The shared
        // pointer around the unique one makes the lambda copyable.
        engine::Handle<engine::Node2D> parent(level_node);
        auto add = [pending, parent] {
            if (engine::Node2D* p = parent.get(); p && *pending) p->add_child(std::move(*pending));
        };
        if (tree) tree->call_deferred(add);
        else add();
    }
}

void Gem::_ready() {
    ZIndex::set_layer(*this, ZIndex::GEM);
    LevelWorld* world = LevelWorld::of(this);
    world_ = engine::Handle<LevelWorld>(world);

    SpringOptions pop;
    pop.add_to = this;
    pop.animated_callback = [h = sprite_container_](const AnimatedValue& v) {
        if (engine::Node2D* n = h.get()) n->set_scale(v.as_vec2());
    };
    pop.start = Vec2{0, 0};
    pop.target = Vec2{1, 1};
    pop.stiffness = 450.0;
    pop.damping = 25.0;
    pop.active_process_mode = engine::Node::ProcessMode::ALWAYS;
    pop_spring_ = engine::Handle<Spring>(Spring::create(pop));
    CombatSound::play(Audio::sfx::COIN_DROP, get_global_position(), 0.9f, 1.1f, -3.0f);

    const Vec2 start = get_global_position();
    settle_position_ = start;
    if (!(initial_pos_offset == Vec2{})) {
        settle_position_ = start + initial_pos_offset;
        if (world) {
            const Vec2 probe = start + Shapes::grow_vector(initial_pos_offset, 10.0f);
            if (auto hit = world->collision().ray(start, probe, {"Wall"})) {
                // The step back is never longer than the slide itself. A slide of 40 that meets a
                // wall at 30 settles at 15; a slide of 8 that meets one at 12 backs off 8 and
                // settles at 4.
                Vec2 back = initial_pos_offset;
                if (back.length() > WALL_MARGIN) back = back.normalized() * WALL_MARGIN;
                settle_position_ = hit->position - back;
            }
        }
        // The slide spring drives set_position, which is relative to the parent, so the world
        // point has to be converted first.
        engine::Node2D* parent = dynamic_cast<engine::Node2D*>(get_parent());
        const Vec2 local_target = parent ? parent->to_local(settle_position_) : settle_position_;
        SpringOptions slide;
        slide.add_to = this;
        slide.animated_callback = [h = engine::Handle<Gem>(this)](const AnimatedValue& v) {
            if (Gem* g = h.get()) g->set_position(v.as_vec2());
        };
        slide.start = get_position();
        slide.target = local_target;
        slide.stiffness = 150.0;
        slide.damping = 25.0;
        position_spring_ = engine::Handle<Spring>(Spring::create(slide));
    }
    if (world) area_ = world->collision().add_circle(get_instance_id(), start, PICKUP_AREA_RADIUS, "Gem");
    set_physics_process(true);
    // Emitted last, so listeners find the settle position and the pick-up area already in place.
    static_signals.dropped.emit(this);
}

// The position is copied before the slide is checked, so the step that finds it finished still
// records the resting place. A gem without a slide runs this once and stops.
void Gem::_physics_process(double) {
    if (LevelWorld* world = world_.get()) world->collision().set_position(area_, get_global_position());
    // At rest the area stays where it is; nothing more to follow.
    if (!position_spring_ || position_spring_->is_completed) set_physics_process(false);
}

void Gem::pick_up() {
    if (picked_up) return;
    picked_up = true;
    const Vec2 at = get_global_position();
    // Taken out at once, not when the node leaves the tree, so the pointer cannot find a gem that
    // is already picked up.
    remove_area();
    queue_free();
    LevelWorld* world = world_ ? world_.get() : LevelWorld::of(this);
    if (!world) return;
    if (GemMultiMesh* pool = GemMultiMesh::of(*world)) pool->spawn_gem(at, 1.0, value);
    else credit_directly(*world, value);
}

void Gem::remove_area() {
    if (LevelWorld* world = world_.get()) world->collision().remove_body(area_);
    area_ = CollisionCheck::NULL_BODY;
}

void Gem::_exit_tree() { remove_area(); }
