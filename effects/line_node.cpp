/*
 * Holds a polyline's points and style, and asks for a redraw after each change, so the stroke that
 * _draw makes uses the latest values.
 */
#include "effects/line_node.h"

#include "engine/render/canvas.h"

ENGINE_REGISTER_CLASS(LineNode)

void LineNode::set_points(std::vector<engine::Vec2> points) {
    points_ = std::move(points);
    queue_redraw();
}

void LineNode::set_width(float width) {
    width_ = width;
    queue_redraw();
}

void LineNode::set_default_color(engine::Color color) {
    color_ = color;
    queue_redraw();
}

void LineNode::set_closed(bool closed) {
    closed_ = closed;
    queue_redraw();
}

void LineNode::_draw(engine::Canvas& canvas) {
    // One point has no segment to stroke, and a width of 0 or less leaves before the canvas is
    // touched.
    if (points_.size() < 2 || width_ <= 0.0f) return;
    engine::LineStyle style;
    style.width = width_;
    style.closed = closed_;
    style.joint = engine::LineJoint::MITER;
    canvas.draw_polyline(points_, color_, style);
}
