/*
 * Drives the aiming ring through two phases. While active, it moves towards the stash's aim point
 * each physics step and its scale follows the charge through a spring. Once let go, one flag stops
 * the following, the same spring and fade are given new targets, and a detached task frees the
 * node later.
 */
#include "gameplay/gem_cannon/gem_cannon_charge_target.h"

#include "effects/line_node.h"
#include "effects/spring.h"
#include "effects/transition.h"
#include "engine/scene/scene_tree.h"
#include "entities/gem_stash/gem_stash.h"
#include "gameplay/level/level_interface.h"
#include "gameplay/level/level_world.h"
#include "ui/color_utils.h"
#include "ui/project_colors.h"

ENGINE_REGISTER_CLASS(GemCannonChargeTarget)

using engine::Vec2;

GemCannonChargeTarget::GemCannonChargeTarget() : GemCannonRing("GemCannonChargeTarget") {}

GemCannonChargeTarget::~GemCannonChargeTarget() = default;

void GemCannonChargeTarget::build_scene() {
    build_ring(LINE_WIDTH, ColorUtils::lightened(ProjectColors::KEYWORD_EXPLOSIVE, 0.1));
}

GemCannonChargeTarget* GemCannonChargeTarget::target_at(GemStash& owner, Vec2 target_position, int max_radius) {
    auto ring = Scene::instantiate();
    // Set before the ring joins the level, since the ready step lays out the line from this
    // radius.
    ring->radius = max_radius;
    return static_cast<GemCannonChargeTarget*>(add_to_level(owner, target_position, std::move(ring)));
}

void GemCannonChargeTarget::_ready() {
    pop_in(float(radius));
    if (LevelWorld* world = LevelWorld::of(this)) stash = engine::Handle<GemStash>(GemStash::of(*world));
    set_physics_process(true);
}

void GemCannonChargeTarget::_physics_process(double delta) {
    if (fading_out) return;
    GemStash* owner = stash.get();
    if (!owner) return;
    const Vec2 aim = owner->get_aim_position(50.0f);
    if (aim == GemStash::INVALID_AIM_POSITION) return;  // waits where it is
    LevelInterface* level = LevelInterface::of(this);
    const Vec2 local_aim = level ? level->to_level_local(aim) : aim;
    // Covers a share of the remaining distance: a step of 1/60 s moves a quarter of the way, so
    // 100 units become 75.
    set_position(get_position().lerp(local_aim, float(delta) * FOLLOW_SPEED));
}

// At a scale of 2 the line is set 5 wide and drawn 10 wide. Near zero the width becomes 0, which
// avoids dividing by almost nothing.
void GemCannonChargeTarget::set_spring_scale(double s) {
    if (Spring* spring = scale_spring_.get()) spring->set_target(Vec2{float(s), float(s)});
    // The line is drawn scaled with the ring: dividing keeps it 10 wide.
    if (LineNode* ring = ring_.get()) ring->set_width(s > 0.01 ? float(LINE_WIDTH / s) : 0.0f);
}

void GemCannonChargeTarget::untarget() {
    if (fading_out) return;
    fading_out = true;
    if (Spring* s = scale_spring_.get()) {
        s->damping = 10.0;
        s->stiffness = 20.0;
        // Swells from the scale shown at this moment, not the one it was heading for: 0.8 goes to
        // 1.24.
        const float swell = s->get_value().as_vec2().x * UNTARGET_SWELL;
        s->set_target(Vec2{swell, swell});
    }
    if (Transition* t = opacity_.get()) {
        t->set_duration(0.5);
        t->set_target(0.0);
    }
    engine::detach(free_later());
}

engine::Task<> GemCannonChargeTarget::free_later() {
    co_await engine::wait_seconds(FREE_AFTER_UNTARGET);
    queue_free();
}
