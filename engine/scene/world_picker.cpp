/*
 * Finds the pick areas under the pointer and tells them about hover and clicks. Pointer events
 * arrive through the tree's pick hook, after the other input stages, and each frame repeats the
 * hover test at the last pointer position, so areas that move under a resting pointer are noticed.
 * Both routes end in update_hover, which compares the areas hit with those hit before. Signal
 * slots may free areas or the picker itself, so handles are used wherever a slot can run in
 * between.
 */
#include "engine/scene/world_picker.h"

#include <algorithm>

#include "engine/input/input_event.h"
#include "engine/math/transform2d.h"
#include "engine/scene/camera.h"
#include "engine/scene/canvas_item.h"
#include "engine/scene/pick_area.h"
#include "engine/scene/scene_tree.h"

namespace engine {

ENGINE_REGISTER_CLASS(WorldPicker)

namespace {
// Starts at the parent and stops at the nearest enclosing layer; null means the node is in no
// layer.
const CanvasLayer* layer_node_of(const Node* node) {
    for (const Node* n = node->get_parent(); n; n = n->get_parent())
        if (n->is_canvas_layer()) return static_cast<const CanvasLayer*>(n);
    return nullptr;
}

} // namespace

WorldPicker::WorldPicker() : Node("WorldPicker") { add_to_group(GROUP); }
WorldPicker::~WorldPicker() = default;

// The cast holds only while nothing but a WorldPicker joins GROUP. With several in the tree, the
// first to join is returned.
WorldPicker* WorldPicker::of(const SceneTree* tree) {
    return tree ? static_cast<WorldPicker*>(tree->get_first_node_in_group(GROUP)) : nullptr;
}

void WorldPicker::_enter_tree() {
    Handle<WorldPicker> self(this);
    // The hook captures a handle, not this, so a call after the picker is gone does nothing.
    get_tree()->set_pick_input_hook([self](const InputEvent& event, bool handled) {
        if (WorldPicker* p = self.get()) p->on_input(event, handled);
    });
    set_process(true);
    // Hover keeps following the pointer while the tree is paused.
    set_process_mode(ProcessMode::ALWAYS);
}

void WorldPicker::_exit_tree() {
    get_tree()->set_pick_input_hook({});
    hovered_.clear();
}

Vec2 WorldPicker::screen_to_canvas(Vec2 screen_point, const CanvasLayer* layer) const {
    Transform2D t;  // canvas-layer coordinates to screen
    bool follows_camera = true;
    if (layer) {
        t = Transform2D::make(layer->offset, 0.0f, {layer->scale, layer->scale});
        follows_camera = layer->follow_camera;
    }
    // The camera is applied inside the layer's own transform. Without a layer, or with one that
    // follows the camera, its view counts; otherwise only offset and scale do. With offset (100,
    // 0), scale 2 and no camera, screen point (300, 40) gives (200 / 2, 40 / 2) = (100, 20).
    if (follows_camera && is_inside_tree())
        if (const Camera* cam = Camera::find_current(get_tree()->get_root())) t = t * cam->get_view_transform(view_size_);
    return t.affine_inverse().xform(screen_point);
}

Vec2 WorldPicker::world_to_screen(Vec2 world_point) const {
    if (is_inside_tree())
        if (const Camera* cam = Camera::find_current(get_tree()->get_root()))
            return cam->world_to_screen(world_point, view_size_);
    // With no current camera, world and screen coordinates are taken as the same.
    return world_point;
}

std::vector<PickArea*> WorldPicker::get_areas_at(Vec2 screen_point) const {
    std::vector<PickArea*> hits;
    if (!is_inside_tree()) return hits;
    for (Node* n : get_tree()->get_nodes_in_group(PickArea::GROUP)) {
        auto* area = static_cast<PickArea*>(n);
        if (!area->is_pickable_now()) continue;
        // Worked out per area, since areas in different layers see the same screen point at
        // different canvas positions.
        const Vec2 canvas_point = screen_to_canvas(screen_point, layer_node_of(area));
        if (area->has_point(area->to_local(canvas_point))) hits.push_back(area);
    }
    // Topmost first: higher layer, then higher z, then later in the tree. on_input relies on this
    // order to pick its receiver.
    std::sort(hits.begin(), hits.end(), [](const PickArea* a, const PickArea* b) {
        const int la = a->get_canvas_layer(), lb = b->get_canvas_layer();
        if (la != lb) return la > lb;
        const int za = a->get_absolute_z_index(), zb = b->get_absolute_z_index();
        if (za != zb) return za > zb;
        return a->get_tree_order() > b->get_tree_order();
    });
    return hits;
}

void WorldPicker::update_hover(const std::vector<PickArea*>& under) {
    Handle<WorldPicker> self(this);
    std::vector<Handle<PickArea>> now;
    now.reserve(under.size());
    for (PickArea* a : under) now.emplace_back(a);
    // Leaves first, then entries, each over a snapshot: slots may free areas.
    std::vector<Handle<PickArea>> left;
    for (const auto& h : hovered_)
        if (std::find(now.begin(), now.end(), h) == now.end()) left.push_back(h);
    std::vector<Handle<PickArea>> entered;
    for (const auto& h : now)
        if (std::find(hovered_.begin(), hovered_.end(), h) == hovered_.end()) entered.push_back(h);
    // Stored before any signal goes out, so a slot that triggers another hover update compares
    // against the new set.
    hovered_ = now;
    for (const auto& h : left) {
        PickArea* a = h.get();
        // A slot run earlier in this loop may have freed the area or already reported its exit
        // through a nested update.
        if (!a || !a->mouse_inside_) continue;
        a->mouse_inside_ = false;
        a->mouse_exited.emit();
        // The slot may have destroyed this picker, so nothing more is sent.
        if (!self) return;
    }
    for (const auto& h : entered) {
        PickArea* a = h.get();
        if (!a || a->mouse_inside_ || !a->is_pickable_now()) continue;
        a->mouse_inside_ = true;
        a->mouse_entered.emit();
        if (!self) return;
    }
}

void WorldPicker::refresh_hover() {
    // blocked_ keeps the value of the last pointer event, so after a handled one nothing is
    // hovered until an unhandled pointer event arrives.
    if (!has_pointer_ || blocked_) {
        update_hover({});
        return;
    }
    update_hover(get_areas_at(pointer_));
}

void WorldPicker::_process(double) { refresh_hover(); }

void WorldPicker::on_input(const InputEvent& event, bool handled) {
    if (!event.is_pointer()) return;
    pointer_ = event.position;
    has_pointer_ = true;
    blocked_ = handled;
    if (handled) {
        update_hover({});
        return;
    }
    Handle<WorldPicker> self(this);
    const std::vector<PickArea*> under = get_areas_at(pointer_);
    // Taken before update_hover, whose slots may free areas that the raw pointers in under still
    // name.
    std::vector<Handle<PickArea>> handles(under.begin(), under.end());
    update_hover(under);
    if (!self || event.type == InputEvent::Type::MOUSE_MOTION || event.type == InputEvent::Type::TOUCH_DRAG) return;
    // Buttons and touches go to the topmost area only, once.
    for (const auto& h : handles) {
        PickArea* a = h.get();
        // If hover slots freed or disabled the topmost area, the next one down gets the event.
        if (!a || !a->is_pickable_now()) continue;
        a->input_event.emit(event);
        return;
    }
}

} // namespace engine
