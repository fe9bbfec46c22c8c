#pragma once
// GuiRoot: the widget layer's side of input. Added once under the tree's root,
// it installs itself as the tree's UI input hook and:
//   - picks the topmost control under the pointer (canvas layer, then z, then
//     draw order; visibility, mouse filter and clipping honoured);
//   - delivers pointer events in the control's local coordinates, handing
//     them up through PASS controls, and consumes those a STOP control or an
//     accepting control takes, so the game world never sees clicks on the HUD;
//   - tracks hover (mouse_entered / mouse_exited);
//   - keeps delivering motion and the release to the control a press went to,
//     even outside it;
//   - sends keys and text to the focused control, moves focus with Tab and
//     focus neighbours, and runs button shortcuts;
//   - closes open pop-ups on a press outside them or on Escape.
// Controls that cannot process (pausable ones while the tree is paused) get no
// events and no hover, but still block what lies below them.
//
// Coordinates: events arrive in window pixels. The GUI works in viewport
// units: (window - content offset) / content scale.

#include <functional>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/input/input_event.h"
#include "engine/math/transform2d.h"
#include "engine/scene/node.h"
#include "engine/widgets/control.h"

namespace engine {

class Popup;
class TextMeasurer;
class Theme;

class GuiRoot : public Node {
    ENGINE_CLASS(GuiRoot, Node)

public:
    GuiRoot();
    ~GuiRoot() override;

    /// The GUI root in `tree`, or null.
    static GuiRoot* of(const SceneTree* tree);

    // --- viewport ---------------------------------------------------------------------
    /// Size of the GUI in viewport units; controls without a parent control anchor to it.
    void set_viewport_size(Vec2 size);
    Vec2 get_viewport_size() const { return viewport_size_; }
    /// Window pixels per viewport unit (the content scale), and where the viewport starts.
    void set_content_scale(float scale);
    float get_content_scale() const { return content_scale_; }
    void set_content_offset(Vec2 offset) { content_offset_ = offset; }
    Vec2 window_to_viewport(Vec2 window) const { return (window - content_offset_) / content_scale_; }
    /// Replaces the camera view of a canvas layer index for picking. Without it, the world
    /// layer (0) and layers that follow the camera use the current Camera's view.
    void set_layer_view_transform(int layer, const Transform2D& canvas_to_viewport);
    void clear_layer_view_transform(int layer) { layer_views_.erase(layer); }
    /// Canvas-layer coordinates of `control`'s layer to viewport coordinates.
    Transform2D canvas_to_viewport(const Control* control) const;
    /// A viewport point in `control`'s local coordinates.
    Vec2 viewport_to_local(const Control* control, Vec2 point) const;

    Signal<> size_changed;

    // --- input --------------------------------------------------------------------------
    /// Handles one event (the tree's UI hook); returns whether the GUI consumed it.
    bool handle_input(const InputEvent& event);
    /// Every event, before the GUI handles it (for widgets that watch input actions).
    Signal<const InputEvent&> input_received;
    /// The topmost control at a viewport point that takes pointer events (not IGNORE), or null.
    Control* get_control_at(Vec2 viewport_point) const;
    /// During a pointer event: whether the pointer is over `control` (it, or a PASS
    /// control handing events to it, is under the pointer).
    bool is_event_over(const Control* control) const;
    bool is_dispatching() const { return dispatching_; }
    void accept_current_event() { accepted_ = true; }
    /// The control a press went to, while the button or finger is held.
    Control* get_pressed_control() const { return capture_.get(); }
    /// Innermost hovered control.
    Control* get_hovered_control() const;

    // --- focus ----------------------------------------------------------------------------
    Control* get_focus_owner() const { return focus_.get(); }
    void set_focus(Control* control);
    void release_focus() { set_focus(nullptr); }

    // --- look and text ----------------------------------------------------------------------
    /// The theme of controls that have none above them (then the default theme).
    void set_theme(std::shared_ptr<Theme> theme);
    const std::shared_ptr<Theme>& get_theme() const { return theme_; }
    /// The measurer widgets size text with; null restores the fixed-advance one.
    void set_text_measurer(std::shared_ptr<TextMeasurer> measurer);
    const TextMeasurer& get_text_measurer() const;

    // --- pop-ups -------------------------------------------------------------------------------
    void push_popup(Popup* popup);
    void remove_popup(Popup* popup);
    /// The open pop-up on top, or null.
    Popup* get_top_popup() const;

    // --- layout ----------------------------------------------------------------------------------
    /// Runs every pending container sort now.
    void update_layout();
    /// Every registered control in draw order (for tools and tests).
    std::vector<Control*> get_controls_in_draw_order() const;

protected:
    void _enter_tree() override;
    void _exit_tree() override;

private:
    friend class Control;

    struct PointerId {
        bool touch = false;
        int index = 0;
        bool operator==(const PointerId&) const = default;
    };

    void register_control(Control* control);
    void unregister_control(Control* control);
    void collect_existing(Node* node);
    void resize_root_controls();

    bool handle_pointer(const InputEvent& event);
    bool handle_key(const InputEvent& event);
    /// Delivers along the chain from `target` upward; returns whether it was consumed.
    bool deliver_pointer(Control* target, const InputEvent& viewport_event);
    bool deliver_key(Control* target, const InputEvent& event);
    bool run_shortcuts(const InputEvent& event);
    /// `target` and the ancestors a pointer event reaches from it.
    std::vector<Handle<Control>> pointer_chain(Control* target) const;
    void update_hover(const std::vector<Handle<Control>>& chain);
    /// Hover ends for controls that were hidden.
    void drop_hidden_hover();
    void move_focus(bool backward);
    /// Sorts controls topmost first.
    void sort_topmost_first(std::vector<Control*>& controls) const;
    bool control_accepts_point(const Control* control, Vec2 viewport_point) const;

    /// The current camera's view, looked up once per event while a cache is held.
    const Transform2D* camera_view() const;
    struct CameraCache {
        explicit CameraCache(const GuiRoot& root);
        ~CameraCache();
        const GuiRoot& root_;
    };

    mutable int camera_cache_depth_ = 0;
    mutable bool camera_cached_ = false;
    mutable bool has_camera_ = false;
    mutable Transform2D camera_view_;

    Vec2 viewport_size_{1280, 720};
    float content_scale_ = 1.0f;
    Vec2 content_offset_;
    std::unordered_map<int, Transform2D> layer_views_;

    std::unordered_set<ObjectId> controls_;
    std::vector<Handle<Control>> hovered_;
    Handle<Control> capture_;
    PointerId capture_pointer_;
    Handle<Control> focus_;
    std::vector<Handle<Popup>> popups_;
    std::vector<Handle<Control>> event_chain_;
    bool dispatching_ = false;
    bool accepted_ = false;

    std::shared_ptr<Theme> theme_;
    std::shared_ptr<TextMeasurer> measurer_;
    SceneTree* hooked_tree_ = nullptr;
};

} // namespace engine
