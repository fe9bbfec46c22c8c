/*
 * Centres each child at its own minimum size, either within the container or around its top-left
 * corner; the largest child on each axis sets the container's minimum.
 */
#include "engine/widgets/center_container.h"

#include <algorithm>
#include <cmath>

namespace engine {

ENGINE_REGISTER_CLASS(CenterContainer)

void CenterContainer::set_use_top_left(bool use) {
    use_top_left_ = use;
    update_minimum_size();
    queue_sort();
}

Vec2 CenterContainer::get_minimum_size() const {
    if (use_top_left_) return {};
    Vec2 m;
    for (Control* c : get_sortable_children()) {
        Vec2 cm = c->get_combined_minimum_size();
        m = {std::max(m.x, cm.x), std::max(m.y, cm.y)};
    }
    return m;
}

void CenterContainer::_sort_children() {
    Vec2 size = get_size();
    for (Control* c : get_sortable_children()) {
        Vec2 m = c->get_combined_minimum_size();
        // Floored to whole pixels: a child 40 wide in a container 101 wide starts at 30, and in
        // top-left mode at -20.
        Vec2 pos = use_top_left_ ? Vec2{std::floor(-m.x * 0.5f), std::floor(-m.y * 0.5f)}
                                 : Vec2{std::floor((size.x - m.x) * 0.5f), std::floor((size.y - m.y) * 0.5f)};
        fit_child_in_rect(c, {pos, m});
    }
}

} // namespace engine
