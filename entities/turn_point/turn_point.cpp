/*
 * Hides the marker and turns it to its direction, which must be set before tree entry.
 */
#include "entities/turn_point/turn_point.h"

ENGINE_REGISTER_CLASS(TurnPoint)

void TurnPoint::_enter_tree() {
    hide();
    set_rotation(direction.angle());
}
