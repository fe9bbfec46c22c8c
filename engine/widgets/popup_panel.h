#pragma once
// PopupPanel: a pop-up with a panel ("panel" style box) behind its children.

#include "engine/widgets/popup.h"

namespace engine {

class PopupPanel : public Popup {
    ENGINE_CLASS(PopupPanel, Popup)

public:
    PopupPanel() = default;
    void _draw(Canvas& canvas) override;

protected:
    Rect2 content_rect() const override;
    Vec2 content_margins() const override;
};

} // namespace engine
