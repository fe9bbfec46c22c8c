#pragma once
// OkHsl: the perceptual hue, saturation and lightness model built on the
// OKLab colour space (hue in turns, saturation and lightness 0..1), for the
// hue shifting sandbox. Conversions go through linear sRGB; a grey has hue 0
// and saturation 0. Colours outside sRGB are clamped on the way back.

#include "engine/math/color.h"

class OkHsl {
public:
    double h = 0.0;
    double s = 0.0;
    double l = 0.0;

    /// The OK-HSL coordinates of an sRGB colour (alpha ignored).
    static OkHsl from_color(engine::Color color);
    /// The sRGB colour of these coordinates with `alpha`.
    engine::Color to_color(float alpha = 1.0f) const;
};
