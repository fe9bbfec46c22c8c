#pragma once
// ConfirmNewGamePanel: asks before a web save replaces the save in slot 0.
// Cancel closes the dialog, then answers CANCEL; holding Confirm closes it,
// then answers CONFIRM.

#include "engine/widgets/control.h"

class ConfirmNewGamePanel : public engine::Control {
    ENGINE_CLASS(ConfirmNewGamePanel, engine::Control)

public:
    using Scene = engine::PackedScene<ConfirmNewGamePanel>;
    enum class ConfirmationType { CONFIRM, CANCEL };

    ConfirmNewGamePanel();
    void build_scene() override;

    void on_cancel_pressed();
    void on_confirm_held();

    engine::Signal<ConfirmationType> confirmation_type_selected;
};
