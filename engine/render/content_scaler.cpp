/*
 * Fits a design picture into a window with one scale for both axes, and maps window points back
 * through that same rectangle.
 */
#include "engine/render/content_scaler.h"

#include <algorithm>
#include <cmath>

namespace engine {

float ContentScaler::scale(Vec2 design, Vec2 window) {
    if (design.x <= 0.0f || design.y <= 0.0f || window.x <= 0.0f || window.y <= 0.0f) return 1.0f;
    return std::min(window.x / design.x, window.y / design.y);
}

Rect2 ContentScaler::viewport(Vec2 design, Vec2 window) {
    const float s = scale(design, window);
    Vec2 size{std::round(design.x * s), std::round(design.y * s)};
    // A tiny scale can round to 0; the minimum of 1 keeps the divisor in to_design above zero.
    size.x = std::clamp(size.x, 1.0f, std::max(window.x, 1.0f));
    size.y = std::clamp(size.y, 1.0f, std::max(window.y, 1.0f));
    // Design 1280x720 in a 1000x1000 window: scale 0.78125, size 1000x563, position (0, 218).
    Vec2 pos{std::floor((window.x - size.x) * 0.5f), std::floor((window.y - size.y) * 0.5f)};
    return {Vec2{std::max(pos.x, 0.0f), std::max(pos.y, 0.0f)}, size};
}

Vec2 ContentScaler::to_design(Vec2 window_point, Vec2 design, Vec2 window) {
    const Rect2 vp = viewport(design, window);
    return (window_point - vp.position) / (vp.size.x / std::max(design.x, 1.0f));
}

} // namespace engine
