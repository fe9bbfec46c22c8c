#include "effects/canvas_tint.h"

ENGINE_REGISTER_CLASS_WITH_PROPERTIES(CanvasTint)

void CanvasTint::bind_properties(engine::ClassBuilder<CanvasTint>& b) { b.property("color", &CanvasTint::color); }
