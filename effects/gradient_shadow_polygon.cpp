/*
 * Draws a fading shadow band from a two-point edge and keeps it in step with an optional followed
 * node. _ready applies the shadows preference, listens for its changes and decides whether physics
 * steps run. Each step hands over to follow, which copies place and scale, while _draw lays the
 * band down as two quads. Set follow_node before _ready, because nothing here turns the steps on
 * later.
 */
#include "effects/gradient_shadow_polygon.h"

#include <algorithm>
#include <cmath>

#include "engine/render/canvas.h"
#include "engine/scene/scene_tree.h"
#include "ui/project_colors.h"
#include "utilities/services.h"
#include "utilities/settings.h"

ENGINE_REGISTER_CLASS_WITH_PROPERTIES(GradientShadowPolygon)

void GradientShadowPolygon::bind_properties(engine::ClassBuilder<GradientShadowPolygon>& b) {
    b.property("shadow_length", &GradientShadowPolygon::shadow_length);
    b.property("start_opacity", &GradientShadowPolygon::start_opacity);
}

GradientShadowPolygon::GradientShadowPolygon() : Node2D("GradientShadowPolygon") {}

engine::Vec2 GradientShadowPolygon::direction() {
    // The root of 0.5 is about 0.7071, and 0.5 + 0.5 = 1 makes this a unit vector, so multiplying
    // it by a length gives true pixels.
    const float h = std::sqrt(0.5f);
    return {h, h};
}

std::vector<engine::Vec2> GradientShadowPolygon::get_band() const {
    const engine::Vec2 far = direction() * shadow_length;
    const engine::Vec2 p0 = occluder_points[0], p1 = occluder_points[1];
    return {p0, p0 + far, p1 + far, p1};
}

float GradientShadowPolygon::opacity_at(float distance) const {
    // Turning away a length of zero or less also keeps the divisor below above zero.
    if (shadow_length <= 0.0f || distance < 0.0f || distance > shadow_length) return 0.0f;
    const float solid = shadow_length * SOLID_PART;
    if (distance <= solid) return start_opacity;
    // With the defaults solid is 40, so a distance of 120 gives 0.15 * (1 - 80 / 160) = 0.075, and
    // 200 gives 0.
    return start_opacity * (1.0f - (distance - solid) / (shadow_length - solid));
}

void GradientShadowPolygon::_ready() {
    // Shadows of paused scenes (menus over a level) stay in place.
    set_process_mode(ProcessMode::ALWAYS);
    if (Services* s = Services::current()) {
        if (Settings* settings = s->find<Settings>()) {
            // Preferences that are not there count as shadows on.
            set_visible(settings->user_prefs ? settings->user_prefs->shadows : true);
            settings->shadows_changed.connect(this, &GradientShadowPolygon::on_shadows_changed);
        }
    }
    set_physics_process(follow_node.is_valid());
    follow();
}

void GradientShadowPolygon::on_shadows_changed(bool enabled) { set_visible(enabled); }

void GradientShadowPolygon::_physics_process(double) {
    if (!follow_node.is_valid()) {
        // Once the followed node is gone the steps stop, and the shadow stays where it last was.
        set_physics_process(false);
        return;
    }
    // Nothing to follow for while nobody draws the tree (a headless run).
    const engine::SceneTree* tree = get_tree();
    if (is_visible() && tree && tree->is_drawn()) follow();
}

void GradientShadowPolygon::follow() {
    engine::Node2D* f = follow_node.get();
    if (!f) return;
    engine::Vec2 origin;
    // A followed node at (300, 200) with its base at (100, 50) puts the shadow at (200, 150);
    // without a base nothing is subtracted.
    if (engine::Node2D* b = base_node.get()) origin = b->get_global_position();
    set_position(f->get_global_position() - origin);
    set_scale(f->get_global_transform().get_scale());
}

void GradientShadowPolygon::_draw(engine::Canvas& canvas) {
    if (shadow_length <= 0.0f) return;
    const engine::Vec2 d = direction();
    const engine::Vec2 p0 = occluder_points[0], p1 = occluder_points[1];
    const engine::Vec2 mid = d * (shadow_length * SOLID_PART), far = d * shadow_length;
    const engine::Color solid = ProjectColors::SHADOW.with_alpha(start_opacity);
    const engine::Color clear = ProjectColors::SHADOW.with_alpha(0.0f);
    const engine::Vec2 near_part[] = {p0, p0 + mid, p1 + mid, p1};
    const engine::Color near_colors[] = {solid, solid, solid, solid};
    canvas.draw_polygon_colors(near_part, near_colors);
    // Shares the edge from p0 + mid to p1 + mid with the near quad, in the same colour, so no step
    // shows where the fade begins.
    const engine::Vec2 far_part[] = {p0 + mid, p0 + far, p1 + far, p1 + mid};
    const engine::Color far_colors[] = {solid, clear, clear, solid};
    canvas.draw_polygon_colors(far_part, far_colors);
}
