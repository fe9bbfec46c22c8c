#pragma once
#include "engine/widgets/slider.h"

namespace engine {

/// A slider along x: min on the left.
class HSlider : public Slider {
    ENGINE_CLASS(HSlider, Slider)

public:
    HSlider() : Slider(false) {}
};

} // namespace engine
