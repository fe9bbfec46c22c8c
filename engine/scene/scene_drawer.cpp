/*
 * Draws a scene tree by walking it depth first, handing each visible item's recorded drawing,
 * lights and occluders to the canvas. draw first stores the step number, blend fraction and
 * camera, because local_transform and the layers met in the walk read them. Each level of the walk
 * gets its own copy of the layer, clip, parent transform and target, so a change reaches
 * descendants but not siblings. Render targets for off-screen layers outlive the frame and are
 * released after the walk once their layer is gone.
 */
#include "engine/scene/scene_drawer.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/render/camera_2d.h"
#include "engine/render/canvas.h"
#include "engine/render/light_2d.h"
#include "engine/render/texture_store.h"
#include "engine/scene/camera.h"
#include "engine/scene/canvas_item.h"
#include "engine/scene/scene_tree.h"

namespace engine {

// What a node inherits from above. The defaults describe the root: layer 0, no clip, drawn to the
// screen.
struct SceneDrawer::WalkState {
    int layer = 0;
    std::optional<Rect2> clip;  // in layer coordinates
    Transform2D parent;         // parent item to layer (or target) coordinates
    TextureId target = SCREEN_TARGET;
};

namespace {
// All four corners are transformed because rotation can make any of them the outermost; the result
// is the upright box around them.
Rect2 transformed_bounds(const Transform2D& t, const Rect2& r) {
    Vec2 corners[4] = {r.position, {r.end().x, r.position.y}, r.end(), {r.position.x, r.end().y}};
    Rect2 out(t.xform(corners[0]), {});
    for (int i = 1; i < 4; ++i) out = out.expand_to(t.xform(corners[i]));
    return out;
}
// No value means unclipped, so it must stay distinct from an empty overlap: x ranges 0 to 10 and
// 20 to 30 give a start of 20 and width 0, which hides everything rather than lifting the clip.
std::optional<Rect2> intersect(const std::optional<Rect2>& a, const Rect2& b) {
    if (!a) return b;
    Vec2 p{std::max(a->position.x, b.position.x), std::max(a->position.y, b.position.y)};
    Vec2 e{std::min(a->end().x, b.end().x), std::min(a->end().y, b.end().y)};
    return Rect2(p, Vec2{std::max(0.0f, e.x - p.x), std::max(0.0f, e.y - p.y)});
}
} // namespace

Transform2D SceneDrawer::local_transform(const CanvasItem& item) const {
    return smoothing_ ? item.get_smoothed_transform(last_step_, fraction_) : item.get_transform();
}

void SceneDrawer::draw(SceneTree& tree, Canvas& canvas, Vec2 view_size) {
    tree.note_drawn();
    order_ = 0;
    items_ = 0;
    last_step_ = tree.get_physics_frames();
    fraction_ = float(tree.get_physics_step_fraction());
    if (Camera* cam = Camera::find_current(tree.get_root())) {
        // The camera glides with what it follows, or the world would shake against it.
        Transform2D global = local_transform(*cam);
        // Ancestors multiply from the left, nearest first, up to the canvas layer. Each uses the
        // same smoothed transform that the walk will use for it.
        for (const Node* n = cam->get_parent(); n && !n->is_canvas_layer(); n = n->get_parent())
            if (n->is_canvas_item()) global = local_transform(*static_cast<const CanvasItem*>(n)) * global;
        Camera2D view;
        view.position = global.origin;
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
    // The camera has to be settled before this, as layers that follow it copy camera_ when they
    // are reached.
    walk(tree.get_root(), canvas, WalkState{});
    release_orphans(canvas.textures());
}

TextureId SceneDrawer::offscreen_target(CanvasLayer& layer, TextureStore& textures) {
    // Rounded and kept to at least one pixel, so a size of 0.4 still makes a 1 by 1 target.
    const int w = std::max(1, int(std::lround(layer.offscreen_size.x)));
    const int h = std::max(1, int(std::lround(layer.offscreen_size.y)));
    auto it = std::find_if(offscreens_.begin(), offscreens_.end(),
                           [&](const Offscreen& o) { return o.layer.refers_to(&layer); });
    // The texture is reused only if the size still matches and the store still knows it; otherwise
    // the old one is released below and a new one made.
    if (it != offscreens_.end() && it->width == w && it->height == h && textures.get(it->texture)) return it->texture;
    if (it == offscreens_.end()) {
        offscreens_.push_back({Handle<CanvasLayer>(&layer), NO_TEXTURE, 0, 0});
        it = offscreens_.end() - 1;
    } else if (it->texture != NO_TEXTURE) {
        textures.release(it->texture);
    }
    it->texture = textures.create_render_target(w, h);
    it->width = w;
    it->height = h;
    // Stored on the layer before the signal, so a listener reading the layer already finds the new
    // texture.
    layer.offscreen_texture_ = it->texture;
    layer.offscreen_texture_changed.emit(it->texture);
    return it->texture;
}

void SceneDrawer::release_orphans(TextureStore& textures) {
    std::erase_if(offscreens_, [&](const Offscreen& o) {
        // A layer that is merely hidden or out of the tree keeps its texture while its handle is
        // valid.
        if (o.layer.is_valid()) return false;
        textures.release(o.texture);
        return true;
    });
}

void SceneDrawer::walk(Node* node, Canvas& canvas, const WalkState& state) {
    WalkState child = state;
    if (node->is_canvas_layer()) {
        auto* l = static_cast<CanvasLayer*>(node);
        // Returning here skips the whole subtree, nested layers included; hidden items below do
        // the same.
        if (!l->visible) return;
        child.layer = l->layer;
        child.clip = {};
        const Transform2D t = Transform2D::make(l->offset, 0.0f, {l->scale, l->scale});
        if (l->is_offscreen()) {
            // Off-screen pictures take their items in their own pixels: no camera.
            child.target = offscreen_target(*l, canvas.textures());
            canvas.use_target(child.target);
            child.parent = t;
        } else if (state.target != SCREEN_TARGET) {
            // A layer nested in an off-screen picture has its transform folded into its items,
            // since they are drawn in the picture's pixels. On the screen the canvas holds the
            // layer transform instead, and items start afresh.
            child.parent = state.parent * t;
        } else {
            child.parent = {};
            canvas.set_layer_transform(child.layer, t);
            if (l->follow_camera && has_camera_) canvas.set_layer_camera(child.layer, camera_);
            else canvas.clear_layer_camera(child.layer);
        }
    } else if (node->is_canvas_item()) {
        auto* item = static_cast<CanvasItem*>(node);
        if (!item->is_visible()) return;
        if (item->is_top_level_item()) child.clip = {};
        const Transform2D global = state.parent * local_transform(*item);
        // The recording is kept between frames and rebuilt only on request. The transform is
        // passed separately with the item state, so a node that only moves replays its old
        // recording.
        if (item->is_redraw_needed()) {
            item->recording().clear();
            canvas.begin_recording(item->recording());
            item->_draw(canvas);
            canvas.end_recording();
            item->clear_redraw_flag();
        }
        ItemState is;
        is.layer = child.layer;
        is.z = item->get_absolute_z_index();
        is.tree_order = order_;
        is.transform = global;
        is.modulate = item->get_inherited_modulate() * item->get_self_modulate();
        is.target = state.target;
        // Taken before the item's own child clip is applied below, so that clip limits its
        // descendants and not the item itself.
        is.clip = child.clip;
        const bool offscreen = state.target != SCREEN_TARGET;
        if (auto* light = object_cast<PointLight>(item)) {
            // Lights belong to the screen's lit layers.
            if (!offscreen)
                canvas.add_light(child.layer,
                                 PointLight2D{global.origin, light->radius, light->color, light->energy, light->shadows});
        } else if (auto* occ = object_cast<LightOccluder>(item); occ && occ->polygon.size() >= 3) {
            if (offscreen) {
                // An occluder in a picture draws its shape (a map for shadow shaders).
                canvas.set_item(is);
                canvas.draw_polygon(occ->polygon, Color(1, 1, 1, 1));
            } else {
                canvas.add_occluder(child.layer, occ->polygon, global);
            }
        }
        ++items_;
        if (!item->recording().empty()) {
            canvas.set_item(is);
            canvas.draw_recording(item->recording());
        }
        // Counts visited items across all layers, so a parent gets a lower number than its
        // children and earlier siblings a lower one than later ones.
        ++order_;
        // The rectangle is in the item's own space, so it is brought into the parent's target
        // space first, then narrowed by the clip already in force.
        if (auto r = item->get_child_clip_rect()) child.clip = intersect(child.clip, transformed_bounds(global, *r));
        child.parent = global;
    }
    // Plain nodes reach this with the state unchanged, so items below them still follow the
    // nearest canvas item above.
    for (const auto& c : node->children()) walk(c.get(), canvas, child);
}

} // namespace engine
