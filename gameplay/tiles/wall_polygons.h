#pragma once
// WallPolygons: a group of the map layer's wall regions (outline and holes)
// drawn filled in one colour.

#include <vector>

#include "engine/math/color.h"
#include "engine/scene/node2d.h"
#include "utilities/shapes.h"

class WallPolygons : public engine::Node2D {
    ENGINE_CLASS(WallPolygons, engine::Node2D)

public:
    /// Filled regions (tops or edges).
    void set_regions(std::vector<Shapes::Region> regions, engine::Color color);
    const std::vector<Shapes::Region>& regions() const { return regions_; }

    void _draw(engine::Canvas& canvas) override;

private:
    std::vector<Shapes::Region> regions_;
    engine::Color color_{1, 1, 1, 1};
};
