/*
 * Builds 2D outlines as point lists and transforms, combines, measures and resamples them; y grows
 * downward, so "top" means smaller y. The functions keep no state between calls and return new
 * lists instead of changing their arguments. Makers build on one another: partial_circle supplies
 * the arcs of the rounded rectangles and the end caps of line_outline. Polygon operations check
 * that the coordinates are in range, convert them to Clipper's integer grid, run one boolean
 * operation and convert back, so their results are rounded to a thousandth of a unit. Unusable
 * input mostly logs a warning and gives an empty or unchanged result.
 */
#include "utilities/shapes.h"

#include <polyclipping/clipper.hpp>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "engine/core/log.h"

using engine::Vec2;

namespace {

constexpr float PI = std::numbers::pi_v<float>;
constexpr float TAU = 2.0f * PI;

// Clipper works on integers; a thousandth of a unit is finer than any shape we draw.
constexpr double CLIP_SCALE = 1000.0;

// Rounds each coordinate to the nearest grid step: 1.2346 becomes 1235. The integer conversion has
// no meaningful result for NaN or infinity, so callers run finite_points first.
ClipperLib::Path to_clip_path(const Shapes::Points& points) {
    ClipperLib::Path path;
    path.reserve(points.size());
    for (Vec2 p : points)
        path.emplace_back(ClipperLib::cInt(std::llround(p.x * CLIP_SCALE)), ClipperLib::cInt(std::llround(p.y * CLIP_SCALE)));
    return path;
}

Shapes::Points from_clip_path(const ClipperLib::Path& path) {
    Shapes::Points points;
    points.reserve(path.size());
    for (const auto& p : path) points.emplace_back(float(p.X / CLIP_SCALE), float(p.Y / CLIP_SCALE));
    return points;
}

// Precondition check for to_clip_path. An empty list passes, so callers handle size separately.
bool finite_points(const Shapes::Points& points) {
    return std::all_of(points.begin(), points.end(), [](Vec2 p) {
        // Beyond this the scaled coordinates leave Clipper's range.
        return std::isfinite(p.x) && std::isfinite(p.y) && std::fabs(p.x) < 1e9f && std::fabs(p.y) < 1e9f;
    });
}

// Union of two polygons, or nothing when it is not exactly one hole-free polygon.
bool union_of(const Shapes::Points& a, const Shapes::Points& b, Shapes::Points& out) {
    // The two polygons go in as subject and clip, so their windings are counted separately and may
    // run in opposite directions.
    ClipperLib::Clipper clipper;
    clipper.AddPath(to_clip_path(a), ClipperLib::ptSubject, true);
    clipper.AddPath(to_clip_path(b), ClipperLib::ptClip, true);
    ClipperLib::Paths solution;
    if (!clipper.Execute(ClipperLib::ctUnion, solution, ClipperLib::pftNonZero, ClipperLib::pftNonZero)) return false;
    // Two separate polygons give two paths, and an outline with a hole also gives two, so a count
    // of one rules out both. `out` is left untouched on failure.
    if (solution.size() != 1) return false;
    out = from_clip_path(solution.front());
    return true;
}

// Polygons whose boxes neither overlap nor touch cannot unite into one; this
// skips most of the clipping work when a map's cells are merged.
bool boxes_touch(const engine::Rect2& a, const engine::Rect2& b) {
    // Rounding to the grid can move each edge by 0.0005, so edges 0.001 apart may meet once
    // converted. Two grid steps (0.002) of slack keep such pairs from being skipped.
    constexpr float SLACK = float(2.0 / CLIP_SCALE);
    return a.position.x <= b.end().x + SLACK && b.position.x <= a.end().x + SLACK &&
           a.position.y <= b.end().y + SLACK && b.position.y <= a.end().y + SLACK;
}

// Gives 1, 0 or -1; zero has a sign of its own, which split_by_normal_orientation relies on for
// edges that face neither way.
int sign_of(float v) { return (v > 0.0f) - (v < 0.0f); }

} // namespace

// --- Makers ------------------------------------------------------------------

