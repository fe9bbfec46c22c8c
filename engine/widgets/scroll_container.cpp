/*
 * Lays its children out in a rectangle at least as large as itself and shifts that rectangle by
 * the scroll offsets. Wheel, drag and the public setters all go through set_scroll, which clamps,
 * moves the children at once and then emits scrolled. The sizes are computed from the children's
 * minimum sizes on each call instead of being stored, so the limits follow the content.
 */
#include "engine/widgets/scroll_container.h"

#include <algorithm>

#include "engine/render/canvas.h"
#include "engine/widgets/gui_root.h"

namespace engine {

ENGINE_REGISTER_CLASS(ScrollContainer)

ScrollContainer::ScrollContainer() {
    // Children are laid out larger than the container and shifted to negative positions, so they
    // must be cut at its edges.
    set_clip_contents(true);
    set_mouse_filter(MouseFilter::STOP);
}

void ScrollContainer::set_horizontal_scroll_mode(ScrollMode mode) {
    mode_[0] = mode;
    update_minimum_size();
    queue_sort();
}

void ScrollContainer::set_vertical_scroll_mode(ScrollMode mode) {
    mode_[1] = mode;
    update_minimum_size();
    queue_sort();
}

Vec2 ScrollContainer::content_size() const {
    Vec2 m;
    for (Control* c : get_sortable_children()) {
        Vec2 cm = c->get_combined_minimum_size();
        m = {std::max(m.x, cm.x), std::max(m.y, cm.y)};
    }
    Vec2 size = get_size();
    // A scrolling axis takes the larger of child and view, a disabled one just the view. With a
    // 200x100 view and a child minimum of 150x300, both axes scrolling, the content is 200x300 and
    // the largest offset is (0, 200).
    return {scrolls(0) ? std::max(m.x, size.x) : size.x, scrolls(1) ? std::max(m.y, size.y) : size.y};
}

Vec2 ScrollContainer::get_max_scroll() const {
    Vec2 c = content_size();
    Vec2 size = get_size();
    return {std::max(0.0f, c.x - size.x), std::max(0.0f, c.y - size.y)};
}

void ScrollContainer::set_scroll(Vec2 value) {
    Vec2 max = get_max_scroll();
    Vec2 v{std::clamp(value.x, 0.0f, max.x), std::clamp(value.y, 0.0f, max.y)};
    if (!scrolls(0)) v.x = 0.0f;
    if (!scrolls(1)) v.y = 0.0f;
    if (v == scroll_) return;
    scroll_ = v;
    // Moving the child is cheap; do it now so picking sees the new place at once.
    _sort_children();
    queue_redraw();
    scrolled.emit();
}

void ScrollContainer::set_h_scroll(float value) { set_scroll({value, scroll_.y}); }
void ScrollContainer::set_v_scroll(float value) { set_scroll({scroll_.x, value}); }

Vec2 ScrollContainer::get_minimum_size() const {
    Vec2 m;
    for (Control* c : get_sortable_children()) {
        Vec2 cm = c->get_combined_minimum_size();
        m = {std::max(m.x, cm.x), std::max(m.y, cm.y)};
    }
    // A scrolling axis can shrink below its content and so asks for nothing; a disabled one must
    // hold the child in full.
    return {scrolls(0) ? 0.0f : m.x, scrolls(1) ? 0.0f : m.y};
}

void ScrollContainer::_sort_children() {
    // Keep the offsets valid for the new content first.
    Vec2 max = get_max_scroll();
    // Content that shrank or a view that grew lowers the limits, so an old offset could leave a
    // gap after the end. A disabled axis has a limit of 0, which also resets its offset.
    scroll_ = {std::clamp(scroll_.x, 0.0f, max.x), std::clamp(scroll_.y, 0.0f, max.y)};
    Vec2 content = content_size();
    for (Control* c : get_sortable_children()) fit_child_in_rect(c, {-scroll_, content});
}

void ScrollContainer::ensure_control_visible(const Control* control) {
    if (!control || !is_ancestor_of(control)) return;
    // Positions read below are only right once pending layout has run.
    update_layout();
    // In the container's own coordinates, with the current scroll already included: 0 is the edge
    // of the view, not the start of the content.
    Vec2 pos = get_global_transform().affine_inverse().xform(control->get_global_position());
    Vec2 size = control->get_size();
    Vec2 view = get_size();
    Vec2 s = scroll_;
    for (int axis = 0; axis < 2; ++axis) {
        float p = axis == 0 ? pos.x : pos.y;
        float len = axis == 0 ? size.x : size.y;
        float v = axis == 0 ? view.x : view.y;
        float& off = axis == 0 ? s.x : s.y;
        // Before the view, the offset goes back by the overhang. Past its end, a view of 100 and a
        // control at 130 with length 20 scroll by min(130, 50) = 50. A control longer than the
        // view, at 30 with length 150, scrolls by min(30, 80) = 30, so its start stays visible.
        if (p < 0.0f) off += p;
        else if (p + len > v) off += std::min(p, p + len - v);
    }
    set_scroll(s);
}

void ScrollContainer::_gui_input(const InputEvent& event) {
    using T = InputEvent::Type;
    if (event.type == T::MOUSE_BUTTON && event.pressed &&
        (event.button == MouseButton::WHEEL_UP || event.button == MouseButton::WHEEL_DOWN)) {
        bool horizontal = event.shift || (!scrolls(1) && scrolls(0));
        float sign = event.button == MouseButton::WHEEL_DOWN ? 1.0f : -1.0f;
        Vec2 before = scroll_;
        float page = horizontal ? get_size().x : get_size().y;
        float step = wheel_step_ > 0.0f ? wheel_step_ : page / 8.0f;
        if (horizontal) set_h_scroll(scroll_.x + sign * step);
        else set_v_scroll(scroll_.y + sign * step);
        // Unmoved (at an end): let an outer scroll container have it.
        if (scroll_ != before) accept_event();
        return;
    }
    bool starts = (event.type == T::TOUCH && event.pressed) ||
                  (drag_with_mouse_ && event.type == T::MOUSE_BUTTON && event.pressed && event.button == MouseButton::LEFT);
    // A mouse release isn't tied to drag_with_mouse_, so a pan still ends if that option is
    // switched off midway.
    bool ends = (event.type == T::TOUCH && !event.pressed) ||
                (event.type == T::MOUSE_BUTTON && !event.pressed && event.button == MouseButton::LEFT);
    if (starts) {
        dragging_ = true;
        accept_event();
    } else if (ends && dragging_) {
        dragging_ = false;
        accept_event();
    } else if (dragging_ && (event.type == T::TOUCH_DRAG || event.type == T::MOUSE_MOTION)) {
        // Subtracting makes the content follow the pointer: moving down by 10 lowers the vertical
        // offset by 10.
        set_scroll(scroll_ - event.relative);
        accept_event();
    }
}

void ScrollContainer::_draw(Canvas& canvas) {
    Vec2 content = content_size();
    Vec2 size = get_size();
    float w = static_cast<float>(get_theme_constant("scrollbar_width"));
    Color color = get_theme_color("scroll_color");
    for (int axis = 0; axis < 2; ++axis) {
        float view = axis == 0 ? size.x : size.y;
        float full = axis == 0 ? content.x : content.y;
        ScrollMode mode = mode_[axis];
        bool show = mode == ScrollMode::ALWAYS || (mode == ScrollMode::AUTO && full > view);
        // The size test also keeps the division by full below from dividing by zero.
        if (!show || full <= 0.0f) continue;
        // The bar takes the same share of the view as the view takes of the content. View 100 and
        // content 400 give length 25; offset 150 of 300 puts it at 0.5 * 75 = 37.5. Content that
        // just fits gives a full-length bar at 0, without dividing by full - view.
        float length = std::min(view, view * view / full);
        float at = full > view ? (axis == 0 ? scroll_.x : scroll_.y) / (full - view) * (view - length) : 0.0f;
        Rect2 bar = axis == 0 ? Rect2(at, size.y - w, length, w) : Rect2(size.x - w, at, w, length);
        canvas.draw_rounded_rect(bar, w * 0.5f, color);
    }
}

} // namespace engine
