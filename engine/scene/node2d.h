#pragma once
// Node2D: a CanvasItem with a position, rotation and scale.

#include "engine/scene/canvas_item.h"

namespace engine {

class Node2D : public CanvasItem {
    ENGINE_CLASS_WITH_PROPERTIES(Node2D, CanvasItem)

public:
    Node2D() { note_transform_bytes(); }
    explicit Node2D(std::string name) : CanvasItem(std::move(name)) { note_transform_bytes(); }

    Vec2 get_position() const { return position_; }
    void set_position(Vec2 p);
    /// Radians; positive turns clockwise on screen.
    float get_rotation() const { return rotation_; }
    void set_rotation(float r);
    Vec2 get_scale() const { return scale_; }
    void set_scale(Vec2 s);
    void translate(Vec2 by) { set_position(position_ + by); }

    Transform2D get_transform() const override { return Transform2D::make(position_, rotation_, scale_); }
    Vec2 get_global_position() const { return get_global_transform().origin; }
    void set_global_position(Vec2 p);
    float get_global_rotation() const { return get_global_transform().get_rotation(); }
    /// A point in this node's local space, in canvas-layer space.
    Vec2 to_global(Vec2 local) const { return get_global_transform().xform(local); }
    Vec2 to_local(Vec2 global) const { return get_global_transform().affine_inverse().xform(global); }
    void look_at(Vec2 global_point);

    /// Position, rotation and scale blended from before the last physics step to now
    /// (angles the short way round); the plain transform when it did not move in that step.
    Transform2D get_smoothed_transform(uint64_t last_step, float fraction) const override;

protected:
    void reset_own_smoothing() override;
    void notify_entered_tree() override;

private:
    // Changes made inside a physics step keep the transform from before that step;
    // changes outside one (set-up, frames) jump, so only step motion is smoothed.
    uint64_t begin_move();
    void end_move(uint64_t step);
    // A processed node moves most steps: the transform and its smoothing are read each one.
    void note_transform_bytes() { note_step_bytes(&prev_position_, &scale_ + 1); }

    // The transform and its smoothing, everything a moving node writes each step, start a
    // cache line of their own (and its subclasses' fields follow in it), so a walk touches
    // one line here rather than two.
    alignas(64) Vec2 prev_position_;
    float prev_rotation_ = 0.0f;
    Vec2 prev_scale_{1, 1};
    uint64_t moved_step_ = 0;  ///< physics step whose start the prev_ values hold; 0 for none
    uint64_t entered_step_ = 0;  ///< physics step during which the node entered the tree; 0 for none

    Vec2 position_;
    float rotation_ = 0.0f;
    Vec2 scale_{1, 1};
};

} // namespace engine
