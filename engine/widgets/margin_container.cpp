/*
 * Gives each sortable child the same inset rect, the container's size less the four margins, and
 * asks for the largest child minimum plus those margins.
 */
#include "engine/widgets/margin_container.h"

#include <algorithm>

namespace engine {

ENGINE_REGISTER_CLASS(MarginContainer)

namespace {
// Indexed by Side, so the order must match the values of that enum.
const char* const MARGIN_NAMES[4] = {"margin_left", "margin_top", "margin_right", "margin_bottom"};
}

float MarginContainer::get_margin(Side side) const { return static_cast<float>(get_theme_constant(MARGIN_NAMES[side])); }

void MarginContainer::set_margin(Side side, int margin) { add_theme_constant_override(MARGIN_NAMES[side], margin); }

Vec2 MarginContainer::get_minimum_size() const {
    Vec2 m;
    for (Control* c : get_sortable_children()) {
        Vec2 cm = c->get_combined_minimum_size();
        m = {std::max(m.x, cm.x), std::max(m.y, cm.y)};
    }
    m.x += get_margin(SIDE_LEFT) + get_margin(SIDE_RIGHT);
    m.y += get_margin(SIDE_TOP) + get_margin(SIDE_BOTTOM);
    return {std::max(0.0f, m.x), std::max(0.0f, m.y)};
}

void MarginContainer::_sort_children() {
    float l = get_margin(SIDE_LEFT), t = get_margin(SIDE_TOP), r = get_margin(SIDE_RIGHT), b = get_margin(SIDE_BOTTOM);
    Vec2 size = get_size();
    // A width of 100 with margins 10 and 20 leaves 70; margins wider than the container leave 0
    // instead of a negative size.
    Rect2 inner(l, t, std::max(0.0f, size.x - l - r), std::max(0.0f, size.y - t - b));
    for (Control* c : get_sortable_children()) fit_child_in_rect(c, inner);
}

} // namespace engine
