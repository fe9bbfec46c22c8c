/*
 * Keeps the regions and colour it was last given and fills them on every redraw.
 */
#include "gameplay/tiles/wall_polygons.h"

#include "engine/render/canvas.h"

ENGINE_REGISTER_CLASS(WallPolygons)

void WallPolygons::set_regions(std::vector<Shapes::Region> regions, engine::Color color) {
    regions_ = std::move(regions);
    color_ = color;
    queue_redraw();
}

void WallPolygons::_draw(engine::Canvas& canvas) {
    for (const Shapes::Region& region : regions_) {
        // Fewer than three points enclose no area, so the region is skipped along with its holes.
        if (region.outer.size() < 3) continue;
        if (region.holes.empty()) canvas.draw_polygon(region.outer, color_);
        else canvas.draw_polygon_with_holes(region.outer, region.holes, color_);
    }
}
