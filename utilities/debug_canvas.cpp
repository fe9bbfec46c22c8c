/*
 * Keeps a list of circles and polylines and redraws it above the game, in the order the shapes
 * were added. Every drawing call ends in add, which hands out the id that clear later uses to
 * remove the shape. The continuous calls remember one id per call site and key in a registry, and
 * the frame calls queue their ids for _process to remove. Both rest on ids not being reused, so an
 * id whose shape is already gone does no harm.
 */
#include "utilities/debug_canvas.h"

#include <algorithm>
#include <numbers>

#include "engine/render/canvas.h"
#include "utilities/console.h"

ENGINE_REGISTER_CLASS(DebugCanvas)

DebugCanvas::DebugCanvas() : engine::Node2D("DebugCanvas") {
    // Frame shapes are removed in _process alone, so if processing stopped they would stay on
    // screen and pile up.
    set_process_mode(engine::Node::ProcessMode::ALWAYS);
}

void DebugCanvas::_ready() {
    set_z_index(Z_INDEX);
    set_process(true);
}

// A circle with id 7 added by a frame call is moved to drawn_frame_shapes_ by the next _process
// and cleared by the one after, which leaves a draw in between. Clearing it at once could remove
// it before it was seen.
void DebugCanvas::_process(double) {
    // Frame shapes live through the frame after the one that added them.
    for (int id : drawn_frame_shapes_) clear(id);
    drawn_frame_shapes_ = std::move(frame_shapes_);
    // A moved-from vector has no guaranteed content, so it is emptied explicitly before new ids go
    // in.
    frame_shapes_.clear();
    // Set again each frame, so a z index changed elsewhere doesn't last.
    set_z_index(Z_INDEX);
    queue_redraw();
}

void DebugCanvas::_draw(engine::Canvas& canvas) {
    // A polyline of n points gives n - 1 segments; with fewer than two points it draws nothing but
    // still holds its id until cleared.
    for (const Shape& s : draw_shapes_) {
        if (s.type == ShapeType::CIRCLE)
            canvas.draw_circle(s.position, s.radius, s.color);
        else if (s.points.size() >= 2)
            for (size_t i = 1; i < s.points.size(); ++i) canvas.draw_line(s.points[i - 1], s.points[i], s.color, LINE_WIDTH);
    }
}

int DebugCanvas::add(Shape shape) {
    // Counts up before use, so the first id is 1 and the default 0 of Shape marks one that was not
    // added.
    shape.id = ++id_counter_;
    draw_shapes_.push_back(std::move(shape));
    queue_redraw();
    return draw_shapes_.back().id;
}

int DebugCanvas::debug_point(engine::Vec2 position, engine::Color color) {
    return debug_circle(position, POINT_RADIUS, color);
}

int DebugCanvas::debug_circle(engine::Vec2 position, float radius, engine::Color color) {
    Shape s;
    s.type = ShapeType::CIRCLE;
    // Stored relative to the overlay: with the overlay at (100, 50), world position (130, 70)
    // becomes (30, 20). debug_line converts its points the same way, so callers pass world
    // coordinates.
    s.position = position - get_global_position();
    s.radius = radius;
    s.color = color;
    return add(std::move(s));
}

int DebugCanvas::debug_line(const std::vector<engine::Vec2>& points, engine::Color color) {
    Shape s;
    s.type = ShapeType::POLYLINE;
    const engine::Vec2 origin = get_global_position();
    for (engine::Vec2 p : points) s.points.push_back(p - origin);
    s.color = color;
    return add(std::move(s));
}

int DebugCanvas::debug_rect(const engine::Rect2& r, engine::Color color) {
    const engine::Vec2 tl = r.position, br = r.end();
    // Repeating the first corner closes the outline. Corners (10, 20) and (40, 60) give (10,20),
    // (40,20), (40,60), (10,60), (10,20), which is four segments.
    return debug_line({tl, {br.x, tl.y}, br, {tl.x, br.y}, tl}, color);
}

