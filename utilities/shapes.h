#pragma once
// Point lists that the game draws as flat polygons and polylines, and the
// operations that move them about. Screen coordinates: y grows downward and a
// positive angle turns clockwise on screen. Makers centre their shape on the
// origin. No state; every operation returns a new list.

#include <numbers>
#include <utility>
#include <vector>

#include "engine/math/rect2.h"
#include "engine/math/vec2.h"

class Shapes {
public:
    using Points = std::vector<engine::Vec2>;
    /// A filled area: its outline and the outlines of the holes inside it.
    struct Region {
        Points outer;
        std::vector<Points> holes;
        bool operator==(const Region&) const = default;
    };

    // --- Makers ------------------------------------------------------------
    /// segments + 1 points from (radius, 0), clockwise on screen; closed.
    static Points circle(float radius, int segments = 32);
    /// Outer ring clockwise, then inner ring counter-clockwise, meeting on +x: 2 * (segments + 1) points.
    static Points donut(float inner_radius, float outer_radius, int segments = 32);
    /// Apex up, base down; three points, not closed.
    static Points triangle(float width, float height);
    /// Top-left, top-right, bottom-right, bottom-left, top-left again.
    static Points rectangle(float width, float height);
    /// `segments` points from start_angle to end_angle, both included; needs segments >= 2.
    static Points partial_circle(float radius, float start_angle = 0.0f, float end_angle = std::numbers::pi_v<float>,
                                 int segments = 32);
    /// Closed outline of 4 * corner_segments + 1 points from (-w/2, -h/2 + r), clockwise.
    static Points rounded_rectangle(float width, float height, float corner_radius, int corner_segments = 32);
    /// Open outline (4 * corner_segments + 2 points) turned a quarter so the gap sits centred in its top side.
    static Points rounded_rectangle_with_top_hole(float width, float height, float corner_radius, float hole_width,
                                                  int corner_segments = 32);
    /// Closed outline with radii top-left, top-right, bottom-right, bottom-left (missing ones are sharp).
    static Points rounded_rectangle_per_corner(float width, float height, const std::vector<float>& corner_radii,
                                               int corner_segments = 32);

    // --- Transforms ----------------------------------------------------------
    static Points translate(const Points& points, engine::Vec2 translation);
    /// Turned by `angle` radians (clockwise on screen) about `anchor`.
    static Points rotate(const Points& points, float angle, engine::Vec2 anchor = {});
    /// Scaled component by component about the origin.
    static Points scale(const Points& points, engine::Vec2 scale_vector);

    // --- Polygon operations and vector tests ---------------------------------
    /// Repeatedly replaces two polygons whose union is one hole-free polygon by that union.
    /// Untouched polygons keep their order; unions follow them. Slow on many polygons: not per frame.
    static std::vector<Points> merge_all(const std::vector<Points>& polygons);
    /// The union of all polygons at once, as regions with their holes (a ring of
    /// polygons around open ground gives one region with one hole). Outlines run
    /// clockwise on screen, holes the other way; the order is stable for equal input.
    static std::vector<Region> unite(const std::vector<Points>& polygons);
    /// The part of `region` inside `rect`, as outlines; hole-free when every hole of the
    /// region spans the rectangle's height (a grid row of a region of cell squares).
    static std::vector<Points> clip_to_rect(const Region& region, const engine::Rect2& rect);
    /// What is left of `subject` after cutting away `clip`: zero or more hole-free pieces.
    static std::vector<Points> difference(const Points& subject, const Points& clip);
    /// Smallest axis-aligned rectangle around the points; an empty list warns and gives an empty rectangle.
    static engine::Rect2 bounding_rect(const Points& points);
    /// Points strictly below the bounding rectangle's centre line moved down by `height`.
    static Points extrude_polygon(const Points& polygon, float height);
    /// The outline split where its edges turn between facing `reference_normal` and facing away.
    static std::pair<Points, Points> split_by_normal_orientation(const Points& polygon, engine::Vec2 reference_normal);
    /// Same direction, length increased by `grow_by`; zero stays zero.
    static engine::Vec2 grow_vector(engine::Vec2 vector, float grow_by);
    /// True when either component is within `tolerance` of 0.
    static bool is_cardinal_vector(engine::Vec2 vector, float tolerance = 0.01f);

    // --- Polylines -----------------------------------------------------------
    /// Sum of segment lengths; 0 for fewer than two points.
    static float line_length(const Points& points);
    /// The middle point by index (mean of the two middle ones for an even count).
    static engine::Vec2 line_midpoint(const Points& points);
    /// The point at distance `t` (a length, not a fraction) along the path; past the end, the last point.
    static engine::Vec2 point_on_path(const Points& path, float t);
    /// The polyline with `start` cut off its beginning and `end` off its end (lengths).
    static Points shorten_line(const Points& points, float start, float end);
    /// Moved sideways by `offset_distance`: positive is to the left of travel as seen on screen.
    static Points offset_line(const Points& line_points, float offset_distance);
    static Points offset_line_from_points(const Points& line_points, float offset_distance) {
        return offset_line(line_points, offset_distance);
    }
    /// Uniform Catmull-Rom through the points, `resolution` samples per span.
    static Points catmull_rom_spline(const Points& points, int resolution = 5, bool extrapolate_end_points = true);
    /// Closed outline around a thick polyline with rounded ends, overlapping a little where it closes.
    static Points line_outline(const Points& line_points, float fill_width, float outline_width);
    static engine::Vec2 quadratic_bezier(engine::Vec2 p0, engine::Vec2 p1, engine::Vec2 p2, float t);
    /// `segments` points of the curve, both ends included; needs segments >= 2.
    static Points quadratic_bezier_points(engine::Vec2 p0, engine::Vec2 p1, engine::Vec2 p2, int segments);
};
