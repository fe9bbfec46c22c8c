#pragma once
// Camera: the view of the world layer (canvas layer 0 and layers that follow
// the camera). The current camera's position is shown at the view's centre.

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
