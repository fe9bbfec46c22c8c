#pragma once
#include "engine/math/transform2d.h"

namespace engine {

/// View of one canvas layer: `position` (plus `offset`) is shown at the centre of
/// the view, zoom > 1 magnifies, `shake_offset` moves the picture in screen pixels.
struct Camera2D {
    Vec2 position;
    Vec2 offset;
    Vec2 zoom{1, 1};
    float rotation = 0.0f;
    Vec2 shake_offset;

    /// World-to-view transform for a view of `view_size` pixels.
    Transform2D view_transform(Vec2 view_size) const {
        Transform2D t = Transform2D::make(view_size * 0.5f + shake_offset, -rotation, zoom);
        Vec2 p = position + offset;
        t.origin -= t.basis_xform(p);
        return t;
    }
};

} // namespace engine
