#pragma once
// Camera: the view of the world layer (canvas layer 0 and layers that follow
// the camera). The current camera's position is shown at the view's centre.

#include "engine/math/transform2d.h"
#include "engine/scene/node2d.h"

namespace engine {

class Camera : public Node2D {
    ENGINE_CLASS_WITH_PROPERTIES(Camera, Node2D)

public:
    using Node2D::Node2D;

    Vec2 offset;
    Vec2 zoom{1, 1};
    /// Screen-space shake, added by whoever shakes the camera.
    Vec2 shake_offset;
    bool current = true;

    /// The first current camera in the tree, or null.
    static Camera* find_current(const Node* root);

    /// World (canvas-layer 0) to screen for a view of `view_size` units, as the drawer
    /// shows it: the camera's global position plus `offset` at the centre, times `zoom`,
    /// moved by `shake_offset`.
    Transform2D get_view_transform(Vec2 view_size) const;
    /// A screen point (view units, origin top left) in world coordinates; the inverse of
    /// get_view_transform, so it follows zoom, offset and shake.
    Vec2 screen_to_world(Vec2 screen_point, Vec2 view_size) const;
    Vec2 world_to_screen(Vec2 world_point, Vec2 view_size) const;
};

/// A point light drawn on this item's canvas layer.
class PointLight : public Node2D {
    ENGINE_CLASS_WITH_PROPERTIES(PointLight, Node2D)

public:
    using Node2D::Node2D;
    float radius = 256.0f;
    Color color{1, 1, 1, 1};
    float energy = 1.0f;
    bool shadows = true;
};

/// A polygon (in local coordinates) that blocks light.
class LightOccluder : public Node2D {
    ENGINE_CLASS(LightOccluder, Node2D)

public:
    using Node2D::Node2D;
    std::vector<Vec2> polygon;
};

} // namespace engine
