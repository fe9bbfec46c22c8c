/*
 * Moves a lob along an arc by elapsed time instead of by forces, then announces the landing. The
 * factory adds the node to the level first, so that the ready step can record the start point
 * before the launch. Each physics step derives position, size and facing from the share of the
 * flight done. The last step skips that and emits the signals.
 */
#include "gameplay/gem_cannon/gem_cannon_lob_bullet.h"

#include <cmath>

#include "effects/spring.h"
#include "engine/render/canvas.h"
#include "entities/gem_stash/gem_stash.h"
#include "gameplay/level/level_interface.h"
#include "ui/color_utils.h"
#include "ui/project_colors.h"
#include "utilities/arc.h"
#include "utilities/z_index.h"

ENGINE_REGISTER_CLASS(GemCannonLobBullet)

using engine::Vec2;

namespace {
/// Steps of 1/60 s add up a hair short of a whole second; the landing step is the 60th.
constexpr double TIME_SLACK = 1e-9;
} // namespace

GemCannonLobBullet::GemCannonLobBullet() : engine::Node2D("GemCannonLobBullet") {}

GemCannonLobBullet::~GemCannonLobBullet() = default;

GemCannonLobBullet* GemCannonLobBullet::fire(GemStash& shooter, Vec2 from, Vec2 target) {
    LevelInterface* level = LevelInterface::of(&shooter);
    engine::Node2D* level_node = level ? level->get_level_node() : nullptr;
    if (!level_node) return nullptr;
    auto lob = Scene::instantiate();
    lob->shooter_node = engine::Handle<GemStash>(&shooter);
    lob->set_position(level->to_level_local(from));
    auto* added = static_cast<GemCannonLobBullet*>(level_node->add_child(std::move(lob)));
    added->shoot_at(target);
    return added;
}

void GemCannonLobBullet::_ready() {
    ZIndex::set_layer(*this, ZIndex::BULLET);
    start_pos = get_global_position();
    reset_physics_interpolation();
    // No callback is given here: the physics step reads the spring itself, because its value has
    // to be multiplied by the growth from the arc.
    scale_spring_ = engine::Handle<Spring>(Spring::create({
        .add_to = this,
        .start = Vec2{1.0f, 1.0f},
        .target = Vec2{1.0f, 1.0f},
        .stiffness = 200.0,
        .damping = 15.0,
    }));
}

void GemCannonLobBullet::shoot_at(Vec2 pos) {
    target_position = pos;
    launched_ = true;
    look_at(pos);
    // The spring rests at its target, so this push along x makes the lob stretch briefly at launch
    // and settle back.
    if (Spring* s = scale_spring_.get()) s->add_velocity(Vec2{1.0f, 0.0f});
    set_physics_process(true);
}

void GemCannonLobBullet::_physics_process(double delta) {
    if (!launched_ || landed_) return;
    time_elapsed += delta;
    const double t = time_elapsed / DURATION;
    if (t >= 1.0 - TIME_SLACK) {
        landed_ = true;
        set_physics_process(false);
        // Point and shooter id are copied first, because a listener of the lob's own signal may
        // free it. The second signal then needs no member, and the handle decides whether there is
        // still a node to free.
        const Vec2 at = target_position;
        const engine::ObjectId shooter = shooter_node.id();
        engine::Handle<GemCannonLobBullet> self(this);
        landed.emit();
        static_signals.landed.emit(at, shooter);
        if (self) queue_free();
        return;
    }
    const float tf = float(t);
    set_global_position(Arc::get_arc_position(start_pos, target_position, ARC_HEIGHT, tf));
    const Vec2 spring = scale_spring_ ? scale_spring_->get_value().as_vec2() : Vec2{1.0f, 1.0f};
    // A height factor of 0 leaves the size at 1, 0.5 gives 2.25 and 1 gives 3.5.
    const float grow = float(1.0 + (MAX_SCALE_INCREASE - 1.0) * double(Arc::get_height_factor(tf)));
    set_scale(spring * grow);
    look_at(target_position);
}

void GemCannonLobBullet::_draw(engine::Canvas& canvas) {
    // A round, heavy gem with a light facet.
    const engine::Color body = ProjectColors::HIGHLIGHTED_FOREGROUND_2;
    canvas.draw_circle({0.0f, 0.0f}, 11.0f, ColorUtils::darkened(body, 0.3));
    canvas.draw_circle({2.0f, -2.0f}, 6.0f, body);
}
