/*
 * Shows one translated text above a close button. build_scene lays out the two controls, _ready
 * fills in the text, and the button closes the current modal through ModalService.
 */
#include "ui/shell/respec_onboarding_panel.h"

#include "engine/text/translation.h"
#include "ui/shell/shell_layout.h"
#include "utilities/modal_service.h"
#include "utilities/services.h"
#include "utilities/string_utils.h"

ENGINE_REGISTER_CLASS(RespecOnboardingPanel)

RespecOnboardingPanel::RespecOnboardingPanel() { set_name("RespecOnboardingPanel"); }

void RespecOnboardingPanel::build_scene() {
    if (get_child_count() > 0) return;
    engine::BoxContainer* column = ShellLayout::dialog_column(*this, "Panel", {1100, 0});
    // Left empty here; _ready sets the text. Autowrap breaks the long description into lines
    // within the panel.
    ShellLayout::label(*column, "DescriptionLabel", "")->set_autowrap(true);
    ShellLayout::keyed_button(*column, "CloseButton", "CLOSE")->pressed.connect([this] { on_close_pressed(); }, this);
}

void RespecOnboardingPanel::_ready() {
    build_scene();
    static_cast<engine::Label*>(find_child("DescriptionLabel"))
        ->set_text(StringUtils::format_bbcode(engine::tr("RESPEC_ONBOARDING_DESCRIPTION")));
}

void RespecOnboardingPanel::on_close_pressed() {
    // Without a ModalService the press does nothing.
    if (auto* modal = services().find<ModalService>()) modal->close();
}
