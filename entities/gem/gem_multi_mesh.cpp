/*
 * Flies gems through a ring of reusable slots and pays each one's value into the level's wallet.
 * spawn_gem fills the next slot, _physics_process steers, moves and finally credits the active
 * ones, and _draw paints what the last step left. The pool and the wallet find each other through
 * ids held by the LevelWorld, so the node has to be in a level's tree before launches can fly.
 * Wallet lookups are made afresh, which lets the wallet change or vanish between steps.
 */
#include "entities/gem/gem_multi_mesh.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/log.h"
#include "engine/render/canvas.h"
#include "engine/scene/scene_tree.h"
#include "entities/gem_stash/gem_stash.h"
#include "gameplay/damage/combat_sound.h"
#include "gameplay/level/level_world.h"
#include "ui/project_colors.h"
#include "utilities/z_index.h"

ENGINE_REGISTER_CLASS(GemMultiMesh)

using engine::Vec2;

namespace {
constexpr double PI = 3.14159265358979323846;

double lerp(double from, double to, double t) { return from + (to - from) * t; }

// The signed angle that turns `from` onto `to`.
double signed_angle(Vec2 from, Vec2 to) { return std::atan2(double(from.cross(to)), double(from.dot(to))); }
} // namespace

// Leaves value, velocities, animation time and turn speeds as they were; spawn_gem overwrites each
// of them. A new field needs a place in one of the two.
void GemMultiMesh::InstanceData::reset() {
    active = false;
    position = {};
    scale = 0.0;
    just_reset = true;
    start_distance = 0.0;
    drawn_share = 0.0;
}

GemMultiMesh::GemMultiMesh() : engine::Node2D("GemMultiMesh") {
    for (int i = 0; i < MAX_INSTANCES; ++i) instances_[size_t(i)].id = i;
}

GemMultiMesh::~GemMultiMesh() = default;

GemMultiMesh* GemMultiMesh::of(const LevelWorld& world) {
    return engine::object_cast<GemMultiMesh>(engine::object_from_id(world.gem_pool_id()));
}

void GemMultiMesh::_enter_tree() {
    LevelWorld* world = LevelWorld::of(this);
    world_ = engine::Handle<LevelWorld>(world);
    if (!world) return;
    world->set_gem_pool_id(get_instance_id());
    // Seeded on the first entry only, so a pool that leaves the tree and comes back continues its
    // sequence instead of repeating it.
    if (!seeded_) {
        // Seeded from the level's generator without drawing from it: a seed replays the same
        // flights, and flights never move the level's combat rolls.
        rng_.seed(world->rng().state() ^ 0x9E3779B97F4A7C15ull, 7);
        seeded_ = true;
    }
}

void GemMultiMesh::_exit_tree() {
    // The id is cleared only while it is still this pool's, so a pool that has since taken over
    // stays registered.
    if (LevelWorld* world = world_.get())
        if (world->gem_pool_id() == get_instance_id()) world->set_gem_pool_id(engine::INVALID_OBJECT_ID);
}

void GemMultiMesh::_ready() {
    ZIndex::set_layer(*this, ZIndex::GEM_FRONT);
    set_physics_process(true);
    queue_redraw();
}

GemStash* GemMultiMesh::stash() const {
    LevelWorld* world = world_.get();
    return world ? GemStash::of(*world) : nullptr;
}

void GemMultiMesh::credit(int64_t value) {
    if (GemStash* s = stash()) s->gain_gems(value);
    else engine::log_warning("GemMultiMesh: the level has no gem wallet; " + std::to_string(value) + " gems are lost");
}

int GemMultiMesh::get_active_count() const {
    return int(std::count_if(instances_.begin(), instances_.end(), [](const InstanceData& d) { return d.active; }));
}

void GemMultiMesh::spawn_gem(Vec2 world_pos, double initial_scale, int64_t value) {
    engine::SceneTree* tree = get_tree() ? get_tree() : engine::SceneTree::current();
    // Fast replays and speed keys: no flight to watch, so the gems count at once.
    if (tree && tree->get_time_scale() > INSTANT_CREDIT_TIME_SCALE) {
        credit(value);
        return;
    }
    GemStash* wallet = stash();
    // Without a wallet there is no target to fly to; credit then logs the loss.
    if (!wallet) {
        credit(value);
        return;
    }
    // Slots are handed out in turn, with 0 following 99, so the next one is the oldest launch even
    // when other slots are free.
    InstanceData& slot = instances_[size_t(instance_index_)];
    instance_index_ = (instance_index_ + 1) % MAX_INSTANCES;
    // Taking over a slot still in flight credits its gems first, so none is ever lost.
    if (slot.active) credit(slot.value);
    slot.reset();
    slot.active = true;
    slot.position = to_local(world_pos);
    slot.scale = initial_scale;
    slot.scale_velocity = 0.0;
    slot.value = value;
    slot.animation_time = 0.0;
    slot.turn_speed_start = rng_.randf_range(10.0f, 12.0f);
    slot.turn_speed_multiplier = rng_.randf_range(0.9f, 1.5f);
    CombatSound::play(Audio::sfx::COINS, world_pos, 0.9f, 1.1f, -3.0f);

    // Launched away from the wallet: it flies out first, then curls back.
    const Vec2 to_stash = to_local(wallet->get_world_position()) - slot.position;
    slot.start_distance = to_stash.length();
    slot.drawn_share = launching_beside_wallet ? 1.0 : 0.0;
    // A gem launched exactly on the wallet has no direction to normalize. It takes up as the
    // wallet's side and so flies off downwards.
    const Vec2 d = to_stash.length_squared() > 0.0f ? to_stash.normalized() : Vec2{0.0f, -1.0f};
    // Up to 11.25 degrees to either side, so gems launched from one point fan out.
    const float turn = rng_.randf_range(float(-PI / 16.0), float(PI / 16.0));
    const float speed = rng_.randf_range(150.0f, 400.0f);
    slot.animation_velocity = (-d).rotated(turn) * speed;
    queue_redraw();
}

