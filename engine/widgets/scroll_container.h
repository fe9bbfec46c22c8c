#pragma once
// ScrollContainer: shows a part of a larger child. The child is at least as
// large as the container (and at its minimum size along scrolling axes); the
// scroll offsets move it. The wheel scrolls (shift or a disabled vertical
// axis turns it horizontal), and dragging with a finger (or the mouse, when
// enabled) pans. Children are clipped to the container.

#include "engine/widgets/container.h"

namespace engine {

class ScrollContainer : public Container {
    ENGINE_CLASS(ScrollContainer, Container)

public:
    /// DISABLED: no scrolling on that axis, the child fits the width (height);
    /// AUTO: scrolls with a bar when needed; ALWAYS: bar always; SHOW_NEVER: scrolls, no bar.
    enum class ScrollMode { DISABLED, AUTO, ALWAYS, SHOW_NEVER };

    ScrollContainer();

    void set_horizontal_scroll_mode(ScrollMode mode);
    void set_vertical_scroll_mode(ScrollMode mode);
    ScrollMode get_horizontal_scroll_mode() const { return mode_[0]; }
    ScrollMode get_vertical_scroll_mode() const { return mode_[1]; }

    /// Offsets in pixels, clamped to [0, content - view].
    void set_h_scroll(float value);
    void set_v_scroll(float value);
    float get_h_scroll() const { return scroll_.x; }
    float get_v_scroll() const { return scroll_.y; }
    /// Largest offsets for the current content.
    Vec2 get_max_scroll() const;
    /// Pixels per wheel notch; 0 (default) uses an eighth of the view.
    void set_wheel_step(float step) { wheel_step_ = step; }
    /// Panning with the left mouse button too (touch always pans).
    void set_drag_with_mouse(bool enabled) { drag_with_mouse_ = enabled; }
    /// Scrolls the least amount that brings `control` (a descendant) into view.
    void ensure_control_visible(const Control* control);

    Vec2 get_minimum_size() const override;
    void _draw(Canvas& canvas) override;

    /// After either offset changed.
    Signal<> scrolled;

protected:
    void _sort_children() override;
    void _gui_input(const InputEvent& event) override;

private:
    Vec2 content_size() const;
    bool scrolls(int axis) const { return mode_[axis] != ScrollMode::DISABLED; }
    void set_scroll(Vec2 value);

    ScrollMode mode_[2] = {ScrollMode::AUTO, ScrollMode::AUTO};
    Vec2 scroll_;
    float wheel_step_ = 0.0f;
    bool drag_with_mouse_ = false;
    bool dragging_ = false;
};

} // namespace engine