// Adds three separate lines and returns no id; their ids can be read from draw_shapes(). From (0,
// 0) along (5, 0) the tip is (100, 0), and the head lines run back from it at 45 degrees to about
// (92.9, 7.1) and (92.9, -7.1).
void DebugCanvas::debug_arrow(engine::Vec2 start, engine::Vec2 direction, engine::Color color) {
    const engine::Vec2 unit = direction.normalized();
    const engine::Vec2 tip = start + unit * ARROW_LENGTH;
    const engine::Vec2 back = unit * -ARROW_HEAD_LENGTH;
    constexpr float quarter = std::numbers::pi_v<float> / 4.0f;
    debug_line({start, tip}, color);
    debug_line({tip, tip + back.rotated(quarter)}, color);
    debug_line({tip, tip + back.rotated(-quarter)}, color);
}

// Calls from one line of code share a site, so shapes drawn in a loop need different keys;
// otherwise each pass replaces the shape of the pass before.
std::string DebugCanvas::site_key(const CallSite& site, const std::string& key) {
    return Console::get_call_stack_key(site) + "_" + key;
}

// The new shape is already in the list when the old one is cleared, so a replaced shape moves to
// the end of the draw order.
void DebugCanvas::replace(const std::string& key, int id) {
    if (auto it = shape_registry_.find(key); it != shape_registry_.end()) clear(it->second);
    shape_registry_[key] = id;
}

void DebugCanvas::debug_point_continuous(engine::Vec2 position, engine::Color color, const std::string& key, CallSite site) {
    const std::string k = site_key(site, key);
    replace(k, debug_point(position, color));
}

void DebugCanvas::debug_circle_continuous(engine::Vec2 position, float radius, engine::Color color, const std::string& key,
                                          CallSite site) {
    const std::string k = site_key(site, key);
    replace(k, debug_circle(position, radius, color));
}

void DebugCanvas::debug_line_continuous(const std::vector<engine::Vec2>& points, engine::Color color, const std::string& key,
                                        CallSite site) {
    const std::string k = site_key(site, key);
    replace(k, debug_line(points, color));
}

void DebugCanvas::debug_rect_continuous(const engine::Rect2& rect, engine::Color color, const std::string& key, CallSite site) {
    const std::string k = site_key(site, key);
    replace(k, debug_rect(rect, color));
}

void DebugCanvas::debug_point_frame(engine::Vec2 position, engine::Color color) {
    frame_shapes_.push_back(debug_point(position, color));
}
void DebugCanvas::debug_circle_frame(engine::Vec2 position, float radius, engine::Color color) {
    frame_shapes_.push_back(debug_circle(position, radius, color));
}
void DebugCanvas::debug_line_frame(const std::vector<engine::Vec2>& points, engine::Color color) {
    frame_shapes_.push_back(debug_line(points, color));
}
void DebugCanvas::debug_rect_frame(const engine::Rect2& rect, engine::Color color) {
    frame_shapes_.push_back(debug_rect(rect, color));
}

// Leaves the registry and the frame lists alone; an old id still held there finds no shape later
// and is ignored.
void DebugCanvas::clear(int id) {
    auto it = std::find_if(draw_shapes_.begin(), draw_shapes_.end(), [id](const Shape& s) { return s.id == id; });
    if (it == draw_shapes_.end()) return;
    draw_shapes_.erase(it);
    queue_redraw();
}

// Each arm is a full viewport long, 1920 units to either side by default, so the lines cross the
// view wherever in it the origin lies. Both stay until cleared.
void DebugCanvas::draw_crosshair(engine::Color color) {
    const engine::Vec2 o = get_global_position();
    debug_line({{o.x - viewport_size.x, o.y}, {o.x + viewport_size.x, o.y}}, color);
    debug_line({{o.x, o.y - viewport_size.y}, {o.x, o.y + viewport_size.y}}, color);
}
