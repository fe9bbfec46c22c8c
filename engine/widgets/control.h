#pragma once
// Control: the base of every widget. A rectangle placed by anchors (fractions
// of the parent's size) plus offsets (pixels), with a minimum size, size
// flags for containers, mouse and keyboard input through the GUI root, and
// theme lookups.
//
// Sections: rect; transform; minimum size and size flags; input and focus;
// theme; layout.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/input/input_event.h"
#include "engine/math/rect2.h"
#include "engine/scene/canvas_item.h"
#include "engine/widgets/style_box.h"
#include "engine/widgets/theme.h"

namespace engine {

class GuiRoot;
class TextMeasurer;

class Control : public CanvasItem {
    ENGINE_CLASS_WITH_PROPERTIES(Control, CanvasItem)

public:
    enum Side { SIDE_LEFT, SIDE_TOP, SIDE_RIGHT, SIDE_BOTTOM };
    /// Bits of the size flags; SIZE_SHRINK_BEGIN is no bit at all.
    enum SizeFlags : int {
        SIZE_SHRINK_BEGIN = 0,
        SIZE_FILL = 1,
        SIZE_EXPAND = 2,
        SIZE_EXPAND_FILL = 3,
        SIZE_SHRINK_CENTER = 4,
        SIZE_SHRINK_END = 8,
    };
    /// STOP takes pointer events and keeps them from what lies below; PASS takes
    /// them and hands unaccepted ones to its parent; IGNORE is never picked.
    enum class MouseFilter { STOP, PASS, IGNORE };
    /// CLICK: focus by pointer only; ALL: by pointer and keyboard navigation.
    enum class FocusMode { NONE, CLICK, ALL };
    /// Where a control grows when its minimum size exceeds its anchored rect.
    enum class GrowDirection { BEGIN, END, BOTH };
    enum class LayoutPreset {
        TOP_LEFT, TOP_RIGHT, BOTTOM_LEFT, BOTTOM_RIGHT,
        CENTER_LEFT, CENTER_TOP, CENTER_RIGHT, CENTER_BOTTOM, CENTER,
        LEFT_WIDE, TOP_WIDE, RIGHT_WIDE, BOTTOM_WIDE, VCENTER_WIDE, HCENTER_WIDE,
        FULL_RECT,
    };

    Control();
    explicit Control(std::string name);
    ~Control() override;

    // --- rect ------------------------------------------------------------------------
    /// Anchor of one side as a fraction (0..1) of the parent's size; the offset is kept.
    void set_anchor(Side side, float anchor);
    float get_anchor(Side side) const { return anchors_[side]; }
    /// Distance in pixels from the side's anchor point.
    void set_offset(Side side, float offset);
    float get_offset(Side side) const { return offsets_[side]; }
    /// Sets the four anchors to a preset; offsets keep their values unless `keep_offsets` is false,
    /// in which case they are recomputed so the rect stays where it is.
    void set_anchors_preset(LayoutPreset preset, bool keep_offsets = false);
    /// Places the control at a preset with its current size (least its minimum), `margin` pixels inside.
    void set_offsets_preset(LayoutPreset preset, float margin = 0.0f);
    void set_anchors_and_offsets_preset(LayoutPreset preset, float margin = 0.0f);
    void set_h_grow_direction(GrowDirection d);
    void set_v_grow_direction(GrowDirection d);
    GrowDirection get_h_grow_direction() const { return grow_[0]; }
    GrowDirection get_v_grow_direction() const { return grow_[1]; }

    /// Top-left corner in the parent's coordinates.
    Vec2 get_position() const { return position_; }
    /// Moves the control, keeping its size and anchors (the offsets change).
    void set_position(Vec2 position);
    Vec2 get_size() const { return size_; }
    /// Resizes the control (never below its minimum), keeping its position and anchors.
    void set_size(Vec2 size);
    Rect2 get_rect() const { return {position_, size_}; }
    void set_rect(const Rect2& rect);
    /// Position in canvas-layer coordinates.
    Vec2 get_global_position() const;
    void set_global_position(Vec2 position);
    /// Rect in canvas-layer coordinates (scale applied, rotation ignored).
    Rect2 get_global_rect() const;
    /// The control's top-left corner in GUI-root (window / content scale) coordinates.
    Vec2 get_screen_position() const;
    /// Size of the rect the anchors refer to: the parent control's, or the GUI root's viewport.
    Vec2 get_parent_area_size() const;

