#pragma once
// CanvasItem: a node that draws. Visibility and modulate inherit down the
// tree; z index is relative to the parent unless told otherwise. Drawing
// is recorded through a Canvas in _draw, which runs again only after
// queue_redraw.

#include <cstdint>
#include <optional>

#include "engine/math/color.h"
#include "engine/math/rect2.h"
#include "engine/render/draw_recording.h"
#include "engine/math/transform2d.h"
#include "engine/scene/node.h"

namespace engine {

class Canvas;
class CanvasLayer;

class CanvasItem : public Node {
    ENGINE_CLASS_WITH_PROPERTIES(CanvasItem, Node)

public:
    static constexpr int Z_MIN = -4096;
    static constexpr int Z_MAX = 4096;

    CanvasItem() { kind_flags_ |= KIND_CANVAS_ITEM; }
    explicit CanvasItem(std::string name) : Node(std::move(name)) { kind_flags_ |= KIND_CANVAS_ITEM; }

    void set_visible(bool visible);
    bool is_visible() const { return visible_; }
    /// Visible and every CanvasItem ancestor visible, inside a tree.
    bool is_visible_in_tree() const;
    void show() { set_visible(true); }
    void hide() { set_visible(false); }

    /// Multiplies this item and its children.
    void set_modulate(Color c) { modulate_ = c; queue_redraw(); }
    Color get_modulate() const { return modulate_; }
    /// Multiplies this item only.
    void set_self_modulate(Color c) { self_modulate_ = c; queue_redraw(); }
    Color get_self_modulate() const { return self_modulate_; }
    /// Product of every ancestor's modulate and this one's.
    Color get_inherited_modulate() const;

    void set_z_index(int z);
    int get_z_index() const { return z_index_; }
    void set_z_as_relative(bool relative) { z_as_relative_ = relative; }
    bool is_z_relative() const { return z_as_relative_; }
    /// The absolute z used for sorting (parent's absolute z added when relative).
    int get_absolute_z_index() const;

    /// Render layer bits (bit n - 1 for layer n) of the lights meant to reach this item.
    /// Stored only: the lit layers do not filter lights by it yet.
    uint32_t get_light_mask() const { return light_mask_; }
    void set_light_mask(uint32_t mask) { light_mask_ = mask; }
    /// Render layer bits this item is shown on. Stored only: no view filters by it yet.
    uint32_t get_visibility_layer() const { return visibility_layer_; }
    void set_visibility_layer(uint32_t layers) { visibility_layer_ = layers; }

    /// The canvas layer this item draws on (nearest CanvasLayer ancestor; 0 without one).
    int get_canvas_layer() const;

    /// Local transform relative to the parent item (identity for plain items).
    virtual Transform2D get_transform() const { return {}; }
    /// Transform to canvas-layer space: the product of every ancestor item's.
    Transform2D get_global_transform() const;

    /// Smoothing: while the drawer smooths, an interpolated item whose transform changed in the
    /// last physics step is drawn blended from its transform before that step, by the fraction of
    /// the next step already run. On by default.
    void set_physics_interpolated(bool on) { physics_interpolated_ = on; }
    bool is_physics_interpolated() const { return physics_interpolated_; }
    /// Drops the step's motion of this item and every item below it, so the next frame shows
    /// the current transforms without gliding there (after a teleport or a restart).
    void reset_physics_interpolation();
    /// The local transform to draw `fraction` (0 to 1) of a step after physics step `last_step`.
    virtual Transform2D get_smoothed_transform(uint64_t last_step, float fraction) const { return get_transform(); }

    /// Marks the recorded drawing stale; _draw runs again before the next frame.
    void queue_redraw() { redraw_needed_ = true; }
    bool is_redraw_needed() const { return redraw_needed_; }
    void clear_redraw_flag() { redraw_needed_ = false; }

    /// Records this item's drawing, in its local coordinates.
    virtual void _draw(Canvas& canvas) {}

    /// A rectangle in this item's coordinates that clips its descendants
    /// (scroll areas); none by default. The item itself is not clipped.
    virtual std::optional<Rect2> get_child_clip_rect() const { return std::nullopt; }

    /// Top-level items (pop-ups) escape their ancestors' clip rectangles.
    virtual bool is_top_level_item() const { return false; }

    /// What _draw recorded last; replayed each frame until queue_redraw.
    DrawRecording& recording() { return recording_; }

    Signal<> visibility_changed;

protected:
    /// Forgets this item's own motion of the current step (reset_physics_interpolation).
    virtual void reset_own_smoothing() {}

private:
    bool visible_ = true;
    bool physics_interpolated_ = true;
    bool z_as_relative_ = true;
    bool redraw_needed_ = true;
    int z_index_ = 0;
    uint32_t light_mask_ = 1;
    uint32_t visibility_layer_ = 1;
    Color modulate_{1, 1, 1, 1};
    Color self_modulate_{1, 1, 1, 1};
    DrawRecording recording_;
};

/// A separate drawing layer with its own transform (the HUD, menus).
class CanvasLayer : public Node {
    ENGINE_CLASS_WITH_PROPERTIES(CanvasLayer, Node)

public:
    CanvasLayer() { kind_flags_ |= KIND_CANVAS_LAYER; }
    explicit CanvasLayer(std::string name) : Node(std::move(name)) { kind_flags_ |= KIND_CANVAS_LAYER; }
    int layer = 1;
    Vec2 offset;
    float scale = 1.0f;
    bool visible = true;
    /// When true, the world camera moves this layer too.
    bool follow_camera = false;

    /// Off-screen: with both sides above 0, the layer's subtree is drawn into a picture of
    /// this many pixels instead of the screen (at `offset` and `scale`, without the camera).
    /// Light occluders inside it draw their shape in white there and block no light on screen.
    Vec2 offscreen_size;
    /// The picture, made by the drawer on the first frame it draws the layer (none until then)
    /// and made again when the size changes; sample it with the screen's items.
    TextureId get_offscreen_texture() const { return offscreen_texture_; }
    bool is_offscreen() const { return offscreen_size.x > 0.0f && offscreen_size.y > 0.0f; }
    /// Emitted with the new picture whenever the drawer makes one.
    Signal<TextureId> offscreen_texture_changed;

private:
    friend class SceneDrawer;
    TextureId offscreen_texture_ = NO_TEXTURE;
};

} // namespace engine
