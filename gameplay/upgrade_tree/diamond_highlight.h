#pragma once
// DiamondHighlight: the pulsing diamond outline behind an artifact tile that
// can be claimed now. It does not turn; it breathes on the same clock as the
// ring, so every highlight on the screen pulses in step.

#include <vector>

#include "gameplay/upgrade_tree/tile_highlight.h"

class DiamondHighlight : public TileHighlight {
    ENGINE_CLASS(DiamondHighlight, TileHighlight)

public:
    using TileHighlight::TileHighlight;
    /// The outline: a rounded square of this side and corner radius, turned 45 degrees.
    static constexpr float SIDE = 176.584f;
    static constexpr float CORNER_RADIUS = 20.0f;

    /// Breath at time `t` seconds since the program started.
    static float scale_at(double t);

protected:
    float breath(double t) const override { return scale_at(t); }
    void on_appear() override;
    void draw_shape(engine::Canvas& canvas, engine::Color color) const override;

private:
    std::vector<engine::Vec2> line_;
};
