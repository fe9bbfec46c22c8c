#pragma once
// PolygonNode: a filled polygon drawn in its own coordinates, in one colour
// or with a colour per point (gradients).

#include <vector>

#include "engine/math/color.h"
#include "engine/scene/node2d.h"

class PolygonNode : public engine::Node2D {
    ENGINE_CLASS(PolygonNode, engine::Node2D)

public:
    using Node2D::Node2D;

    /// Replaces the outline; fewer than three points draw nothing.
    void set_polygon(std::vector<engine::Vec2> points);
    const std::vector<engine::Vec2>& get_polygon() const { return polygon_; }
    /// Fill colour when no per-point colours are given.
    void set_color(engine::Color color);
    engine::Color get_color() const { return color_; }
    /// One colour per point; empty (or of the wrong length) uses the single colour.
    void set_vertex_colors(std::vector<engine::Color> colors);
    const std::vector<engine::Color>& get_vertex_colors() const { return vertex_colors_; }

    void _draw(engine::Canvas& canvas) override;

private:
    std::vector<engine::Vec2> polygon_;
    std::vector<engine::Color> vertex_colors_;
    engine::Color color_{1, 1, 1, 1};
};
