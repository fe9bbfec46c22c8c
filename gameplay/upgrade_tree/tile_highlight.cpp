/*
 * Fades the outline's opacity through one transition and, while shown, sets its scale and rotation
 * on each physics tick from the scene tree's game time. appear() and disappear() both raise the
 * nonce, so a delayed hide can tell whether a later call has overtaken it.
 */
#include "gameplay/upgrade_tree/tile_highlight.h"

#include "effects/transition.h"
#include "engine/render/canvas.h"
#include "engine/scene/scene_tree.h"

ENGINE_REGISTER_CLASS(TileHighlight)

namespace {
double program_seconds(const engine::Node& node) {
    const engine::SceneTree* tree = node.get_tree();
    return tree ? tree->get_game_time() : 0.0;
}
} // namespace

void TileHighlight::_ready() {
    hide();
    set_physics_process(false);
}

void TileHighlight::set_color(engine::Color color) {
    color_ = color;
    queue_redraw();
}

void TileHighlight::fade_to(double target) {
    // A fade still under way is given the new target, so an appear() during a fade-out turns round
    // without a second transition writing opacity_.
    if (Transition* t = fade_.get()) {
        t->set_target(target);
        return;
    }
    fade_ = Transition::create({.add_to = this,
                                .animated_callback = [this](const AnimatedValue& v) {
                                    opacity_ = v.as_number();
                                    queue_redraw();
                                },
                                .start = opacity_,
                                .target = target,
                                .duration = FADE_TIME});
}

void TileHighlight::appear() {
    on_appear();
    ++nonce_;
    active_ = true;
    show();
    set_physics_process(true);
    fade_to(1.0);
}

void TileHighlight::disappear() {
    fade_to(0.0);
    engine::detach(hide_later(++nonce_));
}

engine::Task<> TileHighlight::hide_later(int nonce) {
    // The 0.5 s wait outlasts the 0.35 s fade, so the outline is not cut off half faded.
    co_await engine::wait_seconds(HIDE_DELAY);
    if (nonce != nonce_) co_return;
    active_ = false;
    hide();
    set_physics_process(false);
}

void TileHighlight::_physics_process(double) {
    const double t = program_seconds(*this);
    if (const std::optional<float> r = turn(t)) set_rotation(*r);
    const float s = breath(t);
    set_scale({s, s});
}

void TileHighlight::_draw(engine::Canvas& canvas) {
    draw_shape(canvas, color_.with_alpha(color_.a * static_cast<float>(opacity_)));
}