Shapes::Points Shapes::circle(float radius, int segments) {
    if (segments < 1) {
        engine::log_warning("Shapes::circle: needs at least one segment, got " + std::to_string(segments));
        return {};
    }
    Points points;
    points.reserve(segments + 1);
    for (int i = 0; i <= segments; ++i) points.push_back(Vec2::from_angle(i * TAU / segments) * radius);
    return points;
}

Shapes::Points Shapes::donut(float inner_radius, float outer_radius, int segments) {
    Points points = circle(outer_radius, segments);
    if (points.empty()) return points;
    // The inner ring runs at negative angles, against the outer one, so both form a single
    // outline. The outer ring ends at angle 0 and the inner one starts there, which makes the
    // joining seam a straight radial line walked out and back.
    for (int i = 0; i <= segments; ++i) points.push_back(Vec2::from_angle(-i * TAU / segments) * inner_radius);
    return points;
}

// Three points with the apex at the top; unlike rectangle, the first point is not repeated at the
// end.
Shapes::Points Shapes::triangle(float width, float height) {
    return {{-width / 2, height / 2}, {0, -height / 2}, {width / 2, height / 2}};
}

// Five points, the last repeating the first. The rounded rectangles index the first four as
// top-left, top-right, bottom-right, bottom-left, so this order must stay in step with
// corner_angle.
Shapes::Points Shapes::rectangle(float width, float height) {
    float w = width / 2, h = height / 2;
    return {{-w, -h}, {w, -h}, {w, h}, {-w, h}, {-w, -h}};
}

// Here `segments` counts points, not gaps, and both end angles are included: 3 segments from 0 to
// PI give 0, PI/2 and PI. Dividing by segments - 1 is why at least two are required. An end angle
// below the start angle runs the arc the other way.
Shapes::Points Shapes::partial_circle(float radius, float start_angle, float end_angle, int segments) {
    if (segments < 2) {
        engine::log_warning("Shapes::partial_circle: needs at least two segments, got " + std::to_string(segments));
        return {};
    }
    Points points;
    points.reserve(segments);
    for (int i = 0; i < segments; ++i) {
        float angle = start_angle + (end_angle - start_angle) * float(i) / float(segments - 1);
        points.push_back(Vec2(radius, 0).rotated(angle));
    }
    return points;
}

namespace {
// Corner i (top-left, top-right, bottom-right, bottom-left) arcs a quarter around this angle.
float corner_angle(int i) { return -3.0f * PI / 4.0f + i * PI / 2.0f; }
} // namespace

Shapes::Points Shapes::rounded_rectangle(float width, float height, float corner_radius, int corner_segments) {
    // Shrinking the rectangle by the radius on each side leaves the arc centres, not the outer
    // corners: 100 by 60 with radius 10 gives centres at (±40, ±20). The first arc then runs from
    // (-50, -20) to (-40, -30).
    Points corners = rectangle(width - 2 * corner_radius, height - 2 * corner_radius);
    Points points;
    // The clamp keeps a negative count from turning into a huge unsigned size. With fewer than two
    // segments partial_circle yields no points, and the outline stays empty.
    points.reserve(4 * std::max(corner_segments, 0) + 1);
    for (int i = 0; i < 4; ++i) {
        float a = corner_angle(i);
        for (Vec2 p : partial_circle(corner_radius, a - PI / 4, a + PI / 4, corner_segments))
            points.push_back(p + corners[i]);
    }
    if (!points.empty()) points.push_back(points.front());
    return points;
}

Shapes::Points Shapes::rounded_rectangle_with_top_hole(float width, float height, float corner_radius,
                                                       float hole_width, int corner_segments) {
    Points outline = rounded_rectangle(width, height, corner_radius, corner_segments);
    if (outline.size() < 2) return outline;
    // The closed outline begins and ends on the left edge. Its closing point is replaced by one
    // moved up from the bottom-left arc, and a new first point is placed below the top-left arc,
    // which leaves the left edge open between them. Height 100 and hole width 40 give a shift of
    // 30.
    const float shift = height / 2 - hole_width / 2;
    outline.back() = outline[outline.size() - 2] + Vec2(0, -shift);
    outline.insert(outline.begin(), outline.front() + Vec2(0, shift));
    // A quarter turn brings the open left edge to the top. It also swaps the extents: `height`
    // becomes the horizontal size of the result and `width` the vertical one.
    return rotate(outline, PI / 2);
}

