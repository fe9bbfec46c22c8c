#pragma once
// SceneDrawer: feeds a frame of the node tree into a Canvas. Items redraw
// into their own recording only after queue_redraw; every frame each
// visible item's recording is replayed with its layer, absolute z, tree
// order, global transform and inherited modulate. Off-screen canvas layers
// draw their subtree into a picture the drawer keeps for them.
//
// Smoothing (off by default): moving items are drawn between their last two
// physics steps by the tree's step fraction, so motion stays even when
// frames come faster than the 60 steps a second.

#include <vector>

#include "engine/core/object.h"
#include "engine/math/transform2d.h"
#include "engine/math/vec2.h"
#include "engine/render/camera_2d.h"
#include "engine/render/vertex.h"

namespace engine {

class Canvas;
class CanvasItem;
class CanvasLayer;
class Node;
class SceneTree;
class TextureStore;

class SceneDrawer {
public:
    /// Records the whole tree into `canvas` (call between begin_frame and finish).
    /// `view_size` is the design size the cameras centre on.
    void draw(SceneTree& tree, Canvas& canvas, Vec2 view_size);
    /// Items visited in the last draw (visible ones).
    int last_item_count() const { return items_; }

    /// Draws moving items blended between physics steps (the settings turn this on above 60 fps).
    void set_physics_interpolation(bool enabled) { smoothing_ = enabled; }
    bool is_physics_interpolation() const { return smoothing_; }

private:
    struct WalkState;
    void walk(Node* node, Canvas& canvas, const WalkState& state);
    /// The item's local transform as drawn this frame (smoothed or not).
    Transform2D local_transform(const CanvasItem& item) const;
    /// Makes (or remakes, after a resize) the picture of an off-screen layer.
    TextureId offscreen_target(CanvasLayer& layer, TextureStore& textures);
    /// Frees the pictures of off-screen layers that are gone.
    void release_orphans(TextureStore& textures);

    Camera2D camera_;
    bool has_camera_ = false;
    unsigned order_ = 0;
    int items_ = 0;
    bool smoothing_ = false;
    uint64_t last_step_ = 0;
    float fraction_ = 0.0f;
    struct Offscreen {
        Handle<CanvasLayer> layer;
        TextureId texture = NO_TEXTURE;
        int width = 0, height = 0;
    };
    std::vector<Offscreen> offscreens_;
};

} // namespace engine
