#pragma once
// ExtrudedShape: a flat shape given a visible side. The face is the
// polygon; the side is the polygon with its lower half pushed down by the
// height; the mask is that extrusion moved back up by the height.

#include <vector>

#include "engine/core/object.h"
#include "engine/math/vec2.h"
#include "engine/scene/node2d.h"

class PolygonNode;

class ExtrudedShape : public engine::Node2D {
    ENGINE_CLASS(ExtrudedShape, engine::Node2D)

public:
    using Scene = engine::PackedScene<ExtrudedShape>;

    ExtrudedShape();
    /// Makes `ShapeContainer` with `Edge`, `Shape` and `Mask` below it (the side under the face).
    void build_scene() override;

    /// Builds the face, side and mask from `points`, raised by `max_height` pixels.
    void setup(const std::vector<engine::Vec2>& points, float max_height);

    PolygonNode* get_shape() const { return shape_.get(); }
    PolygonNode* get_edge() const { return edge_.get(); }
    PolygonNode* get_mask() const { return mask_.get(); }

private:
    engine::Handle<PolygonNode> shape_;
    engine::Handle<PolygonNode> edge_;
    engine::Handle<PolygonNode> mask_;
};