Shapes::Points Shapes::rounded_rectangle_per_corner(float width, float height, const std::vector<float>& corner_radii,
                                                    int corner_segments) {
    Points corners = rectangle(width, height);
    Points points;
    for (int i = 0; i < 4; ++i) {
        // Corners without an entry in the list get radius 0, which keeps the plain corner point.
        float radius = i < int(corner_radii.size()) ? corner_radii[i] : 0.0f;
        Vec2 corner = corners[i];
        if (radius > 0.0f) {
            // The signs of the corner point away from the middle, so subtracting them moves the
            // centre inward: corner (-50, -30) with radius 10 gives (-40, -20).
            Vec2 centre = corner - Vec2(float(sign_of(corner.x)), float(sign_of(corner.y))) * radius;
            float a = corner_angle(i);
            for (Vec2 p : partial_circle(radius, a - PI / 4, a + PI / 4, corner_segments)) points.push_back(p + centre);
        } else {
            points.push_back(corner);
        }
    }
    points.push_back(points.front());
    return points;
}

// --- Transforms --------------------------------------------------------------

Shapes::Points Shapes::translate(const Points& points, Vec2 translation) {
    Points out;
    out.reserve(points.size());
    for (Vec2 p : points) out.push_back(p + translation);
    return out;
}

// Moving the anchor to the origin and back makes it the fixed point of the turn.
Shapes::Points Shapes::rotate(const Points& points, float angle, Vec2 anchor) {
    Points out;
    out.reserve(points.size());
    for (Vec2 p : points) out.push_back((p - anchor).rotated(angle) + anchor);
    return out;
}

Shapes::Points Shapes::scale(const Points& points, Vec2 scale_vector) {
    Points out;
    out.reserve(points.size());
    for (Vec2 p : points) out.push_back(p * scale_vector);
    return out;
}

// --- Polygon operations ------------------------------------------------------

std::vector<Shapes::Points> Shapes::merge_all(const std::vector<Points>& polygons) {
    // One out-of-range polygon stops the whole merge and the input comes back as it was; unite, in
    // contrast, drops just the offending polygon.
    if (polygons.size() < 2) return polygons;
    for (const auto& polygon : polygons) {
        if (!finite_points(polygon)) {
            engine::log_warning("Shapes::merge_all: polygon with coordinates out of range; nothing merged");
            return polygons;
        }
    }
    std::vector<Points> list = polygons;
    std::vector<engine::Rect2> boxes;
    // `boxes` runs parallel to `list`, so each erase and push must be done on both. Empty polygons
    // get a default box, which avoids bounding_rect's warning, and the pair loop skips them.
    for (const auto& polygon : list) boxes.push_back(polygon.empty() ? engine::Rect2() : bounding_rect(polygon));
    bool merged = true;
    // Each merge replaces two polygons with one at the end of the list and then restarts the
    // search, since the indices are stale and the larger polygon may now reach ones already tried.
    // The list shrinks by one each time, so the loop ends. Pairs whose union would have a hole
    // stay separate.
    while (merged) {
        merged = false;
        for (size_t i = 0; i < list.size() && !merged; ++i) {
            for (size_t j = 0; j < list.size() && !merged; ++j) {
                if (i == j || list[i].empty() || list[j].empty() || !boxes_touch(boxes[i], boxes[j])) continue;
                Points united;
                if (!union_of(list[i], list[j], united)) continue;
                // The higher index goes first; erasing the lower one first would shift the other
                // polygon down by one place.
                for (size_t k : {std::max(i, j), std::min(i, j)}) {
                    list.erase(list.begin() + k);
                    boxes.erase(boxes.begin() + k);
                }
                boxes.push_back(bounding_rect(united));
                list.push_back(std::move(united));
                merged = true;
            }
        }
    }
    return list;
}

