/*
 * Wraps the settings panel and a back button in one dialog column, and turns a press of that
 * button into a close request to the ModalService.
 */
#include "ui/shell/settings_modal.h"

#include "engine/text/translation.h"
#include "ui/shell/settings_menu.h"
#include "ui/shell/shell_layout.h"
#include "utilities/modal_service.h"
#include "utilities/services.h"

ENGINE_REGISTER_CLASS(SettingsModal)

SettingsModal::SettingsModal() { set_name("SettingsModal"); }

void SettingsModal::build_scene() {
    // Building again over existing children would add a second panel and back button, so repeat
    // calls stop here.
    if (get_child_count() > 0) return;
    engine::BoxContainer* column = ShellLayout::dialog_column(*this, "Panel", {1300, 0});
    ShellLayout::keyed_label(*column, "TitleLabel", "SETTINGS", ShellLayout::TITLE_SIZE);
    column->add_child(SettingsMenu::Scene::instantiate());
    ShellLayout::keyed_button(*column, "SettingsBackButton", "BACK")->pressed.connect([this] { on_back_pressed(); }, this);
}

void SettingsModal::on_back_pressed() {
    if (auto* modal = services().find<ModalService>()) modal->close();
}