void GemMultiMesh::_physics_process(double delta) {
    GemStash* wallet = stash();
    bool changed = false;
    for (InstanceData& slot : instances_) {
        if (!slot.active) {
            // A slot that just landed is drawn once more at size 0, so it vanishes.
            if (slot.scale > 0.0) {
                slot.scale = 0.0;
                changed = true;
            }
            continue;
        }
        changed = true;
        // With no wallet the gem hangs where it is, still active, and flies on once there is one
        // again.
        if (!wallet) continue;
        const Vec2 target = to_local(wallet->get_world_position());
        const double catch_distance_squared = wallet->get_pickup_distance_squared();

        // Only the scale spring gets the capped step, since a long one would make so stiff a
        // spring overshoot wildly. Time and movement use the full delta.
        const double dt_scale = std::min(delta, 1.0 / 30.0);
        slot.scale_velocity += (1.0 - slot.scale) * SCALE_STIFFNESS * dt_scale;
        // The power makes damping independent of the step rate: half the velocity is left after
        // 1/60 s and a quarter after 1/30 s.
        slot.scale_velocity *= std::pow(1.0 - SCALE_DAMPING, dt_scale * 60.0);
        slot.scale += slot.scale_velocity * dt_scale;

        slot.animation_time += delta;
        const Vec2 to_target = target - slot.position;
        const double distance = to_target.length();
        // The weight is held at 0 from below: far from the wallet the unclamped rate would turn
        // negative and send the gem away for good.
        const double weight = std::max(0.0, 1.0 - distance / 1000.0);
        // In radians per second. At 400 units the weight is 0.6, so a start of 11 gives 11 + 4 ×
        // 0.6 = 13.4 before the multiplier. From 1000 units outwards the start value holds.
        const double turn_rate = lerp(slot.turn_speed_start, MAX_TURN_SPEED, weight) * slot.turn_speed_multiplier;
        double speed = slot.animation_velocity.length();
        if (speed > 0.0 && distance > 0.0) {
            const double angle = signed_angle(slot.animation_velocity, to_target);
            const double limit = turn_rate * delta;
            slot.animation_velocity = slot.animation_velocity.rotated(float(std::clamp(angle, -limit, limit)));
        }
        // The push climbs from 50 to 5000 within 0.2 s and is 2525 halfway, which leaves the
        // outward launch visible before the gem races home.
        const double push = lerp(50.0, 5000.0, std::clamp(slot.animation_time * 5.0, 0.0, 1.0));
        speed = std::min(speed + push * delta, MAX_SPEED);
        const Vec2 heading = slot.animation_velocity.length_squared() > 0.0f ? slot.animation_velocity.normalized()
                                                                            : (distance > 0.0 ? to_target / float(distance)
                                                                                              : Vec2{0.0f, -1.0f});
        slot.animation_velocity = heading * float(speed);
        slot.position += slot.animation_velocity * float(delta);

        // Drawn only: how far the gem has come from its launch towards the catch distance.
        const double left = (target - slot.position).length();
        const double catch_distance = std::sqrt(catch_distance_squared);
        // Launched 500 away with a catch distance of 30, the way is 470, so with 265 left the
        // share is 235 / 470 = 0.5. While the gem still flies outwards the result is negative and
        // held at 0. A launch inside the catch distance has no way to go and counts as done.
        const double way = slot.start_distance - catch_distance;
        const double share = way > 0.0 ? std::clamp((slot.start_distance - left) / way, 0.0, 1.0) : 1.0;
        slot.drawn_share = std::max(slot.drawn_share, share);

        if (double((target - slot.position).length_squared()) < catch_distance_squared) {
            // Cleared before the credit, so nothing reached from there can find the slot still in
            // flight and count it twice.
            slot.active = false;
            credit(slot.value);
            // Looked up again because crediting runs the wallet's code; the slots that follow must
            // not use a stale pointer.
            wallet = stash();
        }
    }
    if (changed) queue_redraw();
}

Vec2 GemMultiMesh::drawn_wallet_offset() const {
    const GemStash* wallet = stash();
    if (!wallet) return {};
    // Both points are converted before subtracting, so this node's own position cancels out while
    // its rotation and scale still apply.
    return to_local(wallet->get_drawn_world_position()) - to_local(wallet->get_world_position());
}

// Must stay the same formula as in _draw, or callers get a place where the gem is not seen.
Vec2 GemMultiMesh::get_drawn_position(const InstanceData& slot) const {
    return slot.position + drawn_wallet_offset() * float(slot.drawn_share);
}

void GemMultiMesh::_draw(engine::Canvas& canvas) {
    const engine::Color color = ProjectColors::HIGHLIGHTED_FOREGROUND_2;
    const Vec2 offset = drawn_wallet_offset();
    for (InstanceData& slot : instances_) {
        if (!slot.active) continue;
        slot.just_reset = false;
        const float s = float(std::max(0.0, slot.scale));
        if (s <= 0.0f) continue;
        const Vec2 p = slot.position + offset * float(slot.drawn_share);
        // The same diamond that Gem::build_scene gives a pick-up, so at scale 1 the flying gem
        // replaces it without a visible change. Alter both together.
        const Vec2 diamond[4] = {p + Vec2{0, -14} * s, p + Vec2{11, 0} * s, p + Vec2{0, 14} * s, p + Vec2{-11, 0} * s};
        canvas.draw_polygon(diamond, color);
    }
}
