#pragma once
// CircleHighlight: the pulsing, turning ring behind a milestone tile that can
// be claimed now.

#include "gameplay/upgrade_tree/tile_highlight.h"

class CircleHighlight : public TileHighlight {
    ENGINE_CLASS(CircleHighlight, TileHighlight)

public:
    using TileHighlight::TileHighlight;
    static constexpr float RADIUS = 92.0f;

    /// Turn and breath at time `t` seconds since the program started.
    static float rotation_at(double t);
    static float scale_at(double t);

protected:
    float breath(double t) const override { return scale_at(t); }
    std::optional<float> turn(double t) const override { return rotation_at(t); }
    void draw_shape(engine::Canvas& canvas, engine::Color color) const override;
};
