/*
 * Holds a node's current position, rotation and scale next to the values from before the last
 * physics step that changed them, so drawing can blend between the two. The setters run
 * begin_move, write one field, then run end_move: the first call saves the old transform under the
 * step's number, the last drops the history when the change is not step motion.
 * get_smoothed_transform blends only when the saved number matches the step it is asked about.
 */
#include "engine/scene/node2d.h"

#include <cmath>

#include "engine/scene/scene_tree.h"

namespace engine {

ENGINE_REGISTER_CLASS_WITH_PROPERTIES(Node2D)

void Node2D::bind_properties(ClassBuilder<Node2D>& b) {
    // Properties write through the public setters, so they get the same step bookkeeping as direct
    // calls; a value that fails conversion returns false and leaves the node unchanged.
    b.property(
        "position", [](Node2D& n, const Variant& v) { Vec2 x; return variant_to(v, x) ? (n.set_position(x), true) : false; },
        [](const Node2D& n) { return n.get_position(); });
    b.property(
        "position:x",
        [](Node2D& n, const Variant& v) { float x; return variant_to(v, x) ? (n.set_position({x, n.get_position().y}), true) : false; },
        [](const Node2D& n) { return n.get_position().x; });
    b.property(
        "position:y",
        [](Node2D& n, const Variant& v) { float y; return variant_to(v, y) ? (n.set_position({n.get_position().x, y}), true) : false; },
        [](const Node2D& n) { return n.get_position().y; });
    b.property(
        "global_position",
        [](Node2D& n, const Variant& v) { Vec2 x; return variant_to(v, x) ? (n.set_global_position(x), true) : false; },
        [](const Node2D& n) { return n.get_global_position(); });
    b.property(
        "rotation", [](Node2D& n, const Variant& v) { float x; return variant_to(v, x) ? (n.set_rotation(x), true) : false; },
        [](const Node2D& n) { return n.get_rotation(); });
    b.property(
        "scale", [](Node2D& n, const Variant& v) { Vec2 x; return variant_to(v, x) ? (n.set_scale(x), true) : false; },
        [](const Node2D& n) { return n.get_scale(); });
}

uint64_t Node2D::begin_move() {
    SceneTree* tree = get_tree();
    uint64_t step = tree && tree->is_in_physics_step() ? tree->get_physics_frames() : 0;
    // A node that entered the tree during this step had no place before it: it is set up, not moving.
    if (step == entered_step_) step = 0;
    // Only the first change in a step saves the start: moving from 0 to 4 and then to 10 within
    // one step keeps 0. All three values are saved together because a later setter in that step
    // skips this block.
    if (step != 0 && step != moved_step_) {
        prev_position_ = position_;
        prev_rotation_ = rotation_;
        prev_scale_ = scale_;
        moved_step_ = step;
    }
    return step;
}

void Node2D::end_move(uint64_t step) {
    // This must follow the field write, since it copies the new value into the prev_ fields and so
    // leaves nothing to blend.
    if (step == 0) reset_own_smoothing();
}

void Node2D::set_position(Vec2 p) {
    const uint64_t step = begin_move();
    position_ = p;
    end_move(step);
}

void Node2D::set_rotation(float r) {
    const uint64_t step = begin_move();
    rotation_ = r;
    end_move(step);
}

void Node2D::set_scale(Vec2 s) {
    const uint64_t step = begin_move();
    scale_ = s;
    end_move(step);
}

void Node2D::notify_entered_tree() {
    SceneTree* tree = get_tree();
    entered_step_ = tree->is_in_physics_step() ? tree->get_physics_frames() : 0;
    // Whatever it did before (in another place of the tree, or another tree) is not motion here.
    reset_own_smoothing();
}

void Node2D::reset_own_smoothing() {
    prev_position_ = position_;
    prev_rotation_ = rotation_;
    prev_scale_ = scale_;
    moved_step_ = 0;
}

Transform2D Node2D::get_smoothed_transform(uint64_t last_step, float fraction) const {
    // Step 0 means "none" in moved_step_ too, so without the last check a node that never moved
    // would count as a match.
    if (!is_physics_interpolated() || moved_step_ != last_step || last_step == 0) return get_transform();
    constexpr float TAU = 6.28318530718f;
    // fmod leaves the difference within one turn either way, so a single correction finds the
    // short way: from 0.1 to 6.2 gives 6.1, which becomes about -0.18.
    float turn = std::fmod(rotation_ - prev_rotation_, TAU);
    if (turn > TAU / 2) turn -= TAU;
    else if (turn < -TAU / 2) turn += TAU;
    return Transform2D::make(prev_position_ + (position_ - prev_position_) * fraction, prev_rotation_ + turn * fraction,
                             prev_scale_ + (scale_ - prev_scale_) * fraction);
}

void Node2D::set_global_position(Vec2 p) {
    Transform2D parent;
    for (const Node* n = get_parent(); n; n = n->get_parent()) {
        if (n->is_canvas_layer()) break;
        if (n->is_canvas_item()) {
            parent = static_cast<const CanvasItem*>(n)->get_global_transform();
            break;
        }
    }
    // The setter takes parent space, so the point goes back through the nearest canvas item above,
    // found past plain nodes but not past a canvas layer. Under a parent at (100, 0) with scale 2,
    // (120, 0) becomes (10, 0).
    set_position(parent.affine_inverse().xform(p));
}

void Node2D::look_at(Vec2 global_point) {
    // Adds the missing angle to the local rotation: local 0.5, global 1.5 and a target direction
    // of 2.0 give 1.0.
    set_rotation(get_rotation() + (global_point - get_global_position()).angle() - get_global_rotation());
}

} // namespace engine
