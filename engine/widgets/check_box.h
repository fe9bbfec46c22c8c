#pragma once
// CheckBox: a toggle button with a box (ticked while on) before its text.

#include "engine/widgets/button.h"

namespace engine {

class CheckBox : public Button {
    ENGINE_CLASS(CheckBox, Button)

public:
    CheckBox();
    explicit CheckBox(std::string text);

    void _draw(Canvas& canvas) override;

protected:
    float leading_width() const override;
};

} // namespace engine
