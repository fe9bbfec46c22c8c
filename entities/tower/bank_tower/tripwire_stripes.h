#pragma once
// TripwireStripes: the striped square that marks a bank tower's tripwire.
// Diagonal stripes and a border, drawn from the same parameters a stripes
// shader takes ("color_stripe", "border_color", "color_gap"); centred on the
// node.

#include "engine/render/material_params.h"
#include "engine/scene/node2d.h"

namespace engine {
class Canvas;
}

class TripwireStripes : public engine::Node2D {
    ENGINE_CLASS(TripwireStripes, engine::Node2D)

public:
    static constexpr float STRIPE_WIDTH = 9.0f;
    static constexpr float BORDER_WIDTH = 4.0f;

    TripwireStripes();

    /// Side of the square, in units.
    float size = 76.8f;

    /// The stripes' parameters, by name.
    const engine::MaterialParams& get_params() const { return params_; }
    void set_color(const char* name, engine::Color color);
    engine::Color get_color(const char* name) const;

protected:
    void _draw(engine::Canvas& canvas) override;

private:
    engine::MaterialParams params_;
};
