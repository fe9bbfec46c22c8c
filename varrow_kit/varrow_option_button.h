#pragma once
// VarrowOptionButton: a drop-down choice button in the game's theme. On
// mobile its list gets an opaque background (see-through lists are hard to
// read on small screens), and every opening drops the list 20 pixels below
// where it opens, clear of the finger.

#include "engine/widgets/option_button.h"

class VarrowOptionButton : public engine::OptionButton {
    ENGINE_CLASS(VarrowOptionButton, engine::OptionButton)

public:
    static constexpr float POPUP_DROP = 20.0f;
    /// Class-wide: mobile lists are opaque while this holds.
    static bool DISABLE_POPUP_TRANSPARENCY_ON_MOBILE;

    VarrowOptionButton();

protected:
    void _ready() override;
    void _pressed() override;
};
