#include "engine/scene/scene_drawer.h"

#include <algorithm>
#include <optional>

#include "engine/render/camera_2d.h"
#include "engine/render/canvas.h"
#include "engine/render/light_2d.h"
#include "engine/scene/camera.h"
#include "engine/scene/canvas_item.h"
#include "engine/scene/scene_tree.h"

namespace engine {

struct ClipState {
    std::optional<Rect2> rect;  // in layer coordinates
};

namespace {
Rect2 transformed_bounds(const Transform2D& t, const Rect2& r) {
    Vec2 corners[4] = {r.position, {r.end().x, r.position.y}, r.end(), {r.position.x, r.end().y}};
    Rect2 out(t.xform(corners[0]), {});
    for (int i = 1; i < 4; ++i) out = out.expand_to(t.xform(corners[i]));
    return out;
}
std::optional<Rect2> intersect(const std::optional<Rect2>& a, const Rect2& b) {
    if (!a) return b;
    Vec2 p{std::max(a->position.x, b.position.x), std::max(a->position.y, b.position.y)};
    Vec2 e{std::min(a->end().x, b.end().x), std::min(a->end().y, b.end().y)};
    return Rect2(p, Vec2{std::max(0.0f, e.x - p.x), std::max(0.0f, e.y - p.y)});
}
} // namespace

void SceneDrawer::draw(SceneTree& tree, Canvas& canvas, Vec2 view_size) {
    tree.note_drawn();
    order_ = 0;
    items_ = 0;
    if (Camera* cam = Camera::find_current(tree.get_root())) {
        Camera2D view;
        view.position = cam->get_global_position();
        view.offset = cam->offset;
        view.zoom = cam->zoom;
        view.shake_offset = cam->shake_offset;
        camera_ = view;
        has_camera_ = true;
        canvas.set_layer_camera(0, view);
    } else {
        has_camera_ = false;
        canvas.clear_layer_camera(0);
    }
    walk(tree.get_root(), canvas, 0, ClipState{});
}

void SceneDrawer::walk(Node* node, Canvas& canvas, int layer, const ClipState& clip) {
    ClipState child_clip = clip;
    if (node->is_canvas_layer()) {
        auto* l = static_cast<CanvasLayer*>(node);
        if (!l->visible) return;
        layer = l->layer;
        Transform2D t = Transform2D::make(l->offset, 0.0f, {l->scale, l->scale});
        canvas.set_layer_transform(layer, t);
        if (l->follow_camera && has_camera_) canvas.set_layer_camera(layer, camera_);
        else canvas.clear_layer_camera(layer);
        child_clip = {};
    } else if (node->is_canvas_item()) {
        auto* item = static_cast<CanvasItem*>(node);
        if (!item->is_visible()) return;
        if (item->is_top_level_item()) child_clip = {};
        const ClipState& own_clip = child_clip;
        Transform2D global = item->get_global_transform();
        if (item->is_redraw_needed()) {
            item->recording().clear();
            canvas.begin_recording(item->recording());
            item->_draw(canvas);
            canvas.end_recording();
            item->clear_redraw_flag();
        }
        if (auto* light = object_cast<PointLight>(item)) {
            canvas.add_light(layer, PointLight2D{global.origin, light->radius, light->color, light->energy, light->shadows});
        } else if (auto* occ = object_cast<LightOccluder>(item); occ && occ->polygon.size() >= 3) {
            canvas.add_occluder(layer, occ->polygon, global);
        }
        ++items_;
        if (!item->recording().empty()) {
            ItemState state;
            state.layer = layer;
            state.z = item->get_absolute_z_index();
            state.tree_order = order_;
            state.transform = global;
            state.modulate = item->get_inherited_modulate() * item->get_self_modulate();
            state.clip = own_clip.rect;
            canvas.set_item(state);
            canvas.draw_recording(item->recording());
        }
        ++order_;
        if (auto r = item->get_child_clip_rect())
            child_clip.rect = intersect(child_clip.rect, transformed_bounds(global, *r));
    }
    for (const auto& c : node->children()) walk(c.get(), canvas, layer, child_clip);
}

} // namespace engine
