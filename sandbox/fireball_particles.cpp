/*
 * Simulates and paints a burning ball. Nothing moves or shows until start() is called; from then
 * on each frame ages the embers, drops the dead ones, emits new ones and asks for a redraw. Random
 * values come from the node's own seeded generator, so adding or reordering draws in emit_one
 * changes the whole sequence.
 */
#include "sandbox/fireball_particles.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/render/canvas.h"
#include "ui/color_utils.h"
#include "ui/project_colors.h"

ENGINE_REGISTER_CLASS(FireballParticles)

namespace {

// Hot to cold along an ember's life (0 at birth, 1 at death).
engine::Color ember_color(double t) {
    const engine::Color hot = ColorUtils::lightened(ProjectColors::HIGHLIGHTED_FOREGROUND_2, 0.6);
    const engine::Color warm = ProjectColors::FIRE_ENCHANT;
    const engine::Color cold = ColorUtils::darkened_hue_shift(ProjectColors::BURNING_STATUS, 0.4);
    // The two ramps meet at t = 0.35, where both give the warm colour, so there is no jump.
    engine::Color c = t < 0.35 ? ColorUtils::mix_colors(hot, warm, t / 0.35)
                               : ColorUtils::mix_colors(warm, cold, (t - 0.35) / 0.65);
    // Squaring keeps embers solid early on: alpha is still 0.75 at half life.
    return c.with_alpha(float(1.0 - t * t));
}

} // namespace

FireballParticles::FireballParticles(std::uint64_t seed) : engine::Node2D("FireballParticles"), rng_(seed) {}

void FireballParticles::_ready() { set_process(true); }

void FireballParticles::start() {
    emitting_ = true;
    queue_redraw();
}

void FireballParticles::emit_one() {
    Particle p;
    const float angle = rng_.randf_range(0.0f, 2.0f * std::numbers::pi_v<float>);
    // The distance is drawn evenly, which crowds embers towards the centre.
    p.position = engine::Vec2::from_angle(angle) * rng_.randf_range(0.0f, CORE_RADIUS * 0.8f);
    // Mostly up, a little to the sides.
    p.velocity = {rng_.randf_range(-35.0f, 35.0f), rng_.randf_range(-150.0f, -60.0f)};
    p.radius = rng_.randf_range(7.0f, 15.0f);
    p.lifetime = rng_.randf_range(0.45f, 0.9f);
    particles_.push_back(p);
}

void FireballParticles::_process(double delta) {
    if (!emitting_) return;
    time_ += delta;
    for (Particle& p : particles_) {
        p.age += delta;
        p.position += p.velocity * float(delta);
        // Raising to the power of delta makes the decay independent of frame rate: 30% of the
        // drift is left after one second.
        p.velocity.x *= float(std::pow(0.3, delta));  // the sideways drift dies down
    }
    // Erasing before emitting lets new embers be drawn at age 0, and erase_if keeps birth order
    // for _draw.
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
    emit_debt_ += EMIT_RATE * delta;
    // The fraction carries over: at 60 frames a second the debt grows by 1.5, giving one ember,
    // then two.
    for (; emit_debt_ >= 1.0; emit_debt_ -= 1.0) emit_one();
    queue_redraw();
}

void FireballParticles::_draw(engine::Canvas& canvas) {
    if (!emitting_) return;
    // The glow behind, then the embers oldest first, then the core on top.
    const float pulse = 1.0f + 0.05f * float(std::sin(time_ * 9.0));
    canvas.draw_circle({0, 0}, CORE_RADIUS * 1.5f * pulse, ProjectColors::BURNING_STATUS.with_alpha(0.35f));
    for (const Particle& p : particles_) {
        const double t = std::clamp(p.age / p.lifetime, 0.0, 1.0);
        canvas.draw_circle(p.position, p.radius * float(1.0 - 0.7 * t), ember_color(t));
    }
    canvas.draw_circle({0, 0}, CORE_RADIUS * pulse, ProjectColors::FIRE_ENCHANT);
    canvas.draw_circle({0, -3}, CORE_RADIUS * 0.6f * pulse, ColorUtils::lightened(ProjectColors::HIGHLIGHTED_FOREGROUND_2, 0.5));
}
