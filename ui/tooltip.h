#pragma once
// Tooltip: the generic hover tooltip. A screen places it beside the control
// it explains (the hover node); its single child is the content panel. On
// set-up it moves into the tooltip layer of the current route and shows
// beside the hover node while the pointer is over it (on touch builds while
// a hover button is held). It pops in and out on two springs, and a tooltip
// of a node in the camera's world turns to another side when it would leave
// the view. Tooltips run while the game is paused.

#include <functional>
#include <map>
#include <optional>
#include <vector>

#include "effects/spring.h"
#include "engine/core/object.h"
#include "engine/core/task.h"
#include "engine/scene/canvas_item.h"
#include "engine/widgets/control.h"

namespace engine {
class Camera;
}

class Tooltip : public engine::Control {
    ENGINE_CLASS_WITH_PROPERTIES(Tooltip, engine::Control)

public:
    using Scene = engine::PackedScene<Tooltip>;

    enum class Direction { UP, RIGHT, LEFT, DOWN };
    enum class Alignment { BEGIN, CENTER, END };

    static constexpr double APPEAR_DELAY = 0.1;

    /// 0, 0.5 and 1 for BEGIN, CENTER and END.
    static float alignment_factor(Alignment alignment);
    /// Where the content scales from: the edge that faces the hover node, as a fraction of its size.
    static engine::Vec2 pivot_fraction(Direction direction);

    /// How tooltips find the current screen. The router installs these; by
    /// default every tooltip is on route 0 and its layer goes under the tree's root.
    struct Routing {
        std::function<int()> active_route;
        std::function<engine::Node*()> active_scene;
    };
    /// The routing hooks (set once by the router).
    static Routing& routing();
    /// Emitted at the start of every navigation; every tooltip disappears on it.
    static engine::Signal<>& navigation_started();
    /// Route -> layer index -> tooltip layer, shared by all tooltips.
    static std::map<int, std::map<int, engine::Handle<engine::CanvasLayer>>> tooltip_layers;

    Tooltip();

    // --- settings --------------------------------------------------------------
    bool auto_setup = true;
    engine::Handle<engine::Control> hover_node;
    /// Gap between the hover node and the tooltip, in pixels.
    float margin = 80.0f;
    Direction direction = Direction::UP;
    Alignment alignment = Alignment::CENTER;
    /// The hover node lives in the camera's world: zoom scales it and the view's edges turn the tooltip.
    bool camera_dependent = false;
    int canvas_layer_index = 1;
    /// A shown tooltip lets the pointer through.
    bool ignore_mouse = true;

    // --- state -------------------------------------------------------------------
    Direction original_direction = Direction::UP;
    bool enabled = true;
    bool should_appear = false;
    bool is_setup = false;
    bool is_appeared = false;
    engine::Handle<engine::Control> content;
    /// The measured content size; (0, 0) means measure before the next appearance.
    engine::Vec2 content_size;
    struct CameraProps {
        engine::Vec2 position;
        engine::Vec2 zoom;
        bool operator==(const CameraProps&) const = default;
    };
    std::optional<CameraProps> camera_props_at_last_position_update;
    engine::Handle<engine::CanvasLayer> tooltip_layer;

    // --- operations ----------------------------------------------------------------
    /// Moves into the tooltip layer, takes the content and wires the hover node; once.
    void setup();
    /// Opens the tooltip: measures first if needed, waits 0.1 s from rest, then springs open.
    engine::Task<> appear();
    /// Springs shut and stops taking the pointer, also when not open.
    void disappear();
    /// Places the tooltip beside its hover node; with `update_direction` it goes back to its
    /// preferred side and turns away from the view's edges.
    void update_position(bool update_direction = false);
    /// Lays the content out invisibly over two physics steps and reads its size.
    engine::Task<> calculate_content_size();
    void enable() { enabled = true; }
    void disable() { enabled = false; }
    /// Sets the preferred and the current side.
    void set_direction(Direction dir);
    /// Where along the side it sits.
    void set_alignment(Alignment align);
    /// For a camera-dependent tooltip: whether on side `dir` it would leave the camera's view.
    bool is_tooltip_outside_screen(Direction dir) const;
    /// Top-left corner in screen coordinates for a tooltip of `size` on side `dir`.
    engine::Vec2 tooltip_position_with_direction(Direction dir, engine::Vec2 size) const;
    /// True before the first placement with the direction updated, and after the camera moved or zoomed.
    bool has_moved_camera_since_last_position_update() const;

    /// The pointer entered the hover node (or a touch held it): wanted, and opening.
    void _on_mouse_entered();
    /// The pointer left: not wanted, and closing.
    void _on_mouse_exited();

    Spring* opacity_spring() const { return opacity_spring_.get(); }
    Spring* scale_spring() const { return scale_spring_.get(); }

    engine::Signal<> appeared;
    engine::Signal<> disappeared;
    engine::Signal<> before_appeared;

protected:
    void _ready() override;

private:
    engine::Task<> setup_after_a_step();
    engine::Camera* current_camera() const;
    engine::Vec2 view_size() const;
    /// World to screen of the current camera (identity without one).
    engine::Transform2D view_transform() const;
    void set_pointer_input(bool take);
    void make_springs();

    engine::Handle<Spring> opacity_spring_;
    engine::Handle<Spring> scale_spring_;
    /// Mouse filters the tooltip and its content had at set-up, for !ignore_mouse.
    std::vector<std::pair<engine::Handle<engine::Control>, MouseFilter>> own_filters_;
};
