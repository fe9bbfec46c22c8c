/*
 * Runs a short pop from start to finish once the node enters the tree. _ready() builds the
 * container, requests the sound, attaches two springs and a transition to the container's
 * properties, and launches run(), which later turns the scale and opacity targets to zero and
 * frees the node.
 */
#include "effects/charge_effect.h"

#include <random>

#include "effects/audio.h"
#include "effects/spring.h"
#include "effects/transition.h"
#include "engine/random/rng.h"
#include "engine/scene/scene_tree.h"
#include "utilities/services.h"
#include "utilities/z_index.h"

ENGINE_REGISTER_CLASS(ChargeEffect)

namespace {
// Fresh draws every run: the effect's pitch is never part of a replay.
engine::Rng& pitch_rng() {
    // Seeded once, on the first call; later effects continue the same sequence.
    static engine::Rng rng(std::random_device{}());
    return rng;
}
} // namespace

ChargeEffect::ChargeEffect() : Node2D("ChargeEffect") {}

void ChargeEffect::build_scene() {
    // The guard lets callers build the scene early; _ready() calls this again without making a
    // second container.
    if (!sprites_.is_valid()) sprites_ = make_child<engine::Node2D>("SpriteContainer");
}

void ChargeEffect::_ready() {
    build_scene();
    ZIndex::set_layer(*this, ZIndex::DAMAGE_NUMBER);
    pitch_ = pitch_rng().randf_range(MIN_PITCH, MAX_PITCH);
    // Without a service context or an Audio service the effect still animates, only silently.
    if (Services* s = Services::current()) {
        if (Audio* audio = s->find<Audio>()) {
            Audio::SfxOptions o;
            o.global_position = get_global_position();
            o.volume_db = VOLUME_DB;
            o.pitch_scale = pitch_;
            audio->play_fx(Audio::sfx::CHARGE, o);
        }
    }
    engine::Node2D* sprites = sprites_.get();
    // Matches the scale spring's start value, so the container begins at zero size.
    sprites->set_scale({0, 0});
    // Stiffness and damping differ per axis, so width and height do not move in step.
    scale_spring_ = Spring::create({.add_to = this,
                                    .animated_node = {sprites},
                                    .animated_prop = "scale",
                                    .start = engine::Vec2{0, 0},
                                    .target = engine::Vec2{1, 1},
                                    .stiffness = engine::Vec2{270, 350},
                                    .damping = engine::Vec2{15, 18}});
    position_spring_ = Spring::create({.add_to = this,
                                       .animated_node = {sprites},
                                       .animated_prop = "position",
                                       .start = engine::Vec2{0, 15},
                                       .target = engine::Vec2{0, 0}});
    // Start and target are both 1, so the sprites stay opaque until run() sets the target to 0.
    opacity_ = Transition::create({.add_to = this,
                                   .animated_node = {sprites},
                                   .animated_prop = "modulate:a",
                                   .start = 1.0,
                                   .target = 1.0,
                                   .duration = FADE_TIME});
    engine::detach(run());
}

engine::Task<> ChargeEffect::run() {
    co_await engine::wait_seconds(SHOW_TIME);
    // The handles are read again after the wait, since either animator may have been freed
    // meanwhile.
    if (Transition* t = opacity_.get()) t->set_target(0.0);
    if (Spring* s = scale_spring_.get()) s->set_target(engine::Vec2{0, 0});
    // This wait must outlast FADE_TIME: at 0.5 s against 0.35 s the fade ends before the node
    // goes.
    co_await engine::wait_seconds(SHOW_TIME);
    queue_free();
}
