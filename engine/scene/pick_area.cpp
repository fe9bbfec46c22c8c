/*
 * Answers whether a local point lies in a circle or polygon and whether the area takes the pointer
 * now; fewer than three polygon points fall back to the circle, and a radius of 0 holds nothing.
 */
#include "engine/scene/pick_area.h"

namespace engine {

ENGINE_REGISTER_CLASS(PickArea)

PickArea::PickArea() { add_to_group(GROUP); }
PickArea::PickArea(std::string name) : Node2D(std::move(name)) { add_to_group(GROUP); }

bool PickArea::has_point(Vec2 p) const {
    if (polygon.size() < 3) return radius > 0.0f && p.x * p.x + p.y * p.y <= radius * radius;
    // Even-odd crossing test.
    bool inside = false;
    for (size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
        const Vec2 a = polygon[i], b = polygon[j];
        // The first test also keeps the division from hitting zero, as level edges never pass it.
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) inside = !inside;
    }
    return inside;
}

bool PickArea::is_pickable_now() const {
    return input_pickable && is_inside_tree() && is_visible_in_tree() && can_process() && !is_queued_for_deletion();
}

void PickArea::_exit_tree() {
    // Leaving the tree ends hover quietly: the owner is going or moving.
    mouse_inside_ = false;
}

} // namespace engine
