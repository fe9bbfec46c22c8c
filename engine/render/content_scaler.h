#pragma once
// The game is laid out at one design resolution and scaled to the window,
// keeping its aspect (bars fill the rest).

#include "engine/math/rect2.h"

namespace engine {

class ContentScaler {
public:
    /// The area of a `window` (pixels) that shows a `design` picture at its aspect, centred.
    static Rect2 viewport(Vec2 design, Vec2 window);
    /// Pixels per design unit for that viewport.
    static float scale(Vec2 design, Vec2 window);
    /// A window pixel position in design coordinates (outside the viewport too).
    static Vec2 to_design(Vec2 window_point, Vec2 design, Vec2 window);
};

} // namespace engine
