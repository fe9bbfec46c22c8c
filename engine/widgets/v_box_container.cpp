/*
 * Registers the class; its constructor just passes true to BoxContainer.
 */
#include "engine/widgets/v_box_container.h"

namespace engine {
ENGINE_REGISTER_CLASS(VBoxContainer)
} // namespace engine
