/*
 * Refills three polygon nodes from one outline; setup makes them on its first call and reuses them
 * on later ones.
 */
#include "effects/extruded_shape.h"

#include "effects/polygon_node.h"
#include "utilities/shapes.h"

ENGINE_REGISTER_CLASS(ExtrudedShape)

ExtrudedShape::ExtrudedShape() : Node2D("ExtrudedShape") {}

void ExtrudedShape::build_scene() {
    if (shape_.is_valid()) return;
    auto* container = make_child<engine::Node2D>("ShapeContainer");
    edge_ = container->make_child<PolygonNode>("Edge");
    shape_ = container->make_child<PolygonNode>("Shape");
    mask_ = container->make_child<PolygonNode>("Mask");
    // The mask only cuts; it is never drawn itself.
    mask_->hide();
}

void ExtrudedShape::setup(const std::vector<engine::Vec2>& points, float max_height) {
    build_scene();
    Shapes::Points side = Shapes::extrude_polygon(points, max_height);
    shape_->set_polygon(points);
    mask_->set_polygon(Shapes::translate(side, {0.0f, -max_height}));
    // Moves side away, so this has to come after the mask has taken its translated copy.
    edge_->set_polygon(std::move(side));
}
