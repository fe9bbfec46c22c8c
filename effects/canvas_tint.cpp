/*
 * Keeps a colour and passes it to the canvas as the layer's tint on each draw; setting it,
 * directly or through the "color" property, only requests a redraw.
 */
#include "effects/canvas_tint.h"

#include "engine/render/canvas.h"

ENGINE_REGISTER_CLASS_WITH_PROPERTIES(CanvasTint)

void CanvasTint::bind_properties(engine::ClassBuilder<CanvasTint>& b) {
    b.property(
        "color", [](CanvasTint& t, const engine::Variant& v) {
            engine::Color c;
            // A value that does not convert leaves the tint unchanged.
            if (!engine::variant_to(v, c)) return false;
            t.set_color(c);
            return true;
        },
        [](const CanvasTint& t) { return t.get_color(); });
}

void CanvasTint::set_color(engine::Color color) {
    color_ = color;
    queue_redraw();
}

void CanvasTint::_draw(engine::Canvas& canvas) { canvas.set_layer_modulate(get_canvas_layer(), color_); }
