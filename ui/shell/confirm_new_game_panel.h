#pragma once
// ConfirmNewGamePanel: asks before a web save replaces the save in slot 0.
// Cancel closes the dialog, then answers CANCEL; holding Confirm closes it,
// then answers CONFIRM.

#include "engine/widgets/margin_container.h"

class ConfirmNewGamePanel : public engine::MarginContainer {
    ENGINE_CLASS(ConfirmNewGamePanel, engine::MarginContainer)

public:
    using Scene = engine::PackedScene<ConfirmNewGamePanel>;
    enum class ConfirmationType { CONFIRM, CANCEL };

    ConfirmNewGamePanel();
    void build_scene() override;

    void on_cancel_pressed();
    void on_confirm_held();

    engine::Signal<ConfirmationType> confirmation_type_selected;
};
