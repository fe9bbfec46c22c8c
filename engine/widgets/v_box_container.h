#pragma once
#include "engine/widgets/box_container.h"

namespace engine {

/// Children stacked, top to bottom.
class VBoxContainer : public BoxContainer {
    ENGINE_CLASS(VBoxContainer, BoxContainer)

public:
    VBoxContainer() : BoxContainer(true) {}
};

} // namespace engine
