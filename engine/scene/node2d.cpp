#include "engine/scene/node2d.h"

namespace engine {

ENGINE_REGISTER_CLASS_WITH_PROPERTIES(Node2D)

void Node2D::bind_properties(ClassBuilder<Node2D>& b) {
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

void Node2D::set_global_position(Vec2 p) {
    Transform2D parent;
    for (const Node* n = get_parent(); n; n = n->get_parent()) {
        if (n->is_canvas_layer()) break;
        if (n->is_canvas_item()) {
            parent = static_cast<const CanvasItem*>(n)->get_global_transform();
            break;
        }
    }
    position_ = parent.affine_inverse().xform(p);
}

void Node2D::look_at(Vec2 global_point) {
    set_rotation(get_rotation() + (global_point - get_global_position()).angle() - get_global_rotation());
}

} // namespace engine
