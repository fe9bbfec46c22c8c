/*
 * Builds a dialog with two buttons and reports either answer through one signal. Both handlers
 * close the modal before they emit, so a listener that opens another dialog in reply doesn't have
 * it closed by this one.
 */
#include "ui/shell/confirm_new_game_panel.h"

#include "engine/text/translation.h"
#include "ui/hold_button.h"
#include "ui/shell/shell_layout.h"
#include "utilities/modal_service.h"
#include "utilities/services.h"

ENGINE_REGISTER_CLASS(ConfirmNewGamePanel)

ConfirmNewGamePanel::ConfirmNewGamePanel() { set_name("ConfirmNewGamePanel"); }

void ConfirmNewGamePanel::build_scene() {
    // A second call finds children and leaves, which keeps nodes and connections from being
    // doubled.
    if (get_child_count() > 0) return;
    engine::BoxContainer* column = ShellLayout::dialog_column(*this, "Panel", {1100, 0});
    ShellLayout::keyed_label(*column, "TitleLabel", "CONFIRM_NEW_GAME_TITLE", ShellLayout::TITLE_SIZE);
    ShellLayout::keyed_label(*column, "DescriptionLabel", "CONFIRM_NEW_GAME_DESCRIPTION")->set_autowrap(true);
    engine::BoxContainer* buttons = ShellLayout::row(*column, "Buttons");
    ShellLayout::keyed_button(*buttons, "CancelButton", "CANCEL")->pressed.connect([this] { on_cancel_pressed(); }, this);
    HoldButton* confirm = ShellLayout::hold_button(*buttons, "ConfirmButton", engine::tr("CONFIRM_NEW_GAME_HOLD"));
    confirm->hold_pressed.connect([this] { on_confirm_held(); }, this);
}

void ConfirmNewGamePanel::on_cancel_pressed() {
    if (auto* modal = services().find<ModalService>()) modal->close();
    confirmation_type_selected.emit(ConfirmationType::CANCEL);
}

void ConfirmNewGamePanel::on_confirm_held() {
    // The answer is sent even when no ModalService is found. The signal is a member, so the panel
    // has to outlive close().
    if (auto* modal = services().find<ModalService>()) modal->close();
    confirmation_type_selected.emit(ConfirmationType::CONFIRM);
}
