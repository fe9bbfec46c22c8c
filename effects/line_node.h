#pragma once
// LineNode: a wide polyline (open or closed) drawn in its own coordinates.

#include <vector>

#include "engine/math/color.h"
#include "engine/scene/node2d.h"

class LineNode : public engine::Node2D {
    ENGINE_CLASS(LineNode, engine::Node2D)

public:
    using Node2D::Node2D;

    /// The polyline, in the node's own coordinates.
    void set_points(std::vector<engine::Vec2> points);
    const std::vector<engine::Vec2>& get_points() const { return points_; }
    /// Width in the node's own units; 0 or less draws nothing.
    void set_width(float width);
    float get_width() const { return width_; }
    /// The line's colour.
    void set_default_color(engine::Color color);
    engine::Color get_default_color() const { return color_; }
    /// Joins the last point back to the first.
    void set_closed(bool closed);
    bool is_closed() const { return closed_; }

    void _draw(engine::Canvas& canvas) override;

private:
    std::vector<engine::Vec2> points_;
    engine::Color color_{1, 1, 1, 1};
    float width_ = 10.0f;
    bool closed_ = false;
};
