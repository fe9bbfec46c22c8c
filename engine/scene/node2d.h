#pragma once
// Node2D: a CanvasItem with a position, rotation and scale.

#include "engine/scene/canvas_item.h"

namespace engine {

class Node2D : public CanvasItem {
    ENGINE_CLASS_WITH_PROPERTIES(Node2D, CanvasItem)

public:
    using CanvasItem::CanvasItem;

    Vec2 get_position() const { return position_; }
    void set_position(Vec2 p) { position_ = p; }
    /// Radians; positive turns clockwise on screen.
    float get_rotation() const { return rotation_; }
    void set_rotation(float r) { rotation_ = r; }
    Vec2 get_scale() const { return scale_; }
    void set_scale(Vec2 s) { scale_ = s; }
    void translate(Vec2 by) { position_ += by; }

    Transform2D get_transform() const override { return Transform2D::make(position_, rotation_, scale_); }
    Vec2 get_global_position() const { return get_global_transform().origin; }
    void set_global_position(Vec2 p);
    float get_global_rotation() const { return get_global_transform().get_rotation(); }
    /// A point in this node's local space, in canvas-layer space.
    Vec2 to_global(Vec2 local) const { return get_global_transform().xform(local); }
    Vec2 to_local(Vec2 global) const { return get_global_transform().affine_inverse().xform(global); }
    void look_at(Vec2 global_point);

private:
    Vec2 position_;
    float rotation_ = 0.0f;
    Vec2 scale_{1, 1};
};

} // namespace engine