namespace {
// Outer outlines of a clipper tree as regions, each with its holes; islands
// inside holes become regions of their own.
void collect_regions(const ClipperLib::PolyNode& node, std::vector<Shapes::Region>& out) {
    // Levels of the tree alternate between outlines and holes, so the recursion on a hole finds
    // the islands inside it. Those are added before the region around them, so the order of the
    // result says nothing about nesting. Points are copied, so the regions outlive the tree.
    for (const ClipperLib::PolyNode* child : node.Childs) {
        if (child->IsHole()) continue;
        Shapes::Region region;
        region.outer = from_clip_path(child->Contour);
        for (const ClipperLib::PolyNode* hole : child->Childs) {
            region.holes.push_back(from_clip_path(hole->Contour));
            collect_regions(*hole, out);
        }
        out.push_back(std::move(region));
    }
}
} // namespace

// All polygons go in as subjects, so their windings add up under the non-zero rule. Overlapping
// polygons must therefore run in the same direction: +1 and -1 would cancel to 0 and count as
// outside.
std::vector<Shapes::Region> Shapes::unite(const std::vector<Points>& polygons) {
    ClipperLib::Clipper clipper;
    for (const Points& polygon : polygons) {
        if (polygon.size() < 3) continue;
        if (!finite_points(polygon)) {
            engine::log_warning("Shapes::unite: polygon with coordinates out of range; left out");
            continue;
        }
        clipper.AddPath(to_clip_path(polygon), ClipperLib::ptSubject, true);
    }
    ClipperLib::PolyTree tree;
    if (!clipper.Execute(ClipperLib::ctUnion, tree, ClipperLib::pftNonZero, ClipperLib::pftNonZero)) return {};
    std::vector<Region> out;
    collect_regions(tree, out);
    return out;
}

// The result is a flat list: a hole lying wholly inside the rectangle comes back as a path of its
// own, wound against the outline around it. Holes with too few points or with coordinates out of
// range are ignored without a warning.
std::vector<Shapes::Points> Shapes::clip_to_rect(const Region& region, const engine::Rect2& rect) {
    if (region.outer.size() < 3) return {};
    if (!finite_points(region.outer)) {
        engine::log_warning("Shapes::clip_to_rect: polygon with coordinates out of range; nothing kept");
        return {};
    }
    ClipperLib::Clipper clipper;
    clipper.AddPath(to_clip_path(region.outer), ClipperLib::ptSubject, true);
    for (const Points& hole : region.holes)
        if (hole.size() >= 3 && finite_points(hole)) clipper.AddPath(to_clip_path(hole), ClipperLib::ptSubject, true);
    const Vec2 a = rect.position, b = rect.end();
    clipper.AddPath(to_clip_path({a, {b.x, a.y}, b, {a.x, b.y}}), ClipperLib::ptClip, true);
    ClipperLib::Paths solution;
    // Even-odd: the holes cut the outline whatever their winding.
    if (!clipper.Execute(ClipperLib::ctIntersection, solution, ClipperLib::pftEvenOdd, ClipperLib::pftNonZero))
        return {};
    std::vector<Points> out;
    for (const auto& path : solution)
        if (path.size() >= 3) out.push_back(from_clip_path(path));
    return out;
}

// A clip polygon wholly inside the subject gives two paths, the outline and the hole, with
// opposite winding. A clip of fewer than three points cuts nothing, but the subject still passes
// through the integer grid.
std::vector<Shapes::Points> Shapes::difference(const Points& subject, const Points& clip) {
    if (subject.size() < 3) return {};
    if (!finite_points(subject) || !finite_points(clip)) {
        engine::log_warning("Shapes::difference: polygon with coordinates out of range; subject kept");
        return {subject};
    }
    ClipperLib::Clipper clipper;
    clipper.AddPath(to_clip_path(subject), ClipperLib::ptSubject, true);
    if (clip.size() >= 3) clipper.AddPath(to_clip_path(clip), ClipperLib::ptClip, true);
    ClipperLib::Paths solution;
    if (!clipper.Execute(ClipperLib::ctDifference, solution, ClipperLib::pftNonZero, ClipperLib::pftNonZero)) return {};
    std::vector<Points> out;
    for (const auto& path : solution)
        if (path.size() >= 3) out.push_back(from_clip_path(path));
    return out;
}