    /// A control drawn and placed on its own: its rect is in canvas-layer
    /// coordinates, containers skip it and ancestors' clipping does not apply.
    void set_as_top_level(bool top_level);
    bool is_set_as_top_level() const { return top_level_; }
    bool is_top_level_item() const override { return top_level_; }

    // --- transform ----------------------------------------------------------------------
    void set_scale(Vec2 scale) { scale_ = scale; queue_redraw(); }
    Vec2 get_scale() const { return scale_; }
    /// Radians, clockwise on screen, about the pivot.
    void set_rotation(float radians) { rotation_ = radians; queue_redraw(); }
    float get_rotation() const { return rotation_; }
    /// Point (in the control's own coordinates) that scale and rotation turn about.
    void set_pivot_offset(Vec2 pivot) { pivot_ = pivot; queue_redraw(); }
    Vec2 get_pivot_offset() const { return pivot_; }
    Transform2D get_transform() const override;

    // --- minimum size and size flags ------------------------------------------------------
    /// The least size the owner asks for, on top of what the control needs.
    void set_custom_minimum_size(Vec2 size);
    Vec2 get_custom_minimum_size() const { return custom_min_; }
    /// What the control itself needs (text, style margins, children for containers).
    virtual Vec2 get_minimum_size() const { return {}; }
    /// The larger of the custom and the own minimum, per axis (cached).
    Vec2 get_combined_minimum_size() const;
    /// Call when what get_minimum_size depends on changed; containers above re-lay out.
    void update_minimum_size();

    void set_h_size_flags(int flags);
    void set_v_size_flags(int flags);
    int get_h_size_flags() const { return size_flags_[0]; }
    int get_v_size_flags() const { return size_flags_[1]; }
    /// Share of the spare space among expanding siblings.
    void set_stretch_ratio(float ratio);
    float get_stretch_ratio() const { return stretch_ratio_; }

    // --- input and focus ---------------------------------------------------------------------
    void set_mouse_filter(MouseFilter filter) { mouse_filter_ = filter; }
    MouseFilter get_mouse_filter() const { return mouse_filter_; }
    /// Sets the filter on this control and every control below it.
    void set_mouse_filter_recursive(MouseFilter filter);
    void set_focus_mode(FocusMode mode);
    FocusMode get_focus_mode() const { return focus_mode_; }
    /// Takes the keyboard focus (nothing for FocusMode::NONE or outside a GUI root).
    void grab_focus();
    void release_focus();
    bool has_focus() const;
    /// The control that keyboard navigation moves to from this side (arrow keys).
    void set_focus_neighbor(Side side, const Control* neighbor) { focus_neighbors_[side] = Handle<Control>(neighbor); }
    Control* get_focus_neighbor(Side side) const { return focus_neighbors_[side].get(); }
    /// The pointer is over this control (or a PASS child handing events to it).
    bool is_hovered() const { return hovered_; }
    /// Marks the event being delivered as handled: it goes no further.
    void accept_event();
    /// Whether a point in local coordinates is inside (the rect unless overridden).
    virtual bool _has_point(Vec2 local) const;
    /// Whether the pointer of the event being delivered is over this control; falls back to
    /// the event's local position when no GUI root delivers it.
    bool is_event_over(const InputEvent& local_event) const;

    void set_tooltip_text(std::string text) { tooltip_text_ = std::move(text); }
    const std::string& get_tooltip_text() const { return tooltip_text_; }
    /// Children are drawn and picked only inside this control's rect.
    void set_clip_contents(bool clip) { clip_contents_ = clip; queue_redraw(); }
    bool is_clipping_contents() const { return clip_contents_; }
    std::optional<Rect2> get_child_clip_rect() const override;

    /// Pointer and keyboard events in local coordinates. Call accept_event() to stop them.
    Signal<const InputEvent&> gui_input;
    Signal<> mouse_entered;
    Signal<> mouse_exited;
    Signal<> focus_entered;
    Signal<> focus_exited;
    Signal<> resized;
    Signal<> minimum_size_changed;
    Signal<> size_flags_changed;

    // --- theme ----------------------------------------------------------------------------
    /// A theme for this control and everything below it (null: inherit).
    void set_theme(std::shared_ptr<Theme> theme);
    const std::shared_ptr<Theme>& get_theme() const { return theme_; }
    /// Looks items up under this type first (then the class chain).
    void set_theme_type_variation(std::string type);
    const std::string& get_theme_type_variation() const { return theme_type_variation_; }
    /// Call after editing a theme in place, so controls below re-measure.
    void notify_theme_changed();

