#include "gameplay/tiles/wall_builder.h"

#include <array>

namespace {

using engine::Vec2;
using engine::Vec2i;

bool is_wall(const engine::TileLayer& layer, Vec2i cell) { return layer.get_string(cell, "type") == "WALL"; }

// Corners in the order top-left, top-right, bottom-right, bottom-left, each with
// its two orthogonal neighbours: left and up, up and right, right and down, down and left.
constexpr std::array<std::array<Vec2i, 2>, 4> CORNER_NEIGHBOURS = {{
    {Vec2i{-1, 0}, Vec2i{0, -1}},
    {Vec2i{0, -1}, Vec2i{1, 0}},
    {Vec2i{1, 0}, Vec2i{0, 1}},
    {Vec2i{0, 1}, Vec2i{-1, 0}},
}};

Shapes::Points cell_square(Vec2i cell, float size, const std::vector<float>& radii) {
    Vec2 centre = cell.to_vec2() * size + Vec2(size, size) * 0.5f;
    return Shapes::translate(Shapes::rounded_rectangle_per_corner(size, size, radii), centre);
}

// The closing point repeats the first; clipper and the triangulator want it once.
Shapes::Points open_ring(Shapes::Points ring) {
    if (ring.size() > 1 && ring.front().is_equal_approx(ring.back(), 1e-4f)) ring.pop_back();
    return ring;
}

Shapes::Region moved(const Shapes::Region& region, Vec2 by) {
    Shapes::Region out{Shapes::translate(region.outer, by), {}};
    for (const auto& hole : region.holes) out.holes.push_back(Shapes::translate(hole, by));
    return out;
}

} // namespace

WallBuilder::Result WallBuilder::build(const engine::TileLayer& layer, float cell_size, float corner_radius,
                                       float edge_drop) {
    std::vector<Shapes::Points> pieces;
    std::vector<Shapes::Points> squares;
    layer.for_each_cell([&](Vec2i cell, const engine::CellData& data) {
        if (data.get_string("type") != "WALL") return;
        std::vector<float> radii(4, 0.0f);
        for (int i = 0; i < 4; ++i) {
            bool open_a = !is_wall(layer, cell + CORNER_NEIGHBOURS[i][0]);
            bool open_b = !is_wall(layer, cell + CORNER_NEIGHBOURS[i][1]);
            if (open_a && open_b) radii[i] = corner_radius;
        }
        pieces.push_back(open_ring(cell_square(cell, cell_size, radii)));
        squares.push_back(open_ring(cell_square(cell, cell_size, {})));
    });

    // Fillets: an open cell whose corner has walls on both sides gets that corner
    // filled with what its square loses when the corner is rounded.
    engine::CellRect bounds = layer.used_rect();
    for (int y = bounds.position.y; y < bounds.position.y + bounds.size.y; ++y) {
        for (int x = bounds.position.x; x < bounds.position.x + bounds.size.x; ++x) {
            Vec2i cell{x, y};
            if (is_wall(layer, cell)) continue;
            std::vector<float> radii(4, 0.0f);
            bool any = false;
            for (int i = 0; i < 4; ++i) {
                if (is_wall(layer, cell + CORNER_NEIGHBOURS[i][0]) && is_wall(layer, cell + CORNER_NEIGHBOURS[i][1])) {
                    radii[i] = corner_radius;
                    any = true;
                }
            }
            if (!any) continue;
            for (auto& piece : Shapes::difference(open_ring(cell_square(cell, cell_size, {})),
                                                  open_ring(cell_square(cell, cell_size, radii))))
                pieces.push_back(std::move(piece));
        }
    }

    Result result;
    result.tops = Shapes::unite(pieces);
    for (const Shapes::Region& top : result.tops) {
        result.edges.push_back(moved(top, {0.0f, edge_drop}));
        const Shapes::Region& edge = result.edges.back();
        // The occluders stand where the edges are, so shadows start at the wall's foot.
        result.occluders.push_back(edge.outer);
        for (const auto& hole : edge.holes) result.occluders.push_back(hole);
    }
    result.collision = Shapes::unite(squares);
    for (const Shapes::Region& region : result.collision) {
        if (region.holes.empty()) {
            result.collision_pieces.push_back(region.outer);
            continue;
        }
        // The squares' holes run along cell lines, so each row of the region is hole-free.
        engine::Rect2 box = Shapes::bounding_rect(region.outer);
        for (float y = box.position.y; y < box.end().y - 0.5f; y += cell_size)
            for (auto& piece : Shapes::clip_to_rect(region, engine::Rect2(box.position.x, y, box.size.x, cell_size)))
                result.collision_pieces.push_back(std::move(piece));
    }
    return result;
}
