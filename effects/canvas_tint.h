#pragma once
// CanvasTint: a colour multiplied into everything drawn on its canvas layer
// (above 1 brightens). It hands the colour to the canvas when it draws; the
// canvas keeps a layer's tint from frame to frame, so the tint stays after
// the node goes until another tint replaces it.

#include "engine/math/color.h"
#include "engine/scene/canvas_item.h"

class CanvasTint : public engine::CanvasItem {
    ENGINE_CLASS_WITH_PROPERTIES(CanvasTint, engine::CanvasItem)

public:
    using CanvasItem::CanvasItem;

    /// The tint; applied when the node next draws.
    void set_color(engine::Color color);
    engine::Color get_color() const { return color_; }

    void _draw(engine::Canvas& canvas) override;

private:
    engine::Color color_{1, 1, 1, 1};
};