engine::Rect2 Shapes::bounding_rect(const Points& points) {
    if (points.empty()) {
        engine::log_warning("Shapes::bounding_rect: no points");
        return {};
    }
    // Starting from the first point instead of zero keeps the origin out of the box when the
    // points lie away from it.
    Vec2 lo = points.front(), hi = points.front();
    for (Vec2 p : points) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    return {lo, hi - lo};
}

Shapes::Points Shapes::extrude_polygon(const Points& polygon, float height) {
    if (polygon.empty()) return {};
    // The centre is taken before any point moves. Points below it go down by `height` and those on
    // it or above stay: a square from y 0 to 10 extruded by 5 ends at 15.
    const float centre_y = bounding_rect(polygon).center().y;
    Points out = polygon;
    for (Vec2& p : out)
        if (p.y > centre_y) p.y += height;
    return out;
}

// Cuts the outline where its edges change from facing one side of the reference to the other.
// `first` is the first run facing opposite to edge 0, `second` is the rest, wrapping past the end
// of the list. Both contain the two points where they meet. With further changes of facing, just
// that first run is split off.
std::pair<Shapes::Points, Shapes::Points> Shapes::split_by_normal_orientation(const Points& polygon,
                                                                              Vec2 reference_normal) {
    const int n = int(polygon.size());
    if (n < 2) return {polygon, {}};
    std::vector<int> signs(n);
    for (int i = 0; i < n; ++i) {
        // Edge i joins point i to the one before it, so edge 0 is the closing edge from the last
        // point.
        Vec2 edge = (polygon[(i + n - 1) % n] - polygon[i]).normalized();
        signs[i] = sign_of(edge.orthogonal().dot(reference_normal));
    }
    int first_opposite = -1;
    // The second test matters when signs[0] is 0: zero equals its own negation and would otherwise
    // count as opposite. In that case the polygon comes back whole.
    for (int i = 1; i < n && first_opposite < 0; ++i)
        if (signs[i] == -signs[0] && signs[i] != signs[0]) first_opposite = i;
    if (first_opposite < 0) return {polygon, {}}; // faces one way all round
    const int start = first_opposite - 1;
    int back = n; // no return to the first facing: the run ends with the outline
    for (int i = start + 1; i < n; ++i)
        if (signs[i] == signs[0]) {
            back = i;
            break;
        }
    const int end = back - 1;
    // For signs +, +, -, - the start is 1 and the end is 3: `first` holds points 1, 2, 3 and
    // `second` holds 3, 0, 1. Edges with sign 0 inside the run do not end it.
    Points first(polygon.begin() + start, polygon.begin() + end + 1);
    Points second(polygon.begin() + end, polygon.end());
    second.insert(second.end(), polygon.begin(), polygon.begin() + start);
    second.push_back(polygon[start]);
    return {first, second};
}

// Changes the length and keeps the direction: (3, 4) grown by 5 gives (6, 8). A negative amount
// larger than the length flips the vector. A zero vector has no direction to grow in and stays
// zero.
Vec2 Shapes::grow_vector(Vec2 vector, float grow_by) {
    if (vector.length_squared() == 0.0f) return {};
    return vector.normalized() * (vector.length() + grow_by);
}

// One component near zero is enough, so the zero vector passes too. The tolerance is absolute, not
// relative to length, so very short vectors pass in any direction.
bool Shapes::is_cardinal_vector(Vec2 vector, float tolerance) {
    return std::fabs(vector.x) < tolerance || std::fabs(vector.y) < tolerance;
}

// --- Polylines ---------------------------------------------------------------

float Shapes::line_length(const Points& points) {
    float length = 0.0f;
    for (size_t i = 1; i < points.size(); ++i) length += points[i - 1].distance_to(points[i]);
    return length;
}

// The middle by index, not by distance: points at x 0, 1 and 10 give 1. An even count averages the
// two middle points.
Vec2 Shapes::line_midpoint(const Points& points) {
    const size_t n = points.size();
    if (n == 0) {
        engine::log_warning("Shapes::line_midpoint: no points");
        return {};
    }
    if (n % 2 == 0) return (points[n / 2 - 1] + points[n / 2]) * 0.5f;
    return points[n / 2];
}

