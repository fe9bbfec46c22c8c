#pragma once
// WallBuilder: the wall polygons of a map, made from its WALL cells. Wall tops
// are the cell squares with rounded convex corners, plus concave fillets in the
// open cells beside inner corners, united into regions (holes kept where walls
// enclose floor). Edges are the tops moved down; occluders are the edges'
// rings (outlines and holes); collision is the union of the plain squares.

#include <vector>

#include "engine/tiles/tile_layer.h"
#include "utilities/shapes.h"

class WallBuilder {
public:
    struct Result {
        std::vector<Shapes::Region> tops;
        std::vector<Shapes::Region> edges;
        /// Every ring of every edge region (outlines and holes).
        std::vector<Shapes::Points> occluders;
        std::vector<Shapes::Region> collision;
        /// The collision regions as hole-free outlines for the shape queries: a region
        /// without holes as it is, one with holes cut into its rows of cells.
        std::vector<Shapes::Points> collision_pieces;
        bool operator==(const Result&) const = default;
    };

    /// Builds the walls of `layer`; `cell_size` world units per cell, `corner_radius`
    /// for rounded corners and fillets, `edge_drop` the edges' and occluders' shift down.
    static Result build(const engine::TileLayer& layer, float cell_size, float corner_radius, float edge_drop);
};
