/*
 * Holds an outline and its colours, asks for a redraw after each change and picks the fill method
 * while drawing.
 */
#include "effects/polygon_node.h"

#include "engine/render/canvas.h"

ENGINE_REGISTER_CLASS(PolygonNode)

void PolygonNode::set_polygon(std::vector<engine::Vec2> points) {
    polygon_ = std::move(points);
    queue_redraw();
}

void PolygonNode::set_color(engine::Color color) {
    color_ = color;
    queue_redraw();
}

void PolygonNode::set_vertex_colors(std::vector<engine::Color> colors) {
    vertex_colors_ = std::move(colors);
    queue_redraw();
}

void PolygonNode::_draw(engine::Canvas& canvas) {
    if (polygon_.size() < 3) return;
    // The lengths are compared at draw time, so outline and colours may be set in either order.
    if (vertex_colors_.size() == polygon_.size()) canvas.draw_polygon_colors(polygon_, vertex_colors_);
    else canvas.draw_polygon(polygon_, color_);
}