namespace {
// The point `distance` from `from` toward `to`, given the segment's length.
Vec2 along(Vec2 from, Vec2 to, float distance, float segment_length) {
    // Coincident points would otherwise divide by zero.
    if (segment_length <= 0.0f) return from;
    return from.lerp(to, distance / segment_length);
}
} // namespace

// `t` is a distance in units, not a fraction. On (0,0), (10,0), (10,10) a `t` of 15 passes the
// first segment and lands 5 into the second, at (10, 5). Beyond the end the last point is
// returned.
Vec2 Shapes::point_on_path(const Points& path, float t) {
    if (path.empty()) {
        engine::log_warning("Shapes::point_on_path: no points");
        return {};
    }
    float walked = 0.0f;
    for (size_t i = 1; i < path.size(); ++i) {
        float segment = path[i - 1].distance_to(path[i]);
        if (walked + segment >= t) return along(path[i - 1], path[i], t - walked, segment);
        walked += segment;
    }
    return path.back();
}

Shapes::Points Shapes::shorten_line(const Points& points, float start, float end) {
    const size_t n = points.size();
    if (n < 2) return points;
    // Cut the beginning: a cut longer than the line leaves its last point.
    Points cut{points.back()};
    float walked = 0.0f;
    for (size_t i = 0; i + 1 < n; ++i) {
        float segment = points[i].distance_to(points[i + 1]);
        if (walked + segment >= start) {
            cut.assign(1, along(points[i], points[i + 1], start - walked, segment));
            cut.insert(cut.end(), points.begin() + i + 1, points.end());
            break;
        }
        walked += segment;
    }
    // Cut the end, walking the given segments backwards.
    walked = 0.0f;
    // Each segment the end cut enters removes one point from the tail of `cut`. For x 0, 10, 20,
    // 30 with start 5 and end 15, `cut` is 5, 10, 20, 30; two segments are entered, so 5, 10
    // remain and 15 is added. If the start cut has left no more points than that, the end point
    // alone remains.
    size_t segments_walked = 0;
    for (size_t j = n - 1; j > 0; --j) {
        ++segments_walked;
        float segment = points[j].distance_to(points[j - 1]);
        if (walked + segment >= end) {
            Vec2 last = along(points[j], points[j - 1], end - walked, segment);
            cut.resize(cut.size() > segments_walked ? cut.size() - segments_walked : 0);
            cut.push_back(last);
            return cut;
        }
        walked += segment;
    }
    // The end cut is longer than the line: only the first point is left of it.
    return {cut.front()};
}

Shapes::Points Shapes::offset_line(const Points& line_points, float offset_distance) {
    const size_t n = line_points.size();
    if (n < 2) return line_points;
    auto perpendicular = [&](size_t from, size_t to) {
        return (line_points[to] - line_points[from]).normalized().orthogonal();
    };
    Points out;
    out.reserve(n);
    for (size_t i = 0; i < n; ++i) {
        Vec2 normal;
        if (i == 0) {
            normal = perpendicular(0, 1);
        } else if (i == n - 1) {
            normal = perpendicular(n - 2, n - 1);
        } else {
            Vec2 outgoing = perpendicular(i, i + 1);
            // Inner points move along the normalized average of both normals, so they shift by
            // exactly the offset, with no miter: at a right-angled bend an offset of 10 leaves the
            // joint about 7.07 from each segment's line.
            Vec2 sum = perpendicular(i - 1, i) + outgoing;
            // A path that turns back on itself has no averaged normal.
            normal = sum.length_squared() <= 0.0000001f ? outgoing : sum.normalized();
        }
        out.push_back(line_points[i] + normal * offset_distance);
    }
    return out;
}

