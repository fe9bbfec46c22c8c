/*
 * Animates a filled circle and its outline, which grow and fade along two curves. configure() puts
 * both shapes in an invisible rest state, pulse() rewinds the progress and switches physics
 * processing on, and each physics step advances the progress and applies the curves until it
 * reaches 1 and processing switches off again.
 */
#include "effects/circle_pulse.h"

#include <algorithm>
#include <memory>

#include "effects/line_node.h"
#include "effects/polygon_node.h"
#include "utilities/shapes.h"

ENGINE_REGISTER_CLASS_WITH_PROPERTIES(CirclePulse)

void CirclePulse::bind_properties(engine::ClassBuilder<CirclePulse>& b) {
    b.property("fill_color", &CirclePulse::fill_color);
    b.property("border_color", &CirclePulse::border_color);
    b.property("border_width", &CirclePulse::border_width);
    b.property("radius", &CirclePulse::radius);
    b.property("duration", &CirclePulse::duration);
}

CirclePulse::CirclePulse() : Node2D("CirclePulse") {}

void CirclePulse::build_scene() {
    // Both children are made together, so checking the fill is enough.
    if (fill_.is_valid()) return;
    fill_ = make_child<PolygonNode>("Fill");
    border_ = make_child<LineNode>("Border");
}

PolygonNode* CirclePulse::get_fill() const { return fill_.get(); }
LineNode* CirclePulse::get_border() const { return border_.get(); }

void CirclePulse::_ready() {
    build_scene();
    configure();
}

// Copies the public fields into the shapes, so call it after changing a colour or the width. It
// leaves the progress alone, and a running pulse overwrites the rest state at its next step.
void CirclePulse::configure() {
    build_scene();
    rebuild_shapes();
    if (PolygonNode* f = get_fill()) {
        f->set_color(fill_color);
        f->set_modulate(f->get_modulate().with_alpha(0.0f));
        f->set_scale({0, 0});
    }
    if (LineNode* b = get_border()) {
        b->set_default_color(border_color);
        b->set_width(border_width);
        b->set_modulate(b->get_modulate().with_alpha(0.0f));
        b->set_scale({0, 0});
    }
}

// Swaps only the outline points; colour, opacity and scale stay, so the radius can change during a
// pulse.
void CirclePulse::set_radius(float new_radius) {
    radius = new_radius;
    rebuild_shapes();
}

void CirclePulse::rebuild_shapes() {
    Shapes::Points circle = Shapes::circle(radius, SEGMENTS);
    if (PolygonNode* f = get_fill()) f->set_polygon(circle);
    if (LineNode* b = get_border()) {
        // The points are moved away here, so the fill has to receive them first.
        b->set_points(std::move(circle));
        b->set_closed(true);
    }
}

// Calling this during a pulse starts it over from zero.
void CirclePulse::pulse() {
    progress = 0.0;
    reset_smoothing_ = true;
    set_physics_process(true);
}

void CirclePulse::_physics_process(double delta) {
    if (progress >= 1.0) {
        set_physics_process(false);
        return;
    }
    // With a duration of 0.5, a step of 0.1 adds 0.2. A duration of zero or less finishes in one
    // step instead of dividing by it.
    progress = duration > 0.0 ? std::min(1.0, progress + delta / duration) : 1.0;
    apply_progress();
    // The ring starts again from its rest state: show it there at once, not gliding from its old size.
    if (reset_smoothing_) reset_physics_interpolation();
    reset_smoothing_ = false;
    // Checked after applying, so the curves' values at exactly 1 are shown before processing
    // stops.
    if (progress >= 1.0) set_physics_process(false);
}

void CirclePulse::apply_progress() {
    const float p = static_cast<float>(progress);
    const float opacity = fade_curve.sample(p);
    const float scale = scale_curve.sample(p);
    if (PolygonNode* f = get_fill()) {
        f->set_modulate(f->get_modulate().with_alpha(opacity));
        f->set_scale({scale, scale});
    }
    if (LineNode* b = get_border()) {
        b->set_modulate(b->get_modulate().with_alpha(opacity));
        b->set_scale({scale, scale});
        // The node's scale also multiplies the line width, so dividing cancels it: a width of 4 at
        // scale 0.5 is set to 8 and still draws as 4. Near zero scale the width is 0, which avoids
        // a huge quotient.
        b->set_width(scale > 0.01f ? border_width / scale : 0.0f);
    }
}
