#pragma once
// DebugCanvas: an overlay above every game layer on which any code draws
// marker shapes in world coordinates. A shape stays until it is cleared
// (plain calls, which return its id), lasts one frame (`*_frame`), or is
// replaced each time the same line of code draws again (`*_continuous`, one
// shape per call site and extra key). Development builds only: the
// composition root adds it when `is_build` of Build is false.

#include <string>
#include <unordered_map>
#include <vector>

#include "engine/math/color.h"
#include "engine/math/rect2.h"
#include "engine/math/vec2.h"
#include "engine/scene/node2d.h"
#include "utilities/call_site.h"

class DebugCanvas : public engine::Node2D {
    ENGINE_CLASS(DebugCanvas, engine::Node2D)

public:
    enum class ShapeType { CIRCLE, POLYLINE };
    struct Shape {
        ShapeType type = ShapeType::CIRCLE;
        /// Circle centre, relative to the overlay.
        engine::Vec2 position;
        /// Polyline points, relative to the overlay.
        std::vector<engine::Vec2> points;
        float radius = 0.0f;
        engine::Color color;
        int id = 0;
    };

    static constexpr int Z_INDEX = 999;
    static constexpr float POINT_RADIUS = 3.0f;
    static constexpr float LINE_WIDTH = 2.0f;
    static constexpr float ARROW_LENGTH = 100.0f;
    static constexpr float ARROW_HEAD_LENGTH = 10.0f;
    static inline const engine::Color DEFAULT_COLOR{0.0f, 1.0f, 0.0f, 1.0f};

    DebugCanvas();

    /// A filled circle of radius 3; its id.
    int debug_point(engine::Vec2 position, engine::Color color = DEFAULT_COLOR);
    int debug_circle(engine::Vec2 position, float radius, engine::Color color = DEFAULT_COLOR);
    /// An open polyline, 2 units wide.
    int debug_line(const std::vector<engine::Vec2>& points, engine::Color color = DEFAULT_COLOR);
    /// A closed outline: top-left, top-right, bottom-right, bottom-left, top-left.
    int debug_rect(const engine::Rect2& rect, engine::Color color = DEFAULT_COLOR);
    /// 100 units from `start` along `direction` (whatever its length), with a 10-unit head.
    void debug_arrow(engine::Vec2 start, engine::Vec2 direction, engine::Color color = DEFAULT_COLOR);

    /// Replace what the same call site (and `key`) drew last.
    void debug_point_continuous(engine::Vec2 position, engine::Color color = DEFAULT_COLOR, const std::string& key = "",
                                CallSite site = CallSite::current());
    void debug_circle_continuous(engine::Vec2 position, float radius, engine::Color color = DEFAULT_COLOR,
                                 const std::string& key = "", CallSite site = CallSite::current());
    void debug_line_continuous(const std::vector<engine::Vec2>& points, engine::Color color = DEFAULT_COLOR,
                               const std::string& key = "", CallSite site = CallSite::current());
    void debug_rect_continuous(const engine::Rect2& rect, engine::Color color = DEFAULT_COLOR, const std::string& key = "",
                               CallSite site = CallSite::current());

    /// Gone after the next frame.
    void debug_point_frame(engine::Vec2 position, engine::Color color = DEFAULT_COLOR);
    void debug_circle_frame(engine::Vec2 position, float radius, engine::Color color = DEFAULT_COLOR);
    void debug_line_frame(const std::vector<engine::Vec2>& points, engine::Color color = DEFAULT_COLOR);
    void debug_rect_frame(const engine::Rect2& rect, engine::Color color = DEFAULT_COLOR);

    /// Removes the first shape with `id`; an unknown id changes nothing.
    void clear(int id);
    /// Two lines through the overlay's origin, across the whole viewport.
    void draw_crosshair(engine::Color color = DEFAULT_COLOR);

    /// The platform's "show paths" debug option (off unless set).
    bool is_debug_mode_enabled() const { return debug_paths_enabled; }
    bool debug_paths_enabled = false;
    /// Size of the viewport the crosshair spans.
    engine::Vec2 viewport_size{1920.0f, 1080.0f};

    const std::vector<Shape>& draw_shapes() const { return draw_shapes_; }

protected:
    void _ready() override;
    void _process(double delta) override;
    void _draw(engine::Canvas& canvas) override;

private:
    int add(Shape shape);
    void replace(const std::string& key, int id);
    static std::string site_key(const CallSite& site, const std::string& key);

    std::vector<Shape> draw_shapes_;
    int id_counter_ = 0;
    std::unordered_map<std::string, int> shape_registry_;
    /// Ids to drop after the frame that drew them.
    std::vector<int> frame_shapes_;
    std::vector<int> drawn_frame_shapes_;
};
