#include "gameplay/upgrade_tree/diamond_highlight.h"

#include <cmath>
#include <numbers>

#include "effects/transition.h"
#include "engine/render/canvas.h"
#include "engine/scene/scene_tree.h"
#include "utilities/shapes.h"

ENGINE_REGISTER_CLASS(DiamondHighlight)

namespace {
double program_seconds(const engine::Node& node) {
    const engine::SceneTree* tree = node.get_tree();
    return tree ? tree->get_game_time() : 0.0;
}
} // namespace

float DiamondHighlight::scale_at(double t) { return static_cast<float>(0.9 + 0.075 * std::sin(std::numbers::pi * t)); }

void DiamondHighlight::_ready() {
    hide();
    set_physics_process(false);
}

void DiamondHighlight::set_color(engine::Color color) {
    color_ = color;
    queue_redraw();
}

void DiamondHighlight::fade_to(double target) {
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

void DiamondHighlight::appear() {
    line_ = Shapes::rotate(Shapes::rounded_rectangle(SIDE, SIDE, CORNER_RADIUS, 6), std::numbers::pi_v<float> / 4);
    ++nonce_;
    active_ = true;
    show();
    set_physics_process(true);
    fade_to(1.0);
}

void DiamondHighlight::disappear() {
    fade_to(0.0);
    engine::detach(hide_later(++nonce_));
}

engine::Task<> DiamondHighlight::hide_later(int nonce) {
    co_await engine::wait_seconds(HIDE_DELAY);
    if (nonce != nonce_) co_return;
    active_ = false;
    hide();
    set_physics_process(false);
}

void DiamondHighlight::_physics_process(double) {
    const double t = program_seconds(*this);
    const float s = scale_at(t);
    set_scale({s, s});
}

void DiamondHighlight::_draw(engine::Canvas& canvas) {
    const engine::Color c = color_.with_alpha(color_.a * static_cast<float>(opacity_));
    if (line_.size() < 2) return;
    canvas.draw_polyline(line_, c, engine::LineStyle{.width = 6.0f, .closed = true});
}
