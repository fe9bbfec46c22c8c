/*
 * Works out a control's rect from anchors, offsets and minimum size, and resolves its theme
 * values, focus and input through the tree. Setters write anchors and offsets; size_changed turns
 * them into position_ and size_, and apply_rect passes a new size down to the children. Minimum
 * sizes travel upwards: update_minimum_size drops the cache and tells a parent Container, which
 * measures itself again and sorts later. Theme values are looked up on demand, from local
 * overrides and then from themes up the ancestors. Signal handlers may free the control, which is
 * why several methods hold a Handle to themselves.
 */
#include "engine/widgets/control.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/scene_tree.h"
#include "engine/widgets/container.h"
#include "engine/widgets/fixed_advance_measurer.h"
#include "engine/widgets/gui_root.h"

namespace engine {

ENGINE_REGISTER_CLASS_WITH_PROPERTIES(Control)

void Control::bind_properties(ClassBuilder<Control>& b) {
    // Each setter returns false and leaves the control as it was when the Variant does not
    // convert. Otherwise the comma expression calls the ordinary setter, so a property write
    // triggers the same layout work as a call from code.
    b.property(
        "position", [](Control& c, const Variant& v) { Vec2 x; return variant_to(v, x) ? (c.set_position(x), true) : false; },
        [](const Control& c) { return c.get_position(); });
    b.property(
        "size", [](Control& c, const Variant& v) { Vec2 x; return variant_to(v, x) ? (c.set_size(x), true) : false; },
        [](const Control& c) { return c.get_size(); });
    b.property(
        "custom_minimum_size",
        [](Control& c, const Variant& v) { Vec2 x; return variant_to(v, x) ? (c.set_custom_minimum_size(x), true) : false; },
        [](const Control& c) { return c.get_custom_minimum_size(); });
    b.property(
        "scale", [](Control& c, const Variant& v) { Vec2 x; return variant_to(v, x) ? (c.set_scale(x), true) : false; },
        [](const Control& c) { return c.get_scale(); });
    b.property(
        "pivot_offset",
        [](Control& c, const Variant& v) { Vec2 x; return variant_to(v, x) ? (c.set_pivot_offset(x), true) : false; },
        [](const Control& c) { return c.get_pivot_offset(); });
    b.property(
        "tooltip_text",
        [](Control& c, const Variant& v) { std::string x; return variant_to(v, x) ? (c.set_tooltip_text(x), true) : false; },
        [](const Control& c) { return c.get_tooltip_text(); });
}

Control::Control() {
    // These connections drive registration with the GuiRoot, the first layout and the notices to a
    // parent container. The named constructor does not delegate to this one, so a new connection
    // has to go into both.
    tree_entered.connect(this, &Control::on_tree_entered);
    tree_exiting.connect(this, &Control::on_tree_exiting);
    visibility_changed.connect(this, &Control::on_visibility_changed);
}

Control::Control(std::string name) : CanvasItem(std::move(name)) {
    tree_entered.connect(this, &Control::on_tree_entered);
    tree_exiting.connect(this, &Control::on_tree_exiting);
    visibility_changed.connect(this, &Control::on_visibility_changed);
}

Control::~Control() = default;

// --- tree -------------------------------------------------------------------------------

void Control::on_tree_entered() {
    if (GuiRoot* root = GuiRoot::of(get_tree())) root->register_control(this);
    // The cached minimum may have been measured under other themes or with another text measurer.
    // It is dropped before the theme hook and size_changed, which may read it.
    min_valid_ = false;
    _theme_changed();
    size_changed();
    notify_parent_container();
}

void Control::on_tree_exiting() {
    if (GuiRoot* root = GuiRoot::of(get_tree())) root->unregister_control(this);
    hovered_ = false;
    // The child is still listed while it exits; the parent re-measures afterwards.
    if (auto* parent = dynamic_cast<Container*>(get_parent()); parent && !top_level_ && get_tree()) {
        // A Handle, because the parent itself may be gone by the time the deferred call runs.
        Handle<Container> h(parent);
        get_tree()->call_deferred([h] {
            if (Container* c = h.get()) c->child_layout_changed();
        });
    }
}

void Control::on_visibility_changed() {
    if (!is_visible())
        if (GuiRoot* root = get_gui_root()) root->drop_hidden_hover();
    // Hidden children are left out of get_sortable_children, so the container has to measure and
    // sort again both on hiding and on showing.
    notify_parent_container();
    // Inside a Container the coming sort sets the rect; anywhere else the control has to work it
    // out itself when it is shown.
    if (is_visible() && !dynamic_cast<Container*>(get_parent())) size_changed();
}

void Control::notify_parent_container() {
    // A top-level control takes no part in its parent's layout, so its changes do not concern the
    // container.
    if (top_level_) return;
    if (auto* parent = dynamic_cast<Container*>(get_parent())) parent->child_layout_changed();
}

Control* Control::get_parent_control() const {
    // With no parent control, a top-level control's anchors refer to the viewport instead of the
    // parent's size.
    if (top_level_) return nullptr;
    return dynamic_cast<Control*>(get_parent());
}

GuiRoot* Control::get_gui_root() const { return is_inside_tree() ? GuiRoot::of(get_tree()) : nullptr; }

const TextMeasurer& Control::get_text_measurer() const {
    if (GuiRoot* root = get_gui_root()) return root->get_text_measurer();
    // Outside the tree there is no GuiRoot to ask, yet text can still be measured, so minimum
    // sizes work before the control is added.
    return FixedAdvanceMeasurer::shared();
}

// --- rect -----------------------------------------------------------------------------------

Vec2 Control::get_parent_area_size() const {
    // The area that anchors are fractions of: the parent control's size, else the viewport.
    // Outside the tree without a parent control it is zero, so the offsets alone give the rect.
    if (Control* parent = get_parent_control()) return parent->size_;
    if (GuiRoot* root = get_gui_root()) return root->get_viewport_size();
    return {};
}

// Turns anchors and offsets into a rect and enlarges it to the minimum size. With anchors 0 and 1,
// offsets 10 and -10 and an area 200 wide, the edges are 10 and 190, so the width is 180.
void Control::size_changed() {
    Vec2 area = get_parent_area_size();
    float edge[4];
    // Even sides are horizontal and odd ones vertical; the Side values must keep that order.
    for (int i = 0; i < 4; ++i) edge[i] = anchors_[i] * (i % 2 == 0 ? area.x : area.y) + offsets_[i];
    Vec2 pos{edge[SIDE_LEFT], edge[SIDE_TOP]};
    Vec2 size{edge[SIDE_RIGHT] - edge[SIDE_LEFT], edge[SIDE_BOTTOM] - edge[SIDE_TOP]};
    Vec2 min = get_combined_minimum_size();
    float* p[2] = {&pos.x, &pos.y};
    float* s[2] = {&size.x, &size.y};
    float m[2] = {min.x, min.y};
    for (int axis = 0; axis < 2; ++axis) {
        if (*s[axis] >= m[axis]) continue;
        // The grow direction decides which edge gives way. A width of 180 at position 10 with a
        // minimum of 200 lacks 20: BEGIN moves the position to -10, BOTH to 0, and otherwise it
        // stays at 10 and the right edge moves.
        float diff = m[axis] - *s[axis];
        if (grow_[axis] == GrowDirection::BEGIN) *p[axis] -= diff;
        else if (grow_[axis] == GrowDirection::BOTH) *p[axis] -= diff * 0.5f;
        *s[axis] = m[axis];
    }
    apply_rect(pos, size);
}

// Stores the final rect and reports what changed. Child positions are relative to this control, so
// a mere move ends after the redraw request.
void Control::apply_rect(Vec2 position, Vec2 size) {
    bool moved = position != position_;
    bool resized_now = size != size_;
    position_ = position;
    size_ = size;
    if (moved || resized_now) queue_redraw();
    if (!resized_now) return;
    Handle<Control> self(this);
    // The children's anchors depend on size_, so they are laid out after it is stored and before
    // _resized and the signal, whose handlers then see them up to date.
    for (const auto& child : children()) {
        if (auto* c = dynamic_cast<Control*>(child.get()); c && !c->top_level_) c->size_changed();
    }
    _resized();
    if (!self) return;
    resized.emit();
}

// The inverse of the edge sum in size_changed: finds the offsets that give `rect` under the
// current anchors. With a left anchor of 0.5, an area 200 wide and x = 120, the left offset is 20.
void Control::compute_offsets(const Rect2& rect) {
    Vec2 area = get_parent_area_size();
    offsets_[SIDE_LEFT] = rect.position.x - anchors_[SIDE_LEFT] * area.x;
    offsets_[SIDE_TOP] = rect.position.y - anchors_[SIDE_TOP] * area.y;
    offsets_[SIDE_RIGHT] = rect.position.x + rect.size.x - anchors_[SIDE_RIGHT] * area.x;
    offsets_[SIDE_BOTTOM] = rect.position.y + rect.size.y - anchors_[SIDE_BOTTOM] * area.y;
}

void Control::set_anchor(Side side, float anchor) {
    anchors_[side] = anchor;
    size_changed();
}

void Control::set_offset(Side side, float offset) {
    offsets_[side] = offset;
    size_changed();
}

namespace {
// How one axis is laid out. Each preset is a pair of these, so anchors and offsets need four cases
// per axis instead of one per preset.
enum class AxisMode { BEGIN, CENTER, END, WIDE };

// Splits a preset into its horizontal and vertical modes. In the WIDE presets one axis stretches
// and the other says where the strip sits: TOP_WIDE is WIDE across and BEGIN down.
void preset_modes(Control::LayoutPreset preset, AxisMode& h, AxisMode& v) {
    using P = Control::LayoutPreset;
    using A = AxisMode;
    // A value outside the enum (a cast from bad data) lays out as top-left.
    h = A::BEGIN;
    v = A::BEGIN;
    switch (preset) {
        case P::TOP_LEFT: h = A::BEGIN; v = A::BEGIN; break;
        case P::TOP_RIGHT: h = A::END; v = A::BEGIN; break;
        case P::BOTTOM_LEFT: h = A::BEGIN; v = A::END; break;
        case P::BOTTOM_RIGHT: h = A::END; v = A::END; break;
        case P::CENTER_LEFT: h = A::BEGIN; v = A::CENTER; break;
        case P::CENTER_TOP: h = A::CENTER; v = A::BEGIN; break;
        case P::CENTER_RIGHT: h = A::END; v = A::CENTER; break;
        case P::CENTER_BOTTOM: h = A::CENTER; v = A::END; break;
        case P::CENTER: h = A::CENTER; v = A::CENTER; break;
        case P::LEFT_WIDE: h = A::BEGIN; v = A::WIDE; break;
        case P::TOP_WIDE: h = A::WIDE; v = A::BEGIN; break;
        case P::RIGHT_WIDE: h = A::END; v = A::WIDE; break;
        case P::BOTTOM_WIDE: h = A::WIDE; v = A::END; break;
        case P::VCENTER_WIDE: h = A::WIDE; v = A::CENTER; break;
        case P::HCENTER_WIDE: h = A::CENTER; v = A::WIDE; break;
        case P::FULL_RECT: h = A::WIDE; v = A::WIDE; break;
    }
}

// Equal anchors keep the size fixed by the offsets alone; 0 and 1 make it follow the parent's
// area.
void mode_anchors(AxisMode mode, float& begin, float& end) {
    switch (mode) {
        case AxisMode::BEGIN: begin = end = 0.0f; break;
        case AxisMode::CENTER: begin = end = 0.5f; break;
        case AxisMode::END: begin = end = 1.0f; break;
        case AxisMode::WIDE: begin = 0.0f; end = 1.0f; break;
    }
}

// Offsets that fit the anchors from mode_anchors. For size 100 and margin 8, BEGIN gives 8 to 108,
// END -108 to -8 and WIDE 8 to -8. CENTER ignores the margin and floors the half: size 101 gives
// -50 to 51.
void mode_offsets(AxisMode mode, float size, float margin, float& begin, float& end) {
    switch (mode) {
        case AxisMode::BEGIN: begin = margin; end = margin + size; break;
        case AxisMode::CENTER: begin = -std::floor(size * 0.5f); end = begin + size; break;
        case AxisMode::END: begin = -margin - size; end = -margin; break;
        case AxisMode::WIDE: begin = margin; end = -margin; break;
    }
}
} // namespace

// Without keep_offsets the offsets are recomputed so that the rect stays where it was and only its
// later reaction to parent resizes changes. With it the old offsets count from the new anchors, so
// the control may move or change size.
void Control::set_anchors_preset(LayoutPreset preset, bool keep_offsets) {
    Rect2 before = get_rect();
    AxisMode h, v;
    preset_modes(preset, h, v);
    mode_anchors(h, anchors_[SIDE_LEFT], anchors_[SIDE_RIGHT]);
    mode_anchors(v, anchors_[SIDE_TOP], anchors_[SIDE_BOTTOM]);
    if (!keep_offsets) compute_offsets(before);
    size_changed();
}

// Rewrites only the offsets, and they fit only if the anchors already match the same preset. On a
// WIDE axis the size plays no part; on the others the present size is kept, but at least the
// minimum.
void Control::set_offsets_preset(LayoutPreset preset, float margin) {
    AxisMode h, v;
    preset_modes(preset, h, v);
    Vec2 min = get_combined_minimum_size();
    Vec2 size{std::max(size_.x, min.x), std::max(size_.y, min.y)};
    mode_offsets(h, size.x, margin, offsets_[SIDE_LEFT], offsets_[SIDE_RIGHT]);
    mode_offsets(v, size.y, margin, offsets_[SIDE_TOP], offsets_[SIDE_BOTTOM]);
    size_changed();
}

// Anchors go first, because the offsets are measured from them and the size is read after that
// step. A full-rect control with zero offsets set to CENTER first shrinks to its minimum size, as
// both anchors become 0.5, and is then centred at that size.
void Control::set_anchors_and_offsets_preset(LayoutPreset preset, float margin) {
    set_anchors_preset(preset, true);
    set_offsets_preset(preset, margin);
}

void Control::set_h_grow_direction(GrowDirection d) {
    grow_[0] = d;
    size_changed();
}

void Control::set_v_grow_direction(GrowDirection d) {
    grow_[1] = d;
    size_changed();
}

void Control::set_position(Vec2 position) {
    // The anchors stay as they are and only the offsets change, so the control still follows its
    // parent's size. In a Container the next sort may overwrite the rect.
    compute_offsets({position, size_});
    size_changed();
}

void Control::set_size(Vec2 size) {
    compute_offsets({position_, size});
    size_changed();
}

void Control::set_rect(const Rect2& rect) {
    compute_offsets(rect);
    size_changed();
}

void Control::set_as_top_level(bool top_level) {
    if (top_level_ == top_level) return;
    // Read before the flag flips, since the flag decides whether ancestor transforms count.
    // Setting it again afterwards keeps the control in place on the canvas.
    Vec2 global = get_global_position();
    top_level_ = top_level;
    set_global_position(global);
    // Called directly, because notify_parent_container returns early for a control that has just
    // become top-level and the container would keep its slot.
    if (auto* parent = dynamic_cast<Container*>(get_parent())) parent->child_layout_changed();
}

// --- transform ------------------------------------------------------------------------------------

namespace {
/// The transform of the nearest drawing ancestor to canvas-layer space.
Transform2D parent_global_transform(const Node* node) {
    for (const Node* n = node->get_parent(); n; n = n->get_parent()) {
        // A CanvasLayer starts a space of its own, so transforms above it do not count. Plain
        // nodes in between are skipped.
        if (dynamic_cast<const CanvasLayer*>(n)) break;
        if (auto* c = dynamic_cast<const CanvasItem*>(n)) return c->get_global_transform();
    }
    return {};
}
} // namespace

// Rotation and scale happen around the pivot, so the pivot point stays put while the origin moves.
// At position 0 with pivot 10 and scale 2 the origin is 0 + 10 - 20 = -10.
Transform2D Control::get_transform() const {
    Transform2D m = Transform2D::make(position_ + pivot_, rotation_, scale_);
    m.origin = m.origin - m.basis_xform(pivot_);
    // Top-level controls cancel their ancestors' transforms out.
    if (top_level_) return parent_global_transform(this).affine_inverse() * m;
    return m;
}

Vec2 Control::get_global_position() const { return get_global_transform().origin; }

void Control::set_global_position(Vec2 position) {
    Transform2D m = Transform2D::make(pivot_, rotation_, scale_);
    // The shift the pivot causes in get_transform, taken off here so that the origin lands on the
    // wanted point. With pivot 10 and scale 2 it is -10: a target of 100 needs position 110, and
    // 110 + 10 - 20 = 100.
    Vec2 delta = pivot_ - m.basis_xform(pivot_);
    Vec2 local = top_level_ ? position : parent_global_transform(this).affine_inverse().xform(position);
    set_position(local - delta);
}

Rect2 Control::get_global_rect() const {
    Transform2D t = get_global_transform();
    return {t.origin, size_ * t.get_scale()};
}

Vec2 Control::get_screen_position() const {
    // Adds the step from canvas space to the viewport; outside the tree there is none to add, and
    // the canvas position is returned.
    if (GuiRoot* root = get_gui_root()) return root->canvas_to_viewport(this).xform(get_global_position());
    return get_global_position();
}

// --- minimum size and flags ------------------------------------------------------------------------

void Control::set_custom_minimum_size(Vec2 size) {
    if (size == custom_min_) return;
    custom_min_ = size;
    update_minimum_size();
}

// Measures on first use and then answers from the cache. Whatever changes a value that
// get_minimum_size reads has to call update_minimum_size, or the old size stays in force.
Vec2 Control::get_combined_minimum_size() const {
    if (!min_valid_) {
        Vec2 own = get_minimum_size();
        // Taken per axis: an own size of 80 by 20 and a custom one of 50 by 30 give 80 by 30.
        min_cache_ = {std::max(own.x, custom_min_.x), std::max(own.y, custom_min_.y)};
        min_valid_ = true;
    }
    return min_cache_;
}

// Drops the cache, then lets the layout react. A parent Container does the same for itself, so the
// change climbs until a control without a Container parent recomputes its own rect.
void Control::update_minimum_size() {
    min_valid_ = false;
    queue_redraw();
    Handle<Control> self(this);
    minimum_size_changed.emit();
    if (!self) return;
    // In a Container the rect comes from the parent's sort, so it is not recomputed here.
    if (!top_level_ && dynamic_cast<Container*>(get_parent())) notify_parent_container();
    else size_changed();
}

void Control::set_h_size_flags(int flags) {
    // Without a change there is no signal and no sort; a handler that sets the same flags again
    // does not loop.
    if (size_flags_[0] == flags) return;
    size_flags_[0] = flags;
    size_flags_changed.emit();
    notify_parent_container();
}

void Control::set_v_size_flags(int flags) {
    if (size_flags_[1] == flags) return;
    size_flags_[1] = flags;
    size_flags_changed.emit();
    notify_parent_container();
}

void Control::set_stretch_ratio(float ratio) {
    if (stretch_ratio_ == ratio) return;
    stretch_ratio_ = ratio;
    notify_parent_container();
}

// --- input and focus -----------------------------------------------------------------------------------

void Control::set_mouse_filter_recursive(MouseFilter filter) {
    // Goes down through direct Control children; a child of another node type ends the walk on its
    // branch.
    mouse_filter_ = filter;
    for (const auto& child : children())
        if (auto* c = dynamic_cast<Control*>(child.get())) c->set_mouse_filter_recursive(filter);
}

void Control::set_focus_mode(FocusMode mode) {
    focus_mode_ = mode;
    // A control that can no longer take focus must not go on owning it.
    if (mode == FocusMode::NONE && has_focus()) release_focus();
}

void Control::grab_focus() {
    if (focus_mode_ == FocusMode::NONE) return;
    if (GuiRoot* root = get_gui_root()) root->set_focus(this);
}

void Control::release_focus() {
    // Checks the owner first, so the call cannot take the focus from another control.
    if (GuiRoot* root = get_gui_root(); root && root->get_focus_owner() == this) root->release_focus();
}

bool Control::has_focus() const {
    GuiRoot* root = get_gui_root();
    return root && root->get_focus_owner() == this;
}

void Control::accept_event() {
    // Noted both on the control and in the root, which is the one handling the current event.
    event_accepted_ = true;
    if (GuiRoot* root = get_gui_root()) root->accept_current_event();
}

std::optional<Rect2> Control::get_child_clip_rect() const {
    // No value means the children are not clipped; the rect is in local coordinates and starts at
    // the origin.
    if (!clip_contents_) return std::nullopt;
    return Rect2({}, size_);
}

bool Control::_has_point(Vec2 local) const { return Rect2({}, size_).has_point(local); }

bool Control::is_event_over(const InputEvent& local_event) const {
    GuiRoot* root = get_gui_root();
    // During a dispatch the root decides what the pointer is over. For an event passed in
    // directly, the local position is tested against the control's own shape.
    if (root && root->is_dispatching()) return root->is_event_over(this);
    return _has_point(local_event.position);
}

void Control::call_gui_input(const InputEvent& local_event) {
    Handle<Control> self(this);
    // Signal handlers come before the virtual method and may free the control, so the Handle is
    // checked in between.
    gui_input.emit(local_event);
    if (!self) return;
    _gui_input(local_event);
}

// --- theme ------------------------------------------------------------------------------------------------

void Control::set_theme(std::shared_ptr<Theme> theme) {
    theme_ = std::move(theme);
    propagate_theme_changed();
}

void Control::set_theme_type_variation(std::string type) {
    theme_type_variation_ = std::move(type);
    propagate_theme_changed();
}

void Control::notify_theme_changed() { propagate_theme_changed(); }

// Updates this control first and then its Control children, depth first. The children are copied
// into Handles because theme hooks may add, remove or free nodes during the walk.
void Control::propagate_theme_changed() {
    Handle<Control> self(this);
    theme_overrides_changed();
    if (!self) return;
    std::vector<Handle<Control>> kids;
    for (const auto& child : children())
        if (auto* c = dynamic_cast<Control*>(child.get())) kids.emplace_back(c);
    for (auto& k : kids)
        if (Control* c = k.get()) c->propagate_theme_changed();
}

void Control::theme_overrides_changed() {
    // Dropped before the hook, so a _theme_changed that asks for the minimum size gets one
    // measured with the new theme.
    min_valid_ = false;
    Handle<Control> self(this);
    _theme_changed();
    if (!self) return;
    update_minimum_size();
}

// Finds a theme entry by trying every type name in the nearest theme before moving to a farther
// one. A parent theme with an entry only for "Control" therefore beats a root theme with one for
// "Button".
template <class T, class Find>
std::optional<T> Control::lookup(std::string_view name, std::string_view type, Find find) const {
    // Types to try: the given one, or the variation and then the class chain.
    std::vector<std::string_view> types;
    if (!type.empty()) {
        types.push_back(type);
    } else {
        if (!theme_type_variation_.empty()) types.push_back(theme_type_variation_);
        // From the most derived class up to Control, so a subclass without entries of its own uses
        // those of its base.
        for (const ClassInfo* ci = &class_info(); ci; ci = ci->parent()) {
            types.push_back(ci->name());
            if (ci->name() == "Control") break;
        }
    }
    auto search = [&](const Theme& theme) -> std::optional<T> {
        for (std::string_view t : types)
            if (auto* v = find(theme, name, t)) return *v;
        return std::nullopt;
    };
    // Starts at the control itself and passes through nodes that are not controls. The root's
    // theme comes next and the default theme last.
    for (const Node* n = this; n; n = n->get_parent()) {
        if (auto* c = dynamic_cast<const Control*>(n); c && c->theme_)
            if (auto v = search(*c->theme_)) return v;
    }
    if (GuiRoot* root = get_gui_root(); root && root->get_theme())
        if (auto v = search(*root->get_theme())) return v;
    return search(*Theme::get_default());
}

Color Control::get_theme_color(std::string_view name, std::string_view type) const {
    // Local overrides count only when no type is given; naming a type asks the themes directly.
    // The other getters follow the same rule.
    if (type.empty())
        if (auto it = color_overrides_.find(std::string(name)); it != color_overrides_.end()) return it->second;
    auto v = lookup<Color>(name, type, [](const Theme& t, std::string_view n, std::string_view ty) {
        return t.find_color(n, ty);
    });
    // White when no theme has the colour. A missing constant gives 0 and a missing style box an
    // empty one.
    return v.value_or(Color{1, 1, 1, 1});
}

int Control::get_theme_constant(std::string_view name, std::string_view type) const {
    if (type.empty())
        if (auto it = constant_overrides_.find(std::string(name)); it != constant_overrides_.end()) return it->second;
    auto v = lookup<int>(name, type, [](const Theme& t, std::string_view n, std::string_view ty) {
        return t.find_constant(n, ty);
    });
    return v.value_or(0);
}

int Control::get_theme_font_size(std::string_view name, std::string_view type) const {
    if (type.empty())
        if (auto it = font_size_overrides_.find(std::string(name)); it != font_size_overrides_.end()) return it->second;
    auto v = lookup<int>(name, type, [](const Theme& t, std::string_view n, std::string_view ty) {
        return t.find_font_size(n, ty);
    });
    // With no entry under any type, the default size of the nearest theme applies, even if a
    // farther theme sets one.
    if (v) return *v;
    // The nearest theme's default size.
    for (const Node* n = this; n; n = n->get_parent())
        if (auto* c = dynamic_cast<const Control*>(n); c && c->theme_) return c->theme_->get_default_font_size();
    if (GuiRoot* root = get_gui_root(); root && root->get_theme()) return root->get_theme()->get_default_font_size();
    return Theme::get_default()->get_default_font_size();
}

StyleBox Control::get_theme_stylebox(std::string_view name, std::string_view type) const {
    if (type.empty())
        if (auto it = stylebox_overrides_.find(std::string(name)); it != stylebox_overrides_.end()) return it->second;
    auto v = lookup<StyleBox>(name, type, [](const Theme& t, std::string_view n, std::string_view ty) {
        return t.find_stylebox(n, ty);
    });
    return v.value_or(StyleBox::make_empty());
}

// True for an override or an entry in any theme searched, the default one included. False means
// the getter would return its fallback.
bool Control::has_theme_color(std::string_view name, std::string_view type) const {
    if (type.empty() && color_overrides_.count(std::string(name))) return true;
    return lookup<Color>(name, type, [](const Theme& t, std::string_view n, std::string_view ty) {
               return t.find_color(n, ty);
           }).has_value();
}

bool Control::has_theme_constant(std::string_view name, std::string_view type) const {
    if (type.empty() && constant_overrides_.count(std::string(name))) return true;
    return lookup<int>(name, type, [](const Theme& t, std::string_view n, std::string_view ty) {
               return t.find_constant(n, ty);
           }).has_value();
}

bool Control::has_theme_stylebox(std::string_view name, std::string_view type) const {
    if (type.empty() && stylebox_overrides_.count(std::string(name))) return true;
    return lookup<StyleBox>(name, type, [](const Theme& t, std::string_view n, std::string_view ty) {
               return t.find_stylebox(n, ty);
           }).has_value();
}

void Control::add_theme_color_override(std::string_view name, Color color) {
    color_overrides_[std::string(name)] = color;
    // Only this control is refreshed: lookup reads ancestors' themes but not their overrides, so
    // the children are unaffected.
    theme_overrides_changed();
}
void Control::add_theme_constant_override(std::string_view name, int value) {
    constant_overrides_[std::string(name)] = value;
    theme_overrides_changed();
}
void Control::add_theme_font_size_override(std::string_view name, int size) {
    font_size_overrides_[std::string(name)] = size;
    theme_overrides_changed();
}
void Control::add_theme_stylebox_override(std::string_view name, const StyleBox& style) {
    stylebox_overrides_[std::string(name)] = style;
    theme_overrides_changed();
}
void Control::remove_theme_color_override(std::string_view name) {
    // erase returns 0 for a name that was not overridden, and then no new layout is started.
    if (color_overrides_.erase(std::string(name))) theme_overrides_changed();
}
void Control::remove_theme_constant_override(std::string_view name) {
    if (constant_overrides_.erase(std::string(name))) theme_overrides_changed();
}
void Control::remove_theme_font_size_override(std::string_view name) {
    if (font_size_overrides_.erase(std::string(name))) theme_overrides_changed();
}
void Control::remove_theme_stylebox_override(std::string_view name) {
    if (stylebox_overrides_.erase(std::string(name))) theme_overrides_changed();
}

// --- layout -----------------------------------------------------------------------------------------------------

bool Control::run_sorts(Node* node) {
    bool ran = false;
    auto* c = dynamic_cast<Control*>(node);
    // Parents first: their sort sizes the children, which then sort themselves.
    if (c && c->is_inside_tree() && c->is_visible() && c->has_pending_sort()) {
        c->run_pending_sort();
        ran = true;
    }
    // Held as Handles, since a sort may free or move siblings. Hidden or plain nodes do not sort,
    // but the walk still goes through them.
    std::vector<Handle<Node>> kids;
    for (const auto& child : node->children()) kids.emplace_back(child.get());
    for (auto& k : kids)
        if (Node* n = k.get()) ran |= run_sorts(n);
    return ran;
}

void Control::update_layout() {
    // A sort may change minimum sizes above or below; settle in a few rounds.
    for (int round = 0; round < 8; ++round) {
        // A round without a sort means the layout has settled. The limit of 8 stops sorts that
        // keep triggering each other; what is still pending then waits for the deferred call.
        if (!run_sorts(this)) break;
    }
}

} // namespace engine
