#pragma once
// The band drawn between two neighbouring centipede parts: two quadratic
// curves that wrap round both bodies, redrawn every physics step.

#include <vector>

#include "engine/math/color.h"
#include "engine/math/vec2.h"
#include "engine/scene/node2d.h"

class Enemy;

class CentipedeBodyConnector : public engine::Node2D {
    ENGINE_CLASS(CentipedeBodyConnector, engine::Node2D)

public:
    static constexpr double FADE_SECONDS = 0.15;
    static constexpr int CURVE_POINTS = 8;
    /// Where the band leaves a body: this radius at 0.4 π off the line between them.
    static constexpr float BODY_RADIUS = 42.0f;

    CentipedeBodyConnector();

    /// The two parts it joins.
    engine::Handle<Enemy> parts[2];
    engine::Color polygon_color;
    engine::Color edge_color;

    /// Fades the band out.
    void disappear();
    double get_opacity() const { return opacity_; }
    const std::vector<engine::Vec2>& get_polygon() const { return polygon_; }

    /// The band's outline for two bodies (positions and horizontal sprite scales), in level coordinates.
    static std::vector<engine::Vec2> band_points(engine::Vec2 a, float a_scale, engine::Vec2 b, float b_scale);

protected:
    void _enter_tree() override;
    void _physics_process(double delta) override;
    void _draw(engine::Canvas& canvas) override;

private:
    std::vector<engine::Vec2> polygon_;
    double opacity_ = 1.0;
    double opacity_target_ = 1.0;
};
