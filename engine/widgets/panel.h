#pragma once
// Panel: draws its "panel" style box over its rect (fill, border, round
// corners, shadow). Children are placed by their own anchors.

#include "engine/widgets/control.h"

namespace engine {

class Panel : public Control {
    ENGINE_CLASS(Panel, Control)

public:
    Panel();
    void _draw(Canvas& canvas) override;
};

} // namespace engine
