/*
 * Sizes, places and paints from one "panel" style box: its minimum size is added to the largest
 * child minimum, and the children all get its content rect, so several children overlap.
 */
#include "engine/widgets/panel_container.h"

#include <algorithm>

#include "engine/render/canvas.h"

namespace engine {

ENGINE_REGISTER_CLASS(PanelContainer)

PanelContainer::PanelContainer() { set_mouse_filter(MouseFilter::STOP); }

Vec2 PanelContainer::get_minimum_size() const {
    Vec2 m;
    for (Control* c : get_sortable_children()) {
        Vec2 cm = c->get_combined_minimum_size();
        m = {std::max(m.x, cm.x), std::max(m.y, cm.y)};
    }
    return m + get_theme_stylebox("panel").get_minimum_size();
}

void PanelContainer::_sort_children() {
    Rect2 inner = get_theme_stylebox("panel").content_rect({{}, get_size()});
    for (Control* c : get_sortable_children()) fit_child_in_rect(c, inner);
}

void PanelContainer::_draw(Canvas& canvas) { get_theme_stylebox("panel").draw(canvas, {{}, get_size()}); }

} // namespace engine
