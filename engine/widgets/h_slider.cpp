#include "engine/widgets/h_slider.h"

namespace engine {
ENGINE_REGISTER_CLASS(HSlider)
} // namespace engine
