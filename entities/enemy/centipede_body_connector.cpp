/*
 * Stretches a filled band between two enemies. Each physics step moves the opacity toward its
 * target, then rebuilds the outline from the current positions and sprite scales of both bodies
 * and asks for a redraw; drawing only reads the stored outline and opacity. Once either enemy is
 * gone the band hides itself and stops rebuilding. A fade changes the opacity alone and leaves the
 * node in the tree.
 */
#include "entities/enemy/centipede_body_connector.h"

#include <numbers>

#include "engine/render/canvas.h"
#include "entities/enemy/enemy.h"
#include "ui/color_utils.h"
#include "ui/project_colors.h"
#include "utilities/shapes.h"
#include "utilities/z_index.h"

ENGINE_REGISTER_CLASS(CentipedeBodyConnector)

CentipedeBodyConnector::CentipedeBodyConnector() : engine::Node2D("CentipedeBodyConnector") {}

void CentipedeBodyConnector::_enter_tree() {
    const engine::Color kind = ProjectColors::ENEMY_CENTIPEDE_BOSS;
    polygon_color = ColorUtils::darkened(kind, 0.25);
    edge_color = ColorUtils::darkened(kind, 0.5);
    ZIndex::set_layer(*this, ZIndex::ENEMY, -1);
    set_physics_process(true);
}

void CentipedeBodyConnector::disappear() { opacity_target_ = 0.0; }

std::vector<engine::Vec2> CentipedeBodyConnector::band_points(engine::Vec2 a, float a_scale, engine::Vec2 b, float b_scale) {
    const float turn = 0.4f * std::numbers::pi_v<float>;
    struct End {
        engine::Vec2 position;
        float scale;
    };
    // a to b, b to itself, b back to a: the band's two sides and its far cap.
    const End sequence[4] = {{a, a_scale}, {b, b_scale}, {b, b_scale}, {a, a_scale}};
    std::vector<engine::Vec2> points;
    points.reserve(3 * CURVE_POINTS);
    for (int i = 0; i < 3; ++i) {
        const End& current = sequence[i];
        const End& next = sequence[i + 1];
        const engine::Vec2 d = (next.position - current.position).normalized();
        // For bodies at (0, 0) and (65, 0) with scale 1, the first pass starts near (13, 40), ends
        // near (52, 40) and has its control at (32.5, 55), so that side bows outward. The last
        // pass runs with d reversed and lands on the other side of the line.
        const engine::Vec2 start = current.position + d.rotated(turn) * (BODY_RADIUS * current.scale);
        const engine::Vec2 end = next.position + (-d).rotated(-turn) * (BODY_RADIUS * next.scale);
        const engine::Vec2 control = (start + end) * 0.5f + d.rotated(std::numbers::pi_v<float> / 2.0f) * 15.0f;
        for (const engine::Vec2& p : Shapes::quadratic_bezier_points(start, control, end, CURVE_POINTS)) points.push_back(p);
    }
    return points;
}

void CentipedeBodyConnector::_physics_process(double delta) {
    const double step = delta / FADE_SECONDS;
    // The min and max stop the fade exactly on the target. A step of 1/60 s changes the opacity by
    // about 0.11.
    opacity_ = opacity_target_ > opacity_ ? std::min(opacity_target_, opacity_ + step) : std::max(opacity_target_, opacity_ - step);
    if (!is_visible()) return;
    Enemy* a = parts[0].get();
    Enemy* b = parts[1].get();
    if (!a || !b) {
        hide();
        return;
    }
    auto scale_of = [](const Enemy* e) { return e->sprite ? e->sprite->get_scale().x : 1.0f; };
    auto at = [this](const Enemy* e) {
        const engine::Node2D* body = e->sprite ? e->sprite : static_cast<const engine::Node2D*>(e);
        return get_parent() ? to_local(body->get_global_position()) : body->get_global_position();
    };
    polygon_ = band_points(at(a), scale_of(a), at(b), scale_of(b));
    queue_redraw();
}

void CentipedeBodyConnector::_draw(engine::Canvas& canvas) {
    if (polygon_.size() < 3 || opacity_ <= 0.0) return;
    const float a = static_cast<float>(opacity_);
    // The edge copy is drawn first and 6 units lower, so the fill leaves only a rim of it showing.
    canvas.draw_polygon(Shapes::translate(polygon_, {0, 6}), edge_color.with_alpha(edge_color.a * a));
    canvas.draw_polygon(polygon_, polygon_color.with_alpha(polygon_color.a * a));
}