    /// Lookups; `type` empty means the control's own type chain. Missing items give a neutral value.
    Color get_theme_color(std::string_view name, std::string_view type = {}) const;
    int get_theme_constant(std::string_view name, std::string_view type = {}) const;
    int get_theme_font_size(std::string_view name, std::string_view type = {}) const;
    StyleBox get_theme_stylebox(std::string_view name, std::string_view type = {}) const;
    bool has_theme_color(std::string_view name, std::string_view type = {}) const;
    bool has_theme_constant(std::string_view name, std::string_view type = {}) const;
    bool has_theme_stylebox(std::string_view name, std::string_view type = {}) const;

    void add_theme_color_override(std::string_view name, Color color);
    void add_theme_constant_override(std::string_view name, int value);
    void add_theme_font_size_override(std::string_view name, int size);
    void add_theme_stylebox_override(std::string_view name, const StyleBox& style);
    void remove_theme_color_override(std::string_view name);
    void remove_theme_constant_override(std::string_view name);
    void remove_theme_font_size_override(std::string_view name);
    void remove_theme_stylebox_override(std::string_view name);

    // --- layout -------------------------------------------------------------------------------
    /// Runs every pending container sort in this subtree now (they otherwise run at the
    /// next flush point of the tree).
    void update_layout();
    /// The GUI root of this control's tree, or null.
    GuiRoot* get_gui_root() const;
    /// The text measurer of the GUI root, or the fixed-advance one.
    const TextMeasurer& get_text_measurer() const;
    /// The nearest ancestor that is a Control, stopping at top-level controls.
    Control* get_parent_control() const;

    /// Delivers an event as the GUI root does: the gui_input signal, then _gui_input.
    void call_gui_input(const InputEvent& local_event);

protected:
    /// Pointer and keyboard events in local coordinates.
    virtual void _gui_input(const InputEvent& event) {}
    virtual void _mouse_entered() {}
    virtual void _mouse_exited() {}
    virtual void _focus_entered() {}
    virtual void _focus_exited() {}
    /// After the size changed.
    virtual void _resized() {}
    /// After the theme (or an override) changed, and on entering the tree.
    virtual void _theme_changed() {}
    /// Shortcut handling for events no control took; return true to consume.
    virtual bool _shortcut_input(const InputEvent& event) { return false; }
    /// Whether this control takes part in shortcut handling.
    void set_wants_shortcuts(bool wants) { wants_shortcuts_ = wants; }

    /// Lays out the children of containers; the base does nothing.
    virtual void run_pending_sort() {}
    virtual bool has_pending_sort() const { return false; }

private:
    friend class GuiRoot;
    friend class Container;

    void on_tree_entered();
    void on_tree_exiting();
    void on_visibility_changed();
    /// Recomputes position and size from anchors, offsets and the minimum size.
    void size_changed();
    void apply_rect(Vec2 position, Vec2 size);
    void compute_offsets(const Rect2& rect);
    void propagate_theme_changed();
    void theme_overrides_changed();
    /// The lookup chain: overrides aside, the types to try in order.
    template <class T, class Find>
    std::optional<T> lookup(std::string_view name, std::string_view type, Find find) const;
    void notify_parent_container();
    static bool run_sorts(Node* node);

    float anchors_[4] = {0, 0, 0, 0};
    float offsets_[4] = {0, 0, 0, 0};
    GrowDirection grow_[2] = {GrowDirection::END, GrowDirection::END};
    Vec2 position_;
    Vec2 size_;
    Vec2 scale_{1, 1};
    float rotation_ = 0.0f;
    Vec2 pivot_;
    Vec2 custom_min_;
    mutable Vec2 min_cache_;
    mutable bool min_valid_ = false;
    int size_flags_[2] = {SIZE_FILL, SIZE_FILL};
    float stretch_ratio_ = 1.0f;
    bool top_level_ = false;

    MouseFilter mouse_filter_ = MouseFilter::STOP;
    FocusMode focus_mode_ = FocusMode::NONE;
    Handle<Control> focus_neighbors_[4];
    bool hovered_ = false;
    bool event_accepted_ = false;
    bool wants_shortcuts_ = false;
    std::string tooltip_text_;
    bool clip_contents_ = false;

    std::shared_ptr<Theme> theme_;
    std::string theme_type_variation_;
    std::unordered_map<std::string, Color> color_overrides_;
    std::unordered_map<std::string, int> constant_overrides_;
    std::unordered_map<std::string, int> font_size_overrides_;
    std::unordered_map<std::string, StyleBox> stylebox_overrides_;

    ObjectId gui_root_ = INVALID_OBJECT_ID;
};

} // namespace engine
