/*
 * Works out what an item inherits from the nodes above it: visibility, colour, z index, layer and
 * transform. Each query walks the parent chain afresh, so nothing needs updating when an ancestor
 * changes. Plain nodes on the way are passed over, and the nearest CanvasLayer ends the walk. Kind
 * flags are tested before each static_cast, which is what makes the cast valid.
 */
#include "engine/scene/canvas_item.h"

#include <algorithm>

namespace engine {

ENGINE_REGISTER_CLASS_WITH_PROPERTIES(CanvasItem)

void CanvasItem::bind_properties(ClassBuilder<CanvasItem>& b) {
    // The properties go through the setters so that redraws and signals still happen. A value that
    // does not convert returns false and leaves the item as it was.
    b.property(
        "visible", [](CanvasItem& c, const Variant& v) { bool x; return variant_to(v, x) ? (c.set_visible(x), true) : false; },
        [](const CanvasItem& c) { return c.is_visible(); });
    b.property(
        "modulate", [](CanvasItem& c, const Variant& v) { Color x; return variant_to(v, x) ? (c.set_modulate(x), true) : false; },
        [](const CanvasItem& c) { return c.get_modulate(); });
    b.property(
        "self_modulate",
        [](CanvasItem& c, const Variant& v) { Color x; return variant_to(v, x) ? (c.set_self_modulate(x), true) : false; },
        [](const CanvasItem& c) { return c.get_self_modulate(); });
    b.property(
        "modulate:a",
        [](CanvasItem& c, const Variant& v) {
            float a;
            if (!variant_to(v, a)) return false;
            c.set_modulate(c.get_modulate().with_alpha(a));
            return true;
        },
        [](const CanvasItem& c) { return c.get_modulate().a; });
    b.property(
        "z_index", [](CanvasItem& c, const Variant& v) { int x; return variant_to(v, x) ? (c.set_z_index(x), true) : false; },
        [](const CanvasItem& c) { return c.get_z_index(); });
}

void CanvasItem::set_visible(bool visible) {
    // Setting the same value again must not emit visibility_changed. On a real change the signal
    // comes last, so handlers already read the new state.
    if (visible_ == visible) return;
    visible_ = visible;
    queue_redraw();
    visibility_changed.emit();
}

bool CanvasItem::is_visible_in_tree() const {
    if (!is_inside_tree()) return false;
    for (const Node* n = this; n; n = n->get_parent()) {
        if (n->is_canvas_item() && !static_cast<const CanvasItem*>(n)->visible_) return false;
        // The layer's own flag settles the result; items above the layer are not asked.
        if (n->is_canvas_layer()) return static_cast<const CanvasLayer*>(n)->visible;
    }
    return true;
}

Color CanvasItem::get_inherited_modulate() const {
    Color m = modulate_;
    for (const Node* n = get_parent(); n; n = n->get_parent()) {
        if (n->is_canvas_layer()) break;
        if (n->is_canvas_item()) m = m * static_cast<const CanvasItem*>(n)->modulate_;
    }
    return m;
}

void CanvasItem::set_z_index(int z) {
    // The limits hold for the item's own value only. Two nested relative items at 4000 reach an
    // absolute 8000.
    z_index_ = std::clamp(z, Z_MIN, Z_MAX);
    queue_redraw();
}

int CanvasItem::get_absolute_z_index() const {
    if (!z_as_relative_) return z_index_;
    for (const Node* n = get_parent(); n; n = n->get_parent()) {
        if (n->is_canvas_layer()) break;
        // The nearest item ancestor adds its own absolute z, and a non-relative one ends the
        // chain. With z 2 under a relative 5 under an absolute 10 the result is 17; were the 5
        // absolute, it would be 7.
        if (n->is_canvas_item()) return z_index_ + static_cast<const CanvasItem*>(n)->get_absolute_z_index();
    }
    return z_index_;
}

int CanvasItem::get_canvas_layer() const {
    for (const Node* n = get_parent(); n; n = n->get_parent())
        if (n->is_canvas_layer()) return static_cast<const CanvasLayer*>(n)->layer;
    return 0;
}

Transform2D CanvasItem::get_global_transform() const {
    Transform2D t = get_transform();
    for (const Node* n = get_parent(); n; n = n->get_parent()) {
        if (n->is_canvas_layer()) break;
        // The ancestor goes on the left, so a point passes through the item's local transform
        // first and the outermost one last.
        if (n->is_canvas_item()) t = static_cast<const CanvasItem*>(n)->get_transform() * t;
    }
    return t;
}

void CanvasItem::reset_physics_interpolation() {
    reset_own_smoothing();
    for (const auto& c : children())
        if (c->is_canvas_item()) static_cast<CanvasItem*>(c.get())->reset_physics_interpolation();
}

ENGINE_REGISTER_CLASS_WITH_PROPERTIES(CanvasLayer)

void CanvasLayer::bind_properties(ClassBuilder<CanvasLayer>& b) {
    b.property("layer", &CanvasLayer::layer);
    b.property("offset", &CanvasLayer::offset);
    b.property("scale", &CanvasLayer::scale);
    b.property("visible", &CanvasLayer::visible);
    b.property("follow_camera", &CanvasLayer::follow_camera);
}

} // namespace engine
