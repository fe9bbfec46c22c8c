#pragma once
// SceneDrawer: feeds a frame of the node tree into a Canvas. Items redraw
// into their own recording only after queue_redraw; every frame each
// visible item's recording is replayed with its layer, absolute z, tree
// order, global transform and inherited modulate.

#include "engine/math/vec2.h"
#include "engine/render/camera_2d.h"

namespace engine {

class Canvas;
class Node;
class SceneTree;

class SceneDrawer {
public:
    /// Records the whole tree into `canvas` (call between begin_frame and finish).
    /// `view_size` is the design size the cameras centre on.
    void draw(SceneTree& tree, Canvas& canvas, Vec2 view_size);
    /// Items visited in the last draw (visible ones).
    int last_item_count() const { return items_; }

private:
    void walk(Node* node, Canvas& canvas, int layer, const struct ClipState& clip);
    Camera2D camera_;
    bool has_camera_ = false;
    unsigned order_ = 0;
    int items_ = 0;
};

} // namespace engine
