#pragma once
// Container: a control that places its children. A change of a child's
// minimum size, size flags or visibility, or of the container's size, queues
// one sort; it runs at the tree's next flush point, or at once through
// update_layout().

#include <vector>

#include "engine/widgets/control.h"

namespace engine {

class Container : public Control {
    ENGINE_CLASS(Container, Control)

public:
    Container();
    explicit Container(std::string name);

    /// Asks for a sort of the children (once, however often it is asked).
    void queue_sort();
    bool is_sort_pending() const { return sort_pending_; }
    /// Places `child` in `rect` (local coordinates) by its size flags: filled, or at its
    /// minimum size at the begin, centre or end.
    void fit_child_in_rect(Control* child, const Rect2& rect);

    /// Before and after the children are placed.
    Signal<> pre_sort_children;
    Signal<> sort_children;

protected:
    /// Places the children; subclasses override.
    virtual void _sort_children() {}
    /// Visible children that are controls and not top-level, in child order.
    std::vector<Control*> get_sortable_children() const;

    void _resized() override { queue_sort(); }
    void _theme_changed() override { queue_sort(); }
    void run_pending_sort() override;
    bool has_pending_sort() const override { return sort_pending_; }

private:
    friend class Control;
    /// A child's minimum size, flags or visibility changed.
    void child_layout_changed();

    bool sort_pending_ = false;
    bool sort_scheduled_ = false;
};

} // namespace engine
