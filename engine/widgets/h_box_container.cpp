/*
 * Registers HBoxContainer; its layout behaviour comes entirely from the BoxContainer base.
 */
#include "engine/widgets/h_box_container.h"

namespace engine {
ENGINE_REGISTER_CLASS(HBoxContainer)
} // namespace engine
