#include "gameplay/upgrade_tree/circle_highlight.h"

#include <cmath>
#include <numbers>

#include "effects/transition.h"
#include "engine/render/canvas.h"
#include "engine/scene/scene_tree.h"

ENGINE_REGISTER_CLASS(CircleHighlight)

namespace {
double program_seconds(const engine::Node& node) {
    const engine::SceneTree* tree = node.get_tree();
    return tree ? tree->get_game_time() : 0.0;
}
} // namespace

float CircleHighlight::rotation_at(double t) { return static_cast<float>(std::numbers::pi / 2 * t); }
float CircleHighlight::scale_at(double t) { return static_cast<float>(1.0 + 0.075 * std::sin(std::numbers::pi * t)); }

void CircleHighlight::_ready() {
    hide();
    set_physics_process(false);
}

void CircleHighlight::set_color(engine::Color color) {
    color_ = color;
    queue_redraw();
}

void CircleHighlight::fade_to(double target) {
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

void CircleHighlight::appear() {
    ++nonce_;
    active_ = true;
    show();
    set_physics_process(true);
    fade_to(1.0);
}

void CircleHighlight::disappear() {
    fade_to(0.0);
    engine::detach(hide_later(++nonce_));
}

engine::Task<> CircleHighlight::hide_later(int nonce) {
    co_await engine::wait_seconds(HIDE_DELAY);
    if (nonce != nonce_) co_return;
    active_ = false;
    hide();
    set_physics_process(false);
}

void CircleHighlight::_physics_process(double) {
    const double t = program_seconds(*this);
    set_rotation(rotation_at(t));
    const float s = scale_at(t);
    set_scale({s, s});
}

void CircleHighlight::_draw(engine::Canvas& canvas) {
    const engine::Color c = color_.with_alpha(color_.a * static_cast<float>(opacity_));
    canvas.draw_circle_outline({}, RADIUS, c, 6.0f, 48);
    // Four short dashes outside the ring show the turn.
    for (int i = 0; i < 4; ++i) {
        const float a = std::numbers::pi_v<float> / 2 * static_cast<float>(i);
        canvas.draw_arc({}, RADIUS + 12.0f, a, a + 0.5f, c, engine::LineStyle{.width = 5.0f}, 8);
    }
}