Shapes::Points Shapes::catmull_rom_spline(const Points& points, int resolution, bool extrapolate_end_points) {
    Points control = points;
    if (extrapolate_end_points) {
        if (points.size() < 2) {
            engine::log_warning("Shapes::catmull_rom_spline: needs two points to extrapolate its ends");
            return points;
        }
        const size_t n = points.size();
        // The curve runs from the second control point towards the second-last, so mirrored
        // neighbours are added to make it cover the given ends: x 0, 10, 20 becomes -10, 0, 10,
        // 20, 30.
        control.insert(control.begin(), points[0] - (points[1] - points[0]));
        control.push_back(points[n - 1] - (points[n - 2] - points[n - 1]));
    }
    if (resolution < 1) {
        engine::log_warning("Shapes::catmull_rom_spline: resolution must be at least 1, got " +
                            std::to_string(resolution));
        return control;
    }
    // Reached only without extrapolation, which yields at least four points. It also guards the
    // unsigned subtraction in the reserve below.
    if (control.size() < 4) return control;
    Points out;
    out.reserve((control.size() - 3) * resolution);
    for (size_t i = 1; i + 2 < control.size(); ++i) {
        const Vec2 p0 = control[i - 1], p1 = control[i], p2 = control[i + 1], p3 = control[i + 2];
        // `u` stops short of 1 because the next span starts at that point: resolution 4 gives 0,
        // 0.25, 0.5 and 0.75. The end point of the last span is therefore not in the result.
        for (int step = 0; step < resolution; ++step) {
            const float u = float(step) / float(resolution);
            const float u2 = u * u, u3 = u2 * u;
            out.push_back((p1 * 2.0f + (p2 - p0) * u + (p0 * 2.0f - p1 * 5.0f + p2 * 4.0f - p3) * u2 +
                           (-p0 + p1 * 3.0f - p2 * 3.0f + p3) * u3) *
                          0.5f);
        }
    }
    return out;
}

Shapes::Points Shapes::line_outline(const Points& line_points, float fill_width, float outline_width) {
    if (line_points.size() < 2) {
        engine::log_warning("Shapes::line_outline: needs at least two points");
        return {};
    }
    // Centres the stroke so that its inner side meets the edge of the fill: fill 10 and outline 2
    // give 6, and a stroke 2 wide covers 5 to 7.
    const float half = (fill_width + outline_width) / 2.0f;
    Points out;
    auto trace = [&](const Points& pts) {
        const size_t n = pts.size();
        for (size_t i = 0; i < n; ++i) {
            // The last point has no following segment and reuses the direction of the one leading
            // to it.
            Vec2 direction = i + 1 < n ? pts[i + 1] - pts[i] : pts[i] - pts[i - 1];
            out.push_back(pts[i] + direction.normalized().orthogonal() * half);
        }
        // Round the end: a half circle from the last traced point around the end point.
        const Vec2 end = pts.back();
        const float angle = (out.back() - end).angle();
        Points cap = partial_circle(half, angle, angle + PI, 8);
        // The first cap point equals the one just traced and the last is where the trace back
        // begins, so both are skipped to avoid duplicates.
        for (size_t k = 1; k + 1 < cap.size(); ++k) out.push_back(cap[k] + end);
    };
    trace(line_points);
    // Reversing the points flips each direction and with it the normal, so the same code traces
    // the other side and rounds the line's start.
    trace(Points(line_points.rbegin(), line_points.rend()));
    const Vec2 first = out[0], second = out[1];
    out.push_back(first);
    // Running a twentieth past the start makes the closing corner an inner point of the line
    // instead of its end.
    out.push_back(first.lerp(second, 0.05f));
    return out;
}

// Interpolates twice: for (0,0), (10,20), (20,0) at 0.5 the first step gives (5,10) and (15,10),
// the second (10,10). The curve starts at p0 and ends at p2, while p1 only pulls it.
Vec2 Shapes::quadratic_bezier(Vec2 p0, Vec2 p1, Vec2 p2, float t) {
    return p0.lerp(p1, t).lerp(p1.lerp(p2, t), t);
}

// As in partial_circle, `segments` is the number of points and both ends are included: 5 gives t
// 0, 0.25, 0.5, 0.75 and 1. One point would divide by zero.
Shapes::Points Shapes::quadratic_bezier_points(Vec2 p0, Vec2 p1, Vec2 p2, int segments) {
    if (segments < 2) {
        engine::log_warning("Shapes::quadratic_bezier_points: needs at least two segments, got " +
                            std::to_string(segments));
        return {};
    }
    Points out;
    out.reserve(segments);
    for (int i = 0; i < segments; ++i) out.push_back(quadratic_bezier(p0, p1, p2, float(i) / float(segments - 1)));
    return out;
}
