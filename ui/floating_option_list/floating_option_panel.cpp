/*
 * Refuses the pointer while either axis is scaled under 0.05 in absolute value, otherwise leaves
 * the answer to PanelContainer.
 */
#include "ui/floating_option_list/floating_option_panel.h"

#include <cmath>

ENGINE_REGISTER_CLASS(FloatingOptionPanel)

bool FloatingOptionPanel::_has_point(engine::Vec2 local) const {
    const engine::Vec2 s = get_scale();
    if (std::fabs(s.x) < MIN_PICKABLE_SCALE || std::fabs(s.y) < MIN_PICKABLE_SCALE) return false;
    return engine::PanelContainer::_has_point(local);
}
