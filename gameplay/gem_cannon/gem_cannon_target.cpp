/*
 * Puts a short-lived ring into the level: once ready, the marker pops in and starts a coroutine
 * that fades it and then queues it for deletion, so callers need not clean it up.
 */
#include "gameplay/gem_cannon/gem_cannon_target.h"

#include "effects/transition.h"
#include "engine/scene/scene_tree.h"
#include "ui/project_colors.h"

ENGINE_REGISTER_CLASS(GemCannonTarget)

using engine::Vec2;

GemCannonTarget::GemCannonTarget() : GemCannonRing("GemCannonTarget") {}

GemCannonTarget::~GemCannonTarget() = default;

void GemCannonTarget::build_scene() { build_ring(4.0f, ProjectColors::HIGHLIGHTED_FOREGROUND_2); }

GemCannonTarget* GemCannonTarget::target_at(GemStash& owner, Vec2 target_position) {
    return static_cast<GemCannonTarget*>(add_to_level(owner, target_position, Scene::instantiate()));
}

void GemCannonTarget::_ready() {
    pop_in(RADIUS);
    engine::detach(live());
}

engine::Task<> GemCannonTarget::live() {
    co_await engine::wait_seconds(SHOWN_FOR);
    // The fade is skipped without a transition; the timed removal below still runs.
    if (Transition* t = opacity_.get()) t->set_target(0.0);
    co_await engine::wait_seconds(FREE_AFTER_FADE);
    queue_free();
}
