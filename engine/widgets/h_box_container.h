#pragma once
#include "engine/widgets/box_container.h"

namespace engine {

/// Children side by side, left to right.
class HBoxContainer : public BoxContainer {
    ENGINE_CLASS(HBoxContainer, BoxContainer)

public:
    HBoxContainer() : BoxContainer(false) {}
};

} // namespace engine
