#pragma once
// HueShiftingSandbox, a sandbox scene: compares two ways of making the
// darker side of a shape. A picked colour fills `Top` and `ShiftedTop`;
// `Bottom` gets the colour with its perceptual lightness lowered by 0.25,
// `ShiftedBottom` the palette's darkened hue shift of it. The picker is three
// sliders (hue, saturation, value).

#include "engine/math/color.h"
#include "engine/scene/node2d.h"

class PolygonNode;

class HueShiftingSandbox : public engine::Node2D {
    ENGINE_CLASS(HueShiftingSandbox, engine::Node2D)

public:
    static constexpr float SQUARE_SIZE = 200.0f;
    static constexpr float CORNER_RADIUS = 25.0f;
    static constexpr double SHIFT = 0.25;

    HueShiftingSandbox();

    /// Fills the four squares from `color` and logs "TOP" and "BOTTOM" lines.
    void pick_color(engine::Color color);
    /// The colour `Bottom` shows for a picked colour: OK-HSL lightness lowered by 0.25.
    static engine::Color lowered_lightness(engine::Color color);

    PolygonNode* square(const char* name) const;

protected:
    void _ready() override;

private:
    void picker_moved();
};
